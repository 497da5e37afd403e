#include "receipts/receipt_dialog.h"

#include <new>

#include "model/windows1252.h"
#include "platform/dialog_numbers.h"
#include "receipts/receipt_date.h"
#include "resources/resources.h"
#include "session/record_picker.h"

namespace tilivakka {

namespace {

namespace ids = resources;
using platform::Dialog;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::Notification;

constexpr int kEnterMode = ids::kCommandNewReceipt;
constexpr int kChangeMode = ids::kCommandChangeReceipt;
// How much of each field is read.
constexpr std::size_t kDateTextLength = 12;
constexpr std::size_t kAmountTextLength = 48;

int lineOf(int id, int first) {
  return id >= first && id < first + kPostingLines ? id - first : -1;
}

bool isEditOfTheReceipt(int id) {
  return id == ids::kReceiptText || id == ids::kReceiptDate ||
         lineOf(id, ids::kReceiptLineAccount) >= 0 || lineOf(id, ids::kReceiptLineDebit) >= 0 ||
         lineOf(id, ids::kReceiptLineCredit) >= 0;
}

std::string_view shownTypeName(std::int16_t type) {
  // A type beyond the known ones comes only from a damaged file.
  if (type < 0 || type > static_cast<std::int16_t>(AccountType::Sum)) return "* *";
  return accountTypeName(type);
}

class ReceiptDialog final : public platform::DialogProcedure {
 public:
  ReceiptDialog(Shell& shell, int mode, int index)
      : shell_(shell), book_(shell.book()), mode_(mode), current_(index) {}

  void initialize(Dialog& dialog) override {
    if (mode_ == kChangeMode && book_.receiptCount() > 0) {
      showReceipt(dialog, book_.receipts[current_]);
      setReceiptButtons(dialog, ReceiptDialogState::Viewing);
    } else {
      const std::string next = std::to_string(book_.receiptCount() + 1);
      dialog.setText(ids::kReceiptEntryNumber, next);
      dialog.setText(ids::kReceiptNumber, next);
      dialog.setText(ids::kReceiptDate, shell_.state.lastDateText.view());
      setReceiptButtons(dialog, ReceiptDialogState::Entering);
    }
    dialog.setFocus(ids::kReceiptText);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    if (notification == Notification::TextChanged) {
      if (mode_ == kChangeMode && isEditOfTheReceipt(id)) {
        setReceiptButtons(dialog, ReceiptDialogState::Changed);
      }
      return;
    }
    if (notification == Notification::FocusLost) {
      if (lineOf(id, ids::kReceiptLineAccount) >= 0 || lineOf(id, ids::kReceiptLineDebit) >= 0 ||
          lineOf(id, ids::kReceiptLineCredit) >= 0) {
        updateLineInfo(dialog, id);
      }
      return;
    }
    if (notification != Notification::Clicked) return;
    if (const int k = lineOf(id, ids::kReceiptLinePick); k >= 0) {
      pickAccount(dialog, k);
      return;
    }
    switch (id) {
      case ids::kReceiptOk:
      case ids::kReceiptOkNext:
        store(dialog, id == ids::kReceiptOkNext);
        break;
      case ids::kReceiptCancel:
        if (mode_ == kEnterMode) {
          dialog.end(0);
        } else {
          showAt(dialog, current_);
        }
        break;
      case ids::kReceiptDelete:
        deleteShown(dialog);
        break;
      case ids::kReceiptPrevious:
        if (validateReceipt(dialog) && current_ > 1) showAt(dialog, current_ - 1);
        break;
      case ids::kReceiptNext:
        if (validateReceipt(dialog) && current_ < book_.receiptCount())
          showAt(dialog, current_ + 1);
        break;
      case ids::kReceiptClose:
        dialog.end(0);
        break;
      case ids::kReceiptCopyText:
        dialog.setText(ids::kReceiptText, shell_.state.lastStoredText.view());
        break;
      case ids::kReceiptHelpButton:
        shell_.platform.help().showTopic(dialog, ids::kHelpContextReceipts);
        break;
      default:
        break;  // Escape among them: the dialog is left only through its own buttons
    }
  }

 private:
  void showLineAccount(Dialog& dialog, int k, std::int16_t number) {
    const Tili* account = findAccount(book_, number);
    dialog.setText(ids::kReceiptLineName + k,
                   account != nullptr ? account->name.view() : "* Tuntematon *");
    dialog.setText(ids::kReceiptLineType + k,
                   account != nullptr ? shownTypeName(account->type) : "* *");
  }

  void showSums(Dialog& dialog, std::int64_t debits, std::int64_t credits) {
    dialog.setText(ids::kReceiptDebitSum, formatMoney(debits));
    dialog.setText(ids::kReceiptCreditSum, formatMoney(credits));
  }

