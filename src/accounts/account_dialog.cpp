/*
 * Supplies the account side of a generic record editor: a policy object moves one Tili between the
 * book and the dialog's fields, while RecordEditor runs the dialog with the control ids listed
 * here. show() fills the fields from a slot, read() turns them back into a Tili or a refusal, and
 * append(), put() and remove() change the account table. Slots count from 1, so the slot equal to
 * accountCount() is the last. The policy works directly on the shell's book.
 */
#include "accounts/account_dialog.h"

#include "accounts/account_fields.h"
#include "model/windows1252.h"
#include "platform/dialog_numbers.h"
#include "resources/resources.h"

namespace tilivakka {

namespace {

namespace ids = resources;
using platform::Dialog;
using platform::Notification;

// The amounts are read as text of at most this many characters.
constexpr std::size_t kAmountTextLength = 19;

constexpr EditorControls kControls{
    .ok = ids::kAccountOk,
    .okNext = ids::kAccountOkNext,
    .cancel = ids::kAccountCancel,
    .remove = ids::kAccountDelete,
    .previous = ids::kAccountPrevious,
    .next = ids::kAccountNext,
    .close = ids::kAccountClose,
    .help = ids::kAccountHelpButton,
    .helpTopic = ids::kHelpContextAccounts,
    .enterCommand = ids::kCommandNewAccount,
    .removeCaption = "Tilin poisto",
};

// The two balance fields are left out: show() fills them, but read() takes nothing from them.
bool isEditOfTheAccount(int id) {
  switch (id) {
    case ids::kAccountNumber:
    case ids::kAccountName:
    case ids::kAccountOpeningDebit:
    case ids::kAccountOpeningCredit:
    case ids::kAccountRangeStart:
    case ids::kAccountRangeEnd:
      return true;
    default:
      return false;
  }
}

class AccountPolicy final : public RecordPolicy<Tili> {
 public:
  explicit AccountPolicy(Book& book) : book_(book) {}

  int count() const override { return book_.accountCount(); }

  // The order of the lines matters, because show() and read() use the list position itself as the
  // account's type.
  void prepare(Dialog& dialog) override {
    for (const std::string_view name : accountTypeChoices()) {
      dialog.addListLine(ids::kAccountType, name);
    }
  }

  void show(Dialog& dialog, int index) override {
    const Tili& account = book_.accounts[index];
    dialog.setText(ids::kAccountNumber, platform::unsignedFieldText(account.number));
    dialog.setText(ids::kAccountName, account.name.view());
    dialog.setSelection(ids::kAccountType,
                        account.type >= 0 && account.type < 5 ? account.type : -1);
    dialog.setText(ids::kAccountBalanceDebit, formatMoney(account.balanceDebit));
    dialog.setText(ids::kAccountBalanceCredit, formatMoney(account.balanceCredit));
    dialog.setText(ids::kAccountOpeningDebit, formatMoney(account.openingDebit));
    dialog.setText(ids::kAccountOpeningCredit, formatMoney(account.openingCredit));
    dialog.setText(ids::kAccountRangeStart, platform::unsignedFieldText(account.rangeStart));
    dialog.setText(ids::kAccountRangeEnd, platform::unsignedFieldText(account.rangeEnd));
  }

  void opened(Dialog& dialog) override {
    // Opening amounts are typed; ranges belong to sum accounts, which come only from files.
    dialog.enable(ids::kAccountOpeningDebit, true);
    dialog.enable(ids::kAccountOpeningCredit, true);
    // Disabled fields still take part in read(), so the range show() put there is handed on when a
    // sum account is stored.
    dialog.enable(ids::kAccountRangeStart, false);
    dialog.enable(ids::kAccountRangeEnd, false);
    dialog.setFocus(ids::kAccountNumber);
  }

  bool isEdit(int id, Notification notification) const override {
    return (notification == Notification::TextChanged && isEditOfTheAccount(id)) ||
           (notification == Notification::SelectionChanged && id == ids::kAccountType);
  }

  Result<Tili> read(Dialog& dialog, EditorMode mode) override {
    // Longer text is cut, not refused: of 25 characters the last 6 are ignored.
    const auto amount = [&dialog](int id) {
      return parseMoney(std::string_view(dialog.text(id)).substr(0, kAmountTextLength));
    };
    const AccountFields fields{
        .number = platform::readUnsignedField(dialog.text(ids::kAccountNumber)),
        .name = dialog.text(ids::kAccountName),
        .type = dialog.selection(ids::kAccountType),
        .openingDebit = amount(ids::kAccountOpeningDebit),
        .openingCredit = amount(ids::kAccountOpeningCredit),
        .rangeStart = platform::readUnsignedField(dialog.text(ids::kAccountRangeStart)),
        .rangeEnd = platform::readUnsignedField(dialog.text(ids::kAccountRangeEnd)),
    };
    // Only a new account must have an unused number; a changed one normally still carries its own,
    // which the book already holds.
    return accountFromFields(
        fields, book_, mode == EditorMode::Enter ? TakenNumber::Refused : TakenNumber::Allowed);
  }

  // Adds only the slot at the end; the fields are stored by put(). With 32766 accounts one more
  // fits, with 32767 the answer is a refusal and the book stays as it was.
  Result<void> append() override {
    if (book_.accountCount() >= kMaxRecords) {
      return Refusal{std::string("Kirjanpidossa on jo enimmäismäärä tilejä (32767)."_w),
                     "Tilin tiedot", MessageIcon::Stop};
    }
    book_.accounts.append();
    return {};
  }

  // Reordering can move the account, so the caller must go on with the returned slot and not with
  // index.
  int put(int index, const Tili& account) override {
    book_.accounts[index] = account;
    return book_.accountCount() > 1 ? reorderAccount(book_, index) : index;
  }

  std::string removeQuestion(int index) const override {
    const Tili& shown = book_.accounts[index];
    return "Poistetaanko tili " + std::to_string(shown.number) + ": " + shown.name.str() + "?";
  }

  // With accounts 1000, 2000, 3000 and 4000, removing slot 2 first gives 1000, 4000, 3000, and
  // reordering then leaves 3000 in slot 2. The last slot is handled apart, since after its removal
  // index would lie past the end.
  void remove(int index) override {
    if (index == book_.accountCount()) {
      book_.accounts.removeLast();
      return;
    }
    // The last account fills the gap and then finds its place, so the one that followed the
    // deleted account moves into the shown slot.
    book_.accounts[index] = book_.accounts[book_.accountCount()];
    book_.accounts.removeLast();
    if (book_.accountCount() > 1) reorderAccount(book_, index);
  }

  // The names are picked by the value of RecordChange, so their order must match the enum. The
  // number is read from the slot, so a removal has to be named before remove() puts another
  // account there.
  std::string changeName(RecordChange change, int index) const override {
    const std::string_view names[] = {"Uusi tili ", "Muuta tiliä "_w, "Poista tili "};
    return std::string(names[static_cast<int>(change)]) +
           std::to_string(book_.accounts[index].number);
  }

 private:
  Book& book_;
};

}  // namespace

// The editor is given the policy, so the policy is declared first and outlives it.
void openAccountDialog(Shell& shell, EditorMode mode, int index) {
  AccountPolicy policy(shell.book());
  RecordEditor<Tili> editor(shell, policy, kControls, mode, index);
  shell.platform.dialogs().run(resources::accountDialog(), editor, shell.mainWindow);
}

}  // namespace tilivakka
