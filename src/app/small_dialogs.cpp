/*
 * Runs three dialogs, each served by a procedure object that lives on the stack for one host.run
 * call. The host calls initialize to fill the controls and notify for what the user does; the
 * value given to dialog.end comes back from run. The picker only reads the book, while the general
 * information dialog writes to it on Ok alone, so cancelling needs no undoing.
 */
#include "app/small_dialogs.h"

#include <cstdio>

#include "resources/resources.h"

namespace tilivakka {

namespace {

using platform::Dialog;
using platform::Notification;
namespace ids = resources;

class PickerProcedure final : public platform::DialogProcedure {
 public:
  PickerProcedure(const Book& book, PickerList list) : book_(book), list_(list) {}

  void initialize(Dialog& dialog) override {
    if (list_ == PickerList::Accounts) {
      // Records count from 1 and list lines from 0, so record i becomes line i - 1; pickRecord
      // adds the one back. No record may be skipped here, or the later lines would give the wrong
      // slot.
      for (int i = 1; i <= book_.accountCount(); ++i) {
        dialog.addListLine(ids::kPickerList, pickerLine(book_.accounts[i]));
      }
    } else {
      for (int i = 1; i <= book_.receiptCount(); ++i) {
        dialog.addListLine(ids::kPickerList, pickerLine(book_.receipts[i]));
      }
    }
    // Agrees with the starting value of pickedLine_, so Ok pressed at once picks the first record.
    dialog.setSelection(ids::kPickerList, 0);
    dialog.setFocus(ids::kPickerList);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    if (id == ids::kPickerList) {
      // Every notification from the list refreshes the picked line, so a double click ends with
      // the line it fell on and Ok with the latest one.
      pickedLine_ = dialog.selection(ids::kPickerList);
      if (notification == Notification::DoubleClicked) dialog.end(pickedLine_);
    } else if (id == ids::kPickerOk) {
      dialog.end(pickedLine_);
    } else if (id == ids::kPickerCancel) {
      dialog.end(-1);
    }
  }

 private:
  const Book& book_;
  PickerList list_;
  int pickedLine_ = 0;
};

// Holds the book by reference and changes it in place; the typed texts stay in the dialog until
// Ok.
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
          // The comparison uses texts already put into record fields, so typing that is cut back
          // to the old text counts as no change and leaves the book's modified mark alone.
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

class AboutProcedure final : public platform::DialogProcedure {
 public:
  void initialize(Dialog&) override {}
  void notify(Dialog& dialog, int, Notification notification) override {
    // The control's id is not looked at: a click on any control that reports one closes the box.
    if (notification == Notification::Clicked) dialog.end(0);
  }
};

}  // namespace

std::string pickerLine(const Tili& account) {
  return std::to_string(account.number) + "\t" + account.name.str();
}

std::string pickerLine(const Kirjaus& receipt) {
  char head[32];
  // A usual head takes 17 characters: four for the number, two blanks, ten for the date and the
  // tab. snprintf would cut a longer one to 31 instead of running past the buffer.
  std::snprintf(head, sizeof head, "%4d  %02d.%02d.%04d\t", receipt.entryNumber,
                dateDay(receipt.date), dateMonth(receipt.date), dateYear(receipt.date));
  return head + receipt.text.str();
}

int pickRecord(platform::DialogHost& host, platform::Window& owner, const Book& book,
               PickerList list) {
  PickerProcedure procedure(book, list);
  return host.run(resources::pickerDialog(), procedure, owner) + 1;
}

void editGeneralInfo(platform::DialogHost& host, platform::Help& help, platform::Window& owner,
                     Book& book) {
  GeneralInfoProcedure procedure(help, book);
  host.run(resources::generalInfoDialog(), procedure, owner);
}

void showAbout(platform::DialogHost& host, platform::Window& owner) {
  AboutProcedure procedure;
  host.run(resources::aboutDialog(), procedure, owner);
}

}  // namespace tilivakka
