/*
 * Follows a scripted window through four message boxes: answers are queued on the script first,
 * the boxes draw on them in order, and each mismatch or shortage is reported through the callback
 * given to the script. The script also records messages and cursor changes, which are read back at
 * the end.
 */
#include "platform/script/script_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace tilivakka::platform {
namespace {

TEST(Script, AnswersQuestionsInOrderAndReportsWhatItWasNotToldOf) {
  std::vector<std::string> problems;
  Script script([&problems](const std::string& problem) { problems.push_back(problem); });
  ScriptWindow dialog(script, "dialog 2103");
  // Two answers for the boxes to come: the first goes to "Poistetaanko?", the second is used up by
  // the OK/Cancel box although it does not fit, and the last box finds none.
  script.answer(MessageAnswer::Yes);
  script.answer(MessageAnswer::Yes);

  EXPECT_EQ(dialog.messageBox("Tieto", "", MessageIcon::Information, MessageButtons::Ok),
            MessageAnswer::Ok);  // takes no answer
  EXPECT_EQ(dialog.messageBox("Poistetaanko?", "", MessageIcon::Question, MessageButtons::YesNo),
            MessageAnswer::Yes);
  EXPECT_TRUE(problems.empty());
  // Yes is not a button of an OK/Cancel box: declined and reported.
  EXPECT_EQ(dialog.messageBox("Jatketaanko?", "", MessageIcon::Question, MessageButtons::OkCancel),
            MessageAnswer::Cancel);
  EXPECT_EQ(problems.size(), 1u);
  // Nothing left to answer with.
  EXPECT_EQ(dialog.messageBox("Korvataanko?", "", MessageIcon::Question, MessageButtons::YesNo),
            MessageAnswer::No);
  EXPECT_EQ(problems.size(), 2u);

  // Stops here on a wrong count, since the lines below index the list. The box with OK alone is
  // recorded too, which puts "Poistetaanko?" at index 1.
  ASSERT_EQ(script.messages().size(), 4u);
  EXPECT_EQ(script.messages()[1].owner, "dialog 2103");
  EXPECT_EQ(script.messages()[1].text, "Poistetaanko?");
  EXPECT_EQ(script.messages()[3].answer, MessageAnswer::No);

  dialog.setCursor(CursorShape::Wait);
  dialog.setCursor(CursorShape::Arrow);
  EXPECT_EQ(script.cursorChanges(), (std::vector{CursorShape::Wait, CursorShape::Arrow}));
}

}  // namespace
}  // namespace tilivakka::platform
