#include "app/dialogs/general_info_dialog.h"

#include "resources/resources.h"

namespace tilivakka {

namespace {

using platform::Dialog;
using platform::Notification;
namespace ids = resources;

class GeneralInfoProcedure final : public platform::DialogProcedure {
 public:
  GeneralInfoProcedure(platform::Help& help, Book& book) : help_(help), book_(book) {}

  void initialize(Dialog& dialog) override {
    const BookInfo& info = book_.info;
    dialog.setText(ids::kInfoName, info.associationName.view());
    dialog.setText(ids::kInfoPeriodStart, info.periodStart.view());
    dialog.setText(ids::kInfoPeriodEnd, info.periodEnd.view());
    dialog.setFocus(ids::kInfoName);
  }

  void notify(Dialog& dialog, int id, Notification) override {
    switch (id) {
      case ids::kInfoOk: {
        // Each field keeps as much as its record field holds.
        BookInfo edited;
        edited.associationName = dialog.text(ids::kInfoName);
        edited.periodStart = dialog.text(ids::kInfoPeriodStart);
        edited.periodEnd = dialog.text(ids::kInfoPeriodEnd);
        BookInfo& info = book_.info;
        // The texts are saved with the book, so a change of them is unsaved work like any
        // other; the balances do not depend on them.
        if (!(edited.associationName == info.associationName &&
              edited.periodStart == info.periodStart && edited.periodEnd == info.periodEnd)) {
          info = edited;
          book_.modified = true;
          ++book_.storedChanges;
        }
        dialog.end(1);
        break;
      }
      case ids::kInfoCancel:
        dialog.end(0);
        break;
      case ids::kInfoHelpButton:
        help_.showTopic(dialog, ids::kHelpContextGeneralInfo);
        break;
      default:
        break;  // Escape and everything else leave the dialog open
    }
  }

 private:
  platform::Help& help_;
  Book& book_;
};

}  // namespace

void editGeneralInfo(platform::DialogHost& host, platform::Help& help, platform::Window& owner,
                     Book& book) {
  GeneralInfoProcedure procedure(help, book);
  host.run(resources::generalInfoDialog(), procedure, owner);
}

}  // namespace tilivakka
