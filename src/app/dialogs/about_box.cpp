/*
 * Runs the about dialog with a procedure that keeps no state: a click ends it whatever the
 * control's id, and other notifications leave it open.
 */
#include "app/dialogs/about_box.h"

#include "resources/resources.h"

namespace tilivakka {

namespace {

using platform::Dialog;
using platform::Notification;

class AboutProcedure final : public platform::DialogProcedure {
 public:
  void initialize(Dialog&) override {}
  void notify(Dialog& dialog, int, Notification notification) override {
    if (notification == Notification::Clicked) dialog.end(0);
  }
};

}  // namespace

void showAbout(platform::DialogHost& host, platform::Window& owner) {
  AboutProcedure procedure;
  host.run(resources::aboutDialog(), procedure, owner);
}

}  // namespace tilivakka