  // Fills the fields; the edits this causes are not the user's.
  void showReceipt(Dialog& dialog, const Kirjaus& receipt) {
    const int mode = mode_;
    mode_ = kEnterMode;
    dialog.setText(ids::kReceiptEntryNumber, platform::unsignedFieldText(receipt.entryNumber));
    dialog.setText(ids::kReceiptNumber, platform::unsignedFieldText(receipt.receiptNumber));
    dialog.setText(ids::kReceiptText, receipt.text.view());
    if (receipt.date != 0) dialog.setText(ids::kReceiptDate, formatDate(receipt.date));
    std::int64_t debits = 0;
    std::int64_t credits = 0;
    for (int k = 0; k < kPostingLines; ++k) {
      dialog.setText(ids::kReceiptLineAccount + k, platform::unsignedFieldText(receipt.account[k]));
      dialog.setText(ids::kReceiptLineDebit + k, formatMoney(receipt.debit[k]));
      dialog.setText(ids::kReceiptLineCredit + k, formatMoney(receipt.credit[k]));
      showLineAccount(dialog, k, receipt.account[k]);
      debits += receipt.debit[k];
      credits += receipt.credit[k];
    }
    showSums(dialog, debits, credits);
    mode_ = mode;
  }

  void showAt(Dialog& dialog, int index) {
    current_ = index;
    showReceipt(dialog, book_.receipts[current_]);
    setReceiptButtons(dialog, ReceiptDialogState::Viewing);
  }

  void setReceiptButtons(Dialog& dialog, ReceiptDialogState state) {
    const bool viewing = state == ReceiptDialogState::Viewing;
    dialog.enable(ids::kReceiptCopyText, true);
    dialog.enable(ids::kReceiptOk, !viewing);
    dialog.enable(ids::kReceiptOkNext, state == ReceiptDialogState::Entering);
    dialog.enable(ids::kReceiptCancel, !viewing);
    dialog.enable(ids::kReceiptDelete, viewing);
    dialog.enable(ids::kReceiptPrevious, viewing && current_ > 1);
    dialog.enable(ids::kReceiptNext, viewing && current_ < book_.receiptCount());
    dialog.enable(ids::kReceiptClose, viewing);
  }

  std::int64_t amountOf(Dialog& dialog, int id) {
    return parseMoney(std::string_view(dialog.text(id)).substr(0, kAmountTextLength));
  }

  // The live update of one line's account, or of the sums after an amount field.
  void updateLineInfo(Dialog& dialog, int id) {
    if (const int k = lineOf(id, ids::kReceiptLineAccount); k >= 0) {
      showLineAccount(dialog, k, platform::readUnsignedField(dialog.text(id)));
      return;
    }
    // Every amount as typed counts here, also on a line that storing will drop; 64 bits hold
    // any four of them exactly.
    std::int64_t debits = 0;
    std::int64_t credits = 0;
    for (int k = 0; k < kPostingLines; ++k) {
      debits += amountOf(dialog, ids::kReceiptLineDebit + k);
      credits += amountOf(dialog, ids::kReceiptLineCredit + k);
    }
    showSums(dialog, debits, credits);
  }

  void pickAccount(Dialog& dialog, int k) {
    const int index = pickRecord(shell_.platform.dialogs(), dialog, book_, PickerList::Accounts);
    if (index < 1 || index > book_.accountCount()) return;
    const int field = ids::kReceiptLineAccount + k;
    dialog.setText(field, platform::unsignedFieldText(book_.accounts[index].number));
    updateLineInfo(dialog, field);
  }

  bool refuse(Dialog& dialog, std::string_view message) {
    dialog.messageBox(std::string("Kuitin tiedoissa on virhe:\n\n") + std::string(message),
                      "Kuitin tiedot", MessageIcon::Stop, MessageButtons::Ok);
    return false;
  }

