#pragma once

#include <optional>
#include <string>

#include "platform/window.h"

namespace tilivakka::platform {

/// What the Open and Save As dialogs start with. Paths are the system's own (UTF-8 on Linux).
struct FileDialogSettings {
  std::string initialFolder;
  std::string proposedPath;    // the name shown at first; empty for none
  bool fileMustExist = false;  // Open: the chosen file must exist
  /// The files the dialog lists first (Windows-1252): the name of their kind and its pattern.
  std::string fileTypeName = "Tilivakkatiedostot";
  std::string fileTypePattern = "*.tvk";
  /// What a name typed without extension gets, without the dot.
  std::string defaultSuffix = "tvk";
};

struct ChosenFile {
  std::string path;   // the whole path
  std::string title;  // the file's name without its folder
};

/// The file dialogs: the settings' kind of file first (book files, *.tvk, unless they say
/// otherwise), all files second; a name typed without extension gets the settings' suffix; the
/// dialogs never ask about overwriting, the program does.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  /// The file chosen to open, or none when the user cancelled.
  virtual std::optional<ChosenFile> chooseFileToOpen(Window& owner,
                                                     const FileDialogSettings& settings) = 0;
  /// The file chosen to save into, or none when the user cancelled.
  virtual std::optional<ChosenFile> chooseFileToSave(Window& owner,
                                                     const FileDialogSettings& settings) = 0;
  /// The folder chosen (an existing one, or one the dialog made), or none when the user
  /// cancelled; the settings' initial folder is where it starts.
  virtual std::optional<ChosenFile> chooseFolder(Window& owner,
                                                 const FileDialogSettings& settings) = 0;
  /// True when the name is taken, also by a link whose file is missing.
  virtual bool fileExists(const std::string& path) const = 0;
};

}  // namespace tilivakka::platform
