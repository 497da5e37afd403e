/*
 * Runs the dialog in which receipts are entered, browsed, changed and deleted. A RecordEditor
 * drives it through ReceiptPolicy, which moves data between the dialog's fields and the book: show
 * and showNew fill the fields, read turns them into a checked Kirjaus, and append, put and remove
 * change the stored records. The shell's state carries the last accepted date and the last stored
 * text from one receipt to the next. Notifications refresh names and sums in the dialog but leave
 * the book alone.
 */
#include "receipts/receipt_dialog.h"

#include <new>

#include "model/windows1252.h"
#include "platform/dialog_numbers.h"
#include "receipts/receipt_date.h"
#include "receipts/receipt_fields.h"
#include "resources/resources.h"
#include "session/record_picker.h"

namespace tilivakka {

namespace {

namespace ids = resources;
using platform::Dialog;
using platform::Notification;

// How much of each field is read.
constexpr std::size_t kDateTextLength = 12;
constexpr std::size_t kAmountTextLength = 48;

constexpr EditorControls kControls{
    .ok = ids::kReceiptOk,
    .okNext = ids::kReceiptOkNext,
    .cancel = ids::kReceiptCancel,
    .remove = ids::kReceiptDelete,
    .previous = ids::kReceiptPrevious,
    .next = ids::kReceiptNext,
    .close = ids::kReceiptClose,
    .help = ids::kReceiptHelpButton,
    .helpTopic = ids::kHelpContextReceipts,
    .enterCommand = ids::kCommandNewReceipt,
    .removeCaption = "Kuitin poisto",
};

// The ids of one column run on from its first, one for each posting line, so the distance is the
// line: first + 2 gives 2. An id outside the column gives -1, which callers test for.
int lineOf(int id, int first) {
  return id >= first && id < first + kPostingLines ? id - first : -1;
}

bool isLineField(int id) {
  return lineOf(id, ids::kReceiptLineAccount) >= 0 || lineOf(id, ids::kReceiptLineDebit) >= 0 ||
         lineOf(id, ids::kReceiptLineCredit) >= 0;
}

std::string_view shownTypeName(std::int16_t type) {
  // A type beyond the known ones comes only from a damaged file.
  if (type < 0 || type > static_cast<std::int16_t>(AccountType::Sum)) return "* *";
  return accountTypeName(type);
}

// Keeps no receipt of its own: what the user types stays in the dialog's fields until put writes a
// whole record to its slot.
class ReceiptPolicy final : public RecordPolicy<Kirjaus> {
 public:
  explicit ReceiptPolicy(Shell& shell) : shell_(shell), book_(shell.book()) {}

  int count() const override { return book_.receiptCount(); }

  void show(Dialog& dialog, int index) override {
    const Kirjaus& receipt = book_.receipts[index];
    dialog.setText(ids::kReceiptEntryNumber, platform::unsignedFieldText(receipt.entryNumber));
    dialog.setText(ids::kReceiptNumber, platform::unsignedFieldText(receipt.receiptNumber));
    dialog.setText(ids::kReceiptText, receipt.text.view());
    // A date of 0 is not formatted; the field is left as it was.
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
  }

  void showNew(Dialog& dialog) override {
    // Both numbers are proposed from the count, not from the highest number in use: with 12
    // receipts stored, both fields show 13.
    const std::string next = std::to_string(book_.receiptCount() + 1);
    dialog.setText(ids::kReceiptEntryNumber, next);
    dialog.setText(ids::kReceiptNumber, next);
    dialog.setText(ids::kReceiptDate, shell_.state.lastDateText.view());
  }

  void opened(Dialog& dialog) override {
    dialog.enable(ids::kReceiptCopyText, true);
    dialog.setFocus(ids::kReceiptText);
  }

  // The number, name, type and sum fields do not count, so refreshing a name or the sums is not
  // taken for an edit by the user.
  bool isEdit(int id, Notification notification) const override {
    return notification == Notification::TextChanged &&
           (id == ids::kReceiptText || id == ids::kReceiptDate || isLineField(id));
  }

