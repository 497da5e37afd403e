/*
 * Answers message boxes from the test's queue and keeps a record of them. A window adds its name
 * to what it was asked to show, and the Script picks the answer, reports a mismatch and stores the
 * finished record.
 */
#include "platform/script/script_window.h"

#include "model/windows1252.h"

namespace tilivakka::platform {

namespace {

bool isButtonOf(MessageAnswer answer, MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return answer == MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::OkCancelDefaultCancel:
      return answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel;
    case MessageButtons::YesNo:
      return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
  }
  return false;
}

}  // namespace

MessageAnswer Script::takeAnswer(const ShownMessage& shown) {
  ShownMessage record = shown;
  if (shown.buttons == MessageButtons::Ok) {
    record.answer = MessageAnswer::Ok;  // nothing to choose, so nothing to script
  } else if (answers_.empty()) {
    reportProblem("unexpected question \"" + windows1252ToUtf8(shown.text) + "\"");
    record.answer = negativeAnswer(shown.buttons);
  } else {
    record.answer = answers_.front();
    // Taken off before the check, so an unsuitable answer is used up too: Yes queued for an
    // OkCancel box is reported, and the next question gets the answer after it.
    answers_.pop_front();
    if (!isButtonOf(record.answer, shown.buttons)) {
      reportProblem("the scripted answer is not a button of \"" + windows1252ToUtf8(shown.text) +
                    "\"");
      record.answer = negativeAnswer(shown.buttons);
    }
  }
  messages_.push_back(record);
  return record.answer;
}

MessageAnswer ScriptWindow::messageBox(std::string_view text, std::string_view caption,
                                       MessageIcon icon, MessageButtons buttons) {
  // The Ok here only fills the field; takeAnswer sets the real answer in each of its branches.
  return script_.takeAnswer(ShownMessage{name_, std::string(text), std::string(caption), icon,
                                         buttons, MessageAnswer::Ok});
}

}  // namespace tilivakka::platform
