/*
 * Turns a message box into flushed UTF-8 text on one of two C streams; the caption is dropped and
 * the answer comes from the buttons alone.
 */
#include "platform/console/console_window.h"

#include <string>

#include "model/windows1252.h"

namespace tilivakka::platform {

MessageAnswer ConsoleWindow::messageBox(std::string_view text, std::string_view /*caption*/,
                                        MessageIcon icon, MessageButtons buttons) {
  std::FILE* stream = icon == MessageIcon::Stop ? errors_ : output_;
  const std::string line = windows1252ToUtf8(text) + '\n';
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
  return negativeAnswer(buttons);
}

}  // namespace tilivakka::platform
