#include "support/scripted_ui.h"

namespace tilivakka::testing {

std::vector<std::string> ScriptedUi::messageTexts() const {
  std::vector<std::string> texts;
  for (const auto& shown : script.messages()) texts.push_back(windows1252ToUtf8(shown.text));
  return texts;
}

std::string ansi(std::string_view utf8) {
  const auto bytes = utf8ToWindows1252(utf8);
  if (!bytes) ADD_FAILURE() << "not Windows-1252: " << utf8;
  return bytes.value_or(std::string());
}

}  // namespace tilivakka::testing
