#include "accounts/account_dialog.h"

#include "model/windows1252.h"
#include "platform/dialog_numbers.h"
#include "resources/resources.h"

namespace tilivakka {

namespace {

namespace ids = resources;
using platform::Dialog;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::Notification;

constexpr int kEnterMode = ids::kCommandNewAccount;
constexpr int kChangeMode = ids::kCommandChangeAccount;
// The amounts are read as text of at most this many characters.
constexpr std::size_t kAmountTextLength = 19;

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

class AccountDialog final : public platform::DialogProcedure {
 public:
  AccountDialog(Shell& shell, int mode, int index)
      : shell_(shell), book_(shell.book()), mode_(mode), current_(index) {}

  void initialize(Dialog& dialog) override {
    for (const std::string_view name : accountTypeChoices()) {
      dialog.addListLine(ids::kAccountType, name);
    }
    if (mode_ == kChangeMode && book_.accountCount() > 0) {
      showAccount(dialog, book_.accounts[current_]);
      setAccountButtons(dialog, AccountDialogState::Viewing);
    } else {
      setAccountButtons(dialog, AccountDialogState::Entering);
    }
    // Opening amounts are typed; ranges belong to sum accounts, which come only from files.
    dialog.enable(ids::kAccountOpeningDebit, true);
    dialog.enable(ids::kAccountOpeningCredit, true);
    dialog.enable(ids::kAccountRangeStart, false);
    dialog.enable(ids::kAccountRangeEnd, false);
    dialog.setFocus(ids::kAccountNumber);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    if ((notification == Notification::TextChanged && isEditOfTheAccount(id)) ||
        (notification == Notification::SelectionChanged && id == ids::kAccountType)) {
      if (mode_ == kChangeMode) setAccountButtons(dialog, AccountDialogState::Changed);
      return;
    }
    if (notification != Notification::Clicked) return;
    switch (id) {
      case ids::kAccountOk:
      case ids::kAccountOkNext:
        store(dialog, id == ids::kAccountOkNext);
        break;
      case ids::kAccountCancel:
        if (mode_ == kEnterMode) {
          dialog.end(0);
        } else {
          showAccount(dialog, book_.accounts[current_]);
          setAccountButtons(dialog, AccountDialogState::Viewing);
        }
        break;
      case ids::kAccountDelete:
        deleteShown(dialog);
        break;
      case ids::kAccountPrevious:
        if (validateAccount(dialog) && current_ > 1) showAt(dialog, current_ - 1);
        break;
      case ids::kAccountNext:
        if (validateAccount(dialog) && current_ < book_.accountCount())
          showAt(dialog, current_ + 1);
        break;
      case ids::kAccountClose:
        dialog.end(0);
        break;
      case ids::kAccountHelpButton:
        shell_.platform.help().showTopic(dialog, ids::kHelpContextAccounts);
        break;
      default:
        break;  // Escape among them: the dialog is left only through its own buttons
    }
  }

 private:
  // Fills the fields; the edits this causes are not the user's.
  void showAccount(Dialog& dialog, const Tili& account) {
    const int mode = mode_;
    mode_ = kEnterMode;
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
    mode_ = mode;
  }

  void showAt(Dialog& dialog, int index) {
    current_ = index;
    showAccount(dialog, book_.accounts[current_]);
    setAccountButtons(dialog, AccountDialogState::Viewing);
  }

  void setAccountButtons(Dialog& dialog, AccountDialogState state) {
    const bool viewing = state == AccountDialogState::Viewing;
    dialog.enable(ids::kAccountOk, !viewing);
    dialog.enable(ids::kAccountOkNext, state == AccountDialogState::Entering);
    dialog.enable(ids::kAccountCancel, !viewing);
    dialog.enable(ids::kAccountDelete, viewing);
    dialog.enable(ids::kAccountPrevious, viewing && current_ > 1);
    dialog.enable(ids::kAccountNext, viewing && current_ < book_.accountCount());
    dialog.enable(ids::kAccountClose, viewing);
  }

  bool refuse(Dialog& dialog, std::string_view message) {
    dialog.messageBox(std::string("Tilin tiedoissa on virhe:\n\n") + std::string(message),
                      "Tilin tiedot", MessageIcon::Stop, MessageButtons::Ok);
    return false;
  }

