/*
 * Runs the dialog in which one account or receipt is chosen from a list. pickRecord gives the
 * dialog host a procedure that adds one line per record in slot order, so a line's 0-based index
 * is the record's slot less 1. The procedure ends the dialog with that index or with -1, and
 * pickRecord adds 1 to turn it into a slot or 0.
 */
#include "session/record_picker.h"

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
      for (int i = 1; i <= book_.accountCount(); ++i) {
        dialog.addListLine(ids::kPickerList, pickerLine(book_.accounts[i]));
      }
    } else {
      for (int i = 1; i <= book_.receiptCount(); ++i) {
        dialog.addListLine(ids::kPickerList, pickerLine(book_.receipts[i]));
      }
    }
    dialog.setSelection(ids::kPickerList, 0);
    dialog.setFocus(ids::kPickerList);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    if (id == ids::kPickerList) {
      // Read on every notification from the list, so that OK, which does not ask the list again,
      // ends with the line last reported.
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
  // Starts at the line initialize selects: OK pressed before the list has notified anything gives
  // slot 1.
  int pickedLine_ = 0;
};

}  // namespace

std::string pickerLine(const Tili& account) {
  return std::to_string(account.number) + "\t" + account.name.str();
}

std::string pickerLine(const Kirjaus& receipt) {
  char head[32];
  std::snprintf(head, sizeof head, "%4d  %02d.%02d.%04d\t", receipt.entryNumber,
                dateDay(receipt.date), dateMonth(receipt.date), dateYear(receipt.date));
  return head + receipt.text.str();
}

int pickRecord(platform::DialogHost& host, platform::Window& owner, const Book& book,
               PickerList list) {
  PickerProcedure procedure(book, list);
  return host.run(resources::pickerDialog(), procedure, owner) + 1;
}

}  // namespace tilivakka
