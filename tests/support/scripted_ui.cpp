/*
 * Gives the script's recorded messages in their order, converted from Windows-1252 for comparison
 * with UTF-8 literals.
 */
#include "support/scripted_ui.h"

namespace tilivakka::testing {

std::vector<std::string> ScriptedUi::messageTexts() const {
  std::vector<std::string> texts;
  for (const auto& shown : script.messages()) texts.push_back(windows1252ToUtf8(shown.text));
  return texts;
}

}  // namespace tilivakka::testing