  // Reads every field into the working account and checks it; the book is not touched.
  bool validateAccount(Dialog& dialog) {
    Tili& work = book_.workAccount();
    work.number = platform::readUnsignedField(dialog.text(ids::kAccountNumber));
    if (work.number < 1000 || work.number > 9999) {
      return refuse(dialog, "Tilin numeron on oltava\nvälillä 1000 - 9999."_w);
    }
    if (mode_ == kEnterMode && findAccount(book_, work.number) != nullptr) {
      return refuse(dialog, "Tilin numero on jo käytössä."_w);
    }
    work.name = dialog.text(ids::kAccountName);
    if (work.name.empty()) return refuse(dialog, "Tilin nimi on väärin."_w);
    work.type = static_cast<std::int16_t>(dialog.selection(ids::kAccountType));
    if (work.type < 0) return refuse(dialog, "Tilityyppiä ei ole valittu."_w);

    const auto amount = [&dialog](int id) {
      return parseMoney(std::string_view(dialog.text(id)).substr(0, kAmountTextLength));
    };
    const std::int64_t debit = amount(ids::kAccountOpeningDebit);
    const std::int64_t credit = amount(ids::kAccountOpeningCredit);
    work.rangeStart = platform::readUnsignedField(dialog.text(ids::kAccountRangeStart));
    work.rangeEnd = platform::readUnsignedField(dialog.text(ids::kAccountRangeEnd));
    if (debit < 0 || credit < 0) {
      return refuse(dialog, "Tilin alkusaldo ei saa\nolla negatiivinen.");
    }
    // Beyond the range of amounts a balance could not even be held, let alone added up.
    if (!fitsMoney(debit) || !fitsMoney(credit)) {
      return refuse(dialog, "Tilin alkusaldo on liian suuri.");
    }
    work.openingDebit = static_cast<Money>(debit);
    work.openingCredit = static_cast<Money>(credit);
    const bool mayHaveOpening =
        work.hasType(AccountType::Asset) || work.hasType(AccountType::Capital);
    if (!mayHaveOpening && (work.openingDebit != 0 || work.openingCredit != 0)) {
      return refuse(dialog, "Tämäntyyppisellä tilillä\nei saa olla alkusaldoa."_w);
    }
    return true;
  }

  void store(Dialog& dialog, bool thenNext) {
    if (!validateAccount(dialog)) return;
    if (mode_ == kEnterMode) {
      if (book_.accountCount() >= kMaxRecords) {
        dialog.messageBox("Kirjanpidossa on jo enimmäismäärä tilejä (32767)."_w, "Tilin tiedot",
                          MessageIcon::Stop, MessageButtons::Ok);
        return;
      }
      book_.accounts.emplace_back();
      current_ = book_.accountCount();
      dialog.end(1);
    }
    const Tili& work = book_.workAccount();
    Tili& target = book_.accounts[current_];
    target.number = work.number;
    target.name = work.name;
    target.type = work.type;
    target.openingDebit = work.openingDebit;
    target.openingCredit = work.openingCredit;
    target.rangeStart = work.rangeStart;
    target.rangeEnd = work.rangeEnd;
    target.postingCount = 0;
    target.balanceDebit = 0;
    target.balanceCredit = 0;
    if (book_.accountCount() > 1) current_ = reorderAccount(book_, current_);
    markChanged(book_);
    shell_.keepRecoveryCopy();
    // Set after the store so that the neighbours' buttons follow the account's new place.
    if (mode_ == kChangeMode) setAccountButtons(dialog, AccountDialogState::Viewing);
    if (thenNext) shell_.mainWindow.postCommand(ids::kCommandNewAccount);
  }

  void deleteShown(Dialog& dialog) {
    const Tili& shown = book_.accounts[current_];
    const std::string question =
        "Poistetaanko tili " + std::to_string(shown.number) + ": " + shown.name.str() + "?";
    if (dialog.messageBox(question, "Tilin poisto", MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes) {
      return;
    }
    markChanged(book_);
    const int count = book_.accountCount();
    if (count == 1) {
      book_.accounts.pop_back();
      shell_.keepRecoveryCopy();
      dialog.end(0);
      return;
    }
    if (current_ == count) {
      book_.accounts.pop_back();
      --current_;
    } else {
      // The last account fills the gap and then finds its place, so the one that followed the
      // deleted account moves into the shown slot.
      book_.accounts[current_] = book_.accounts.back();
      book_.accounts.pop_back();
      if (book_.accountCount() > 1) reorderAccount(book_, current_);
    }
    shell_.keepRecoveryCopy();
    showAt(dialog, current_);
  }

  Shell& shell_;
  Book& book_;
  int mode_;
  int current_;
};

}  // namespace

void openAccountDialog(Shell& shell, int mode, int index) {
  AccountDialog procedure(shell, mode, index);
  shell.platform.dialogs().run(resources::accountDialog(), procedure, shell.mainWindow);
}

}  // namespace tilivakka
