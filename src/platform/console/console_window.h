#pragma once

#include <cstdio>

#include "platform/window.h"

namespace tilivakka::platform {

/// The window of a batch command: a message with the stop icon goes to the error stream, any
/// other to the output stream, as UTF-8 lines. Nobody is there to answer, so a question gets the
/// negative answer. The cursor does not exist.
class ConsoleWindow final : public Window {
 public:
  ConsoleWindow(std::FILE* output = stdout, std::FILE* errors = stderr)
      : output_(output), errors_(errors) {}

  MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override;
  void setCursor(CursorShape) override {}

 private:
  std::FILE* output_;
  std::FILE* errors_;
};

}  // namespace tilivakka::platform
