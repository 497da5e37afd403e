#pragma once

#include "platform/file_dialogs.h"

namespace tilivakka::platform {

/// Qt's own file dialogs (the same on every desktop, and usable without one). The "*.*" filter
/// is Qt's pattern: names with a dot.
class QtFileDialogs final : public FileDialogs {
 public:
  std::optional<ChosenFile> chooseFileToOpen(Window& owner,
                                             const FileDialogSettings& settings) override;
  std::optional<ChosenFile> chooseFileToSave(Window& owner,
                                             const FileDialogSettings& settings) override;
  std::optional<ChosenFile> chooseFolder(Window& owner,
                                         const FileDialogSettings& settings) override;
  bool fileExists(const std::string& path) const override;
};

}  // namespace tilivakka::platform