  // Runs the two halves of the checks itself, because the date has to be remembered between them.
  // Amounts go in as parsed, in 64 bits; their range is checked only with the posting lines.
  Result<Kirjaus> read(Dialog& dialog, EditorMode) override {
    ReceiptFields fields{
        .entryNumber = platform::readUnsignedField(dialog.text(ids::kReceiptEntryNumber)),
        .receiptNumber = platform::readUnsignedField(dialog.text(ids::kReceiptNumber)),
        .text = dialog.text(ids::kReceiptText),
        .dateText = dialog.text(ids::kReceiptDate).substr(0, kDateTextLength),
    };
    for (int k = 0; k < kPostingLines; ++k) {
      fields.lines[static_cast<std::size_t>(k)] = {
          .account = platform::readUnsignedField(dialog.text(ids::kReceiptLineAccount + k)),
          .debit = amountOf(dialog, ids::kReceiptLineDebit + k),
          .credit = amountOf(dialog, ids::kReceiptLineCredit + k),
      };
    }
    // A refused heading returns before the date is remembered, so lastDateText keeps the last one
    // accepted.
    Result<Kirjaus> heading = receiptHeading(fields);
    if (!heading.ok()) return heading;
    // An accepted date comes back in the next new receipt, even when its lines are refused.
    shell_.state.lastDateText = fields.dateText;
    return withPostingLines(std::move(heading.value()), fields);
  }

  Result<void> append() override {
    // Checked before the cast below: with 32766 receipts the new count is 32767, the largest a
    // std::int16_t holds.
    if (book_.receiptCount() >= kMaxRecords) {
      return Refusal{std::string("Kirjanpidossa on jo enimmäismäärä kuitteja (32767)."_w),
                     "Kuitin tiedot", MessageIcon::Stop};
    }
    // Running out of memory becomes a refusal the user can read, instead of an exception that
    // leaves the dialog.
    try {
      book_.receipts.append(static_cast<std::int16_t>(book_.receiptCount() + 1));
    } catch (const std::bad_alloc&) {
      return Refusal{std::string("Muisti ei riitä uudelle kuitille."_w), "Kuitin tiedot",
                     MessageIcon::Stop};
    }
    return {};
  }

  // Storing does not reorder the receipts, so the slot given is also the slot returned. The text
  // is remembered for the copy button.
  int put(int index, const Kirjaus& receipt) override {
    book_.receipts[index] = receipt;
    shell_.state.lastStoredText = receipt.text;
    return index;
  }

  // Entry number 12, receipt number 7 and the text "Vuokra" ask "Poistetaanko kuitti 12/7:
  // Vuokra?".
  std::string removeQuestion(int index) const override {
    const Kirjaus& shown = book_.receipts[index];
    return "Poistetaanko kuitti " + std::to_string(shown.entryNumber) + "/" +
           std::to_string(shown.receiptNumber) + ": " + shown.text.str() + "?";
  }

  void remove(int index) override { book_.receipts.remove(index); }

  // Reads the receipt in its slot, so the name of a deletion has to be asked for before remove is
  // called.
  std::string changeName(RecordChange change, int index) const override {
    // Indexed by the value of change, so the order here must follow the enumerators of
    // RecordChange.
    const std::string_view names[] = {"Uusi kuitti ", "Muuta kuittia ", "Poista kuitti "};
    return std::string(names[static_cast<int>(change)]) +
           std::to_string(book_.receipts[index].receiptNumber);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    // Names and sums follow when the user leaves a field, not at each keystroke.
    if (notification == Notification::FocusLost) {
      if (isLineField(id)) updateLineInfo(dialog, id);
      return;
    }
    if (notification != Notification::Clicked) return;
    if (const int k = lineOf(id, ids::kReceiptLinePick); k >= 0) {
      pickAccount(dialog, k);
    } else if (id == ids::kReceiptCopyText) {
      dialog.setText(ids::kReceiptText, shell_.state.lastStoredText.view());
    }
  }

 private:
  // A number that findAccount does not know gets placeholders for both name and type; nothing is
  // refused here.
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

  // Both read and the live sums parse amounts here, so the totals shown and the amounts checked
  // come from the same reading of a field.
  static std::int64_t amountOf(Dialog& dialog, int id) {
    return parseMoney(std::string_view(dialog.text(id)).substr(0, kAmountTextLength));
  }

  // The live update of one line's account, or of the sums after an amount field.
  void updateLineInfo(Dialog& dialog, int id) {
    // An account number affects only its own line's name and type, so the sums need no new count.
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
    // An index outside the book's accounts counts as no choice and leaves the line untouched.
    if (index < 1 || index > book_.accountCount()) return;
    const int field = ids::kReceiptLineAccount + k;
    dialog.setText(field, platform::unsignedFieldText(book_.accounts[index].number));
    // Refreshes the name and type at once, without waiting for the account field to lose focus.
    updateLineInfo(dialog, field);
  }

  Shell& shell_;
  Book& book_;
};

}  // namespace

// The editor is handed the policy, which in turn refers to the shell and its book, so the policy
// is made first and both live until run returns.
void openReceiptDialog(Shell& shell, EditorMode mode, int index) {
  ReceiptPolicy policy(shell);
  RecordEditor<Kirjaus> editor(shell, policy, kControls, mode, index);
  shell.platform.dialogs().run(resources::receiptDialog(), editor, shell.mainWindow);
}

}  // namespace tilivakka