  // Reads every field into the working receipt and checks it; of the rest only the last
  // accepted date text changes.
  bool validateReceipt(Dialog& dialog) {
    Kirjaus& work = book_.workReceipt();
    work.entryNumber = platform::readUnsignedField(dialog.text(ids::kReceiptEntryNumber));
    work.receiptNumber = platform::readUnsignedField(dialog.text(ids::kReceiptNumber));
    work.text = dialog.text(ids::kReceiptText);
    if (work.text.empty()) return refuse(dialog, "Seliteteksti on liian lyhyt.");

    const std::string dateText = dialog.text(ids::kReceiptDate).substr(0, kDateTextLength);
    const auto date = parseReceiptDate(dateText);
    if (!date) return refuse(dialog, "Päivämäärä on väärin."_w);
    work.date = *date;
    shell_.state.lastDateText = dateText;

    constexpr std::string_view kWrongLine = "Jokin tilinumero tai kirjaus on väärin."_w;
    std::int64_t debits = 0;
    std::int64_t credits = 0;
    for (int k = 0; k < kPostingLines; ++k) {
      const std::int16_t account =
          platform::readUnsignedField(dialog.text(ids::kReceiptLineAccount + k));
      if (account != 0 && (account < 1000 || account > 9999)) return refuse(dialog, kWrongLine);
      work.account[k] = account;
      work.debit[k] = 0;
      work.credit[k] = 0;
      if (account == 0) continue;
      const std::int64_t debit = amountOf(dialog, ids::kReceiptLineDebit + k);
      const std::int64_t credit = amountOf(dialog, ids::kReceiptLineCredit + k);
      if (debit < 0 || credit < 0 || !fitsMoney(debit) || !fitsMoney(credit)) {
        return refuse(dialog, kWrongLine);
      }
      work.debit[k] = static_cast<Money>(debit);
      work.credit[k] = static_cast<Money>(credit);
      debits += debit;
      credits += credit;
    }
    // Totals that no amount could hold would wrap in the books' sums later.
    if (!fitsMoney(debits) || !fitsMoney(credits)) return refuse(dialog, kWrongLine);
    for (int k = 0; k < kPostingLines; ++k) {
      if (work.debit[k] != 0 && work.credit[k] != 0) {
        return refuse(dialog, "Samalla tilillä on DEBET- ja KREDIT-kirjaus."_w);
      }
    }
    if (debits == 0 && credits == 0) return refuse(dialog, "Kuitissa pitää olla kirjauksia!"_w);
    if (debits != credits) return refuse(dialog, "Kirjaukset eivät ole tasan."_w);
    return true;
  }

  void storeWorkReceipt(Kirjaus& target) {
    const Kirjaus& work = book_.workReceipt();
    target.entryNumber = work.entryNumber;
    target.receiptNumber = work.receiptNumber;
    target.date = work.date;
    target.kind = 1;
    target.ledgerLinesLeft = 0;
    target.text = work.text;
    shell_.state.lastStoredText = work.text;
    target.account = work.account;
    target.debit = work.debit;
    target.credit = work.credit;
  }

  void store(Dialog& dialog, bool thenNext) {
    if (!validateReceipt(dialog)) return;
    if (mode_ == kEnterMode) {
      if (book_.receiptCount() >= kMaxRecords) {
        dialog.messageBox("Kirjanpidossa on jo enimmäismäärä kuitteja (32767)."_w, "Kuitin tiedot",
                          MessageIcon::Stop, MessageButtons::Ok);
        return;
      }
      try {
        book_.receipts.emplace_back(static_cast<std::int16_t>(book_.receiptCount() + 1));
      } catch (const std::bad_alloc&) {
        dialog.messageBox("Muisti ei riitä uudelle kuitille."_w, "Kuitin tiedot", MessageIcon::Stop,
                          MessageButtons::Ok);
        return;
      }
      current_ = book_.receiptCount();
      dialog.end(1);
    } else {
      setReceiptButtons(dialog, ReceiptDialogState::Viewing);
    }
    storeWorkReceipt(book_.receipts[current_]);
    markChanged(book_);
    shell_.keepRecoveryCopy();
    if (thenNext) shell_.mainWindow.postCommand(ids::kCommandNewReceipt);
  }

  void deleteShown(Dialog& dialog) {
    const Kirjaus& shown = book_.receipts[current_];
    const std::string question = "Poistetaanko kuitti " + std::to_string(shown.entryNumber) + "/" +
                                 std::to_string(shown.receiptNumber) + ": " + shown.text.str() +
                                 "?";
    if (dialog.messageBox(question, "Kuitin poisto", MessageIcon::Question,
                          MessageButtons::YesNo) != MessageAnswer::Yes) {
      return;
    }
    markChanged(book_);
    const int count = book_.receiptCount();
    // The receipts behind move down one slot, keeping their order.
    book_.receipts.erase(book_.receipts.begin() + current_);
    shell_.keepRecoveryCopy();
    if (count == 1) {
      dialog.end(0);
      return;
    }
    if (current_ == count) --current_;
    showAt(dialog, current_);
  }

  Shell& shell_;
  Book& book_;
  int mode_;
  int current_;
};

}  // namespace

void openReceiptDialog(Shell& shell, int mode, int index) {
  ReceiptDialog procedure(shell, mode, index);
  shell.platform.dialogs().run(resources::receiptDialog(), procedure, shell.mainWindow);
}

}  // namespace tilivakka
