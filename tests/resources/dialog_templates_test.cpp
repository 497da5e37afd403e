/*
 * Checks the dialog templates in the resources as plain data, without opening a window. Each test
 * walks a template's control list and compares positions, ids or texts with the dialog's own size
 * or with the version text. Failures are reported per control, so one run lists all the misplaced
 * ones.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/command_line.h"
#include "resources/resources.h"

namespace tilivakka {
namespace {

TEST(DialogTemplates, ControlsAreInsideTheirDialogAndIdsAreUnique) {
  for (const auto* dialog :
       {&resources::aboutDialog(), &resources::pickerDialog(), &resources::generalInfoDialog()}) {
    std::set<int> ids;
    for (const auto& control : dialog->controls) {
      EXPECT_LE(control.x + control.width, dialog->width) << dialog->id << " " << control.id;
      EXPECT_LE(control.y + control.height, dialog->height) << dialog->id << " " << control.id;
      // Several controls may share kNoControlId, so only real ids must be unique.
      if (control.id != platform::kNoControlId) {
        EXPECT_TRUE(ids.insert(control.id).second) << dialog->id << " " << control.id;
      }
    }
  }
}

TEST(DialogTemplates, TheAboutBoxShowsTheVersionThatVersionPrints) {
  const std::string version = versionText();  // "tilivakka 1.21.0\n"
  // The prefix is 10 bytes and the last dot stands at 14, so substr takes 4 bytes: "1.21".
  const std::size_t start = std::string_view("tilivakka ").size();
  const std::string majorMinor = version.substr(start, version.rfind('.') - start);  // "1.21"
  std::vector<std::string_view> texts;
  for (const auto& control : resources::aboutDialog().controls) {
    if (control.text.starts_with("v. ")) texts.push_back(control.text);
  }
  // Stops here on a mismatch, because texts[0] is read next.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "v. " + majorMinor);
}

// A drop-down's height is its list's when open, which may reach below the dialog.
TEST(DialogTemplates, TheNextPeriodDialogHasItsControlsInsideAndItsListBelowItsField) {
  const platform::DialogTemplate& dialog = resources::nextPeriodDialog();
  std::set<int> ids;
  for (const auto& control : dialog.controls) {
    const bool dropDown = control.kind == platform::ControlKind::DropDownList;
    EXPECT_LE(control.x + control.width, dialog.width) << control.id;
    // A closed drop-down counts as 12 units high, whatever its template height says.
    EXPECT_LE(control.y + (dropDown ? 12 : control.height), dialog.height) << control.id;
    if (dropDown) {
      EXPECT_GE(control.height, 12 + 5 * 8) << "room for five accounts";
    }
    if (control.id != platform::kNoControlId) {
      EXPECT_TRUE(ids.insert(control.id).second) << control.id;
    }
  }
}

}  // namespace
}  // namespace tilivakka
