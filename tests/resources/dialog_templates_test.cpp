#include <gtest/gtest.h>

#include <set>

#include "resources/resources.h"

namespace tilivakka {
namespace {

TEST(DialogTemplates, ControlsAreInsideTheirDialogAndIdsAreUnique) {
  for (const auto* dialog : {&resources::aboutDialog(), &resources::pickerDialog(),
                             &resources::generalInfoDialog(), &resources::nextPeriodDialog()}) {
    std::set<int> ids;
    for (const auto& control : dialog->controls) {
      EXPECT_LE(control.x + control.width, dialog->width) << dialog->id << " " << control.id;
      EXPECT_LE(control.y + control.height, dialog->height) << dialog->id << " " << control.id;
      if (control.id != platform::kNoControlId) {
        EXPECT_TRUE(ids.insert(control.id).second) << dialog->id << " " << control.id;
      }
    }
  }
}

}  // namespace
}  // namespace tilivakka
