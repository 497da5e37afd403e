/*
 * Asks for the next period's texts and the capital account that takes the result, and makes the
 * new book from them. The list shows the accounts of slots_ in order, so a selected line is turned
 * back into an account number through the same vector. Ok hands the texts and the number to
 * nextPeriodBook, and a success leaves both book and number in chosen. The dialog touches no
 * settings: reading the remembered account before it and storing the new one after it is left to
 * the caller.
 */
#include "app/dialogs/next_period_dialog.h"

#include <string>
#include <vector>

#include "resources/resources.h"
#include "yearend/next_period.h"
#include "yearend/period_texts.h"

namespace tilivakka {

namespace {

using platform::Dialog;
using platform::Notification;
namespace ids = resources;

constexpr std::string_view kSection = "Uusi tilikausi";

// A settings key stands on a line of its own before "=", so the name is kept to letters and
// digits, every other byte written as %XX: "Yhdistys ry" is "Yhdistys%20ry".
std::string keyOf(const BookInfo& info) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string key;
  for (const char c : info.associationName.view()) {
    // Taken as unsigned because a plain char may be signed: a byte above 127 would then be
    // negative and index kHex before its start. Byte 0xE4 gives the digits 14 and 4, so "%E4".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= 'a' && byte <= 'z')) {
      key += c;
    } else {
      key += '%';
      key += kHex[byte >> 4];
      key += kHex[byte & 15];
    }
  }
  // An empty name still needs a key. A lone "%" cannot clash with another name's key, since an
  // escaped byte has two digits after its "%".
  return key.empty() ? "%" : key;
}

class NextPeriodProcedure final : public platform::DialogProcedure {
 public:
  NextPeriodProcedure(const Book& book, std::int16_t remembered)
      : book_(book), remembered_(remembered), slots_(capitalAccountSlots(book)) {}

  std::optional<NextPeriodChosen> chosen;

  void initialize(Dialog& dialog) override {
    const PeriodTexts texts = nextPeriodTexts(book_.info);
    dialog.setText(ids::kNextPeriodStart, texts.start);
    dialog.setText(ids::kNextPeriodEnd, texts.end);
    dialog.clearList(ids::kNextPeriodResultAccount);
    // Stays -1 when no account is remembered or the list no longer has it; notify turns such a
    // selection into account 0.
    int selected = -1;
    for (std::size_t line = 0; line < slots_.size(); ++line) {
      const Tili& account = book_.accounts[slots_[line]];
      dialog.addListLine(ids::kNextPeriodResultAccount,
                         std::to_string(account.number) + " " + account.name.str());
      if (selected < 0 && remembered_ != 0 && account.number == remembered_) {
        selected = static_cast<int>(line);
      }
    }
    dialog.setSelection(ids::kNextPeriodResultAccount, selected);
    dialog.setFocus(ids::kNextPeriodStart);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    if (notification != Notification::Clicked) return;
    switch (id) {
      case ids::kNextPeriodOk: {
        const int line = dialog.selection(ids::kNextPeriodResultAccount);
        // Number 0 stands for nothing chosen and is passed on as it is, leaving the refusal and
        // its message to nextPeriodBook.
        const std::int16_t account =
            line >= 0 && static_cast<std::size_t>(line) < slots_.size()
                ? book_.accounts[slots_[static_cast<std::size_t>(line)]].number
                : std::int16_t{0};
        const std::string start = dialog.text(ids::kNextPeriodStart);
        const std::string end = dialog.text(ids::kNextPeriodEnd);
        Result<Book> next = nextPeriodBook(book_, {start, end, account});
        if (!next) {
          platform::showRefusal(dialog, next.refusal());
          dialog.setFocus(ids::kNextPeriodResultAccount);
          break;
        }
        chosen = NextPeriodChosen{std::move(next.value()), account};
        dialog.end(1);
        break;
      }
      case ids::kNextPeriodCancel:
        dialog.end(0);
        break;
      default:
        break;  // Escape and everything else leave the dialog open
    }
  }

 private:
  const Book& book_;
  std::int16_t remembered_;
  // Indexes into book_.accounts, taken once at construction, so the book must stay unchanged while
  // the dialog runs.
  std::vector<int> slots_;
};

}  // namespace

std::optional<NextPeriodChosen> askNextPeriod(platform::DialogHost& host, platform::Window& owner,
                                              const Book& calculated,
                                              std::int16_t rememberedAccount) {
  NextPeriodProcedure procedure(calculated, rememberedAccount);
  host.run(resources::nextPeriodDialog(), procedure, owner);
  return std::move(procedure.chosen);
}

std::int16_t rememberedResultAccount(const SettingsFile& settings, const BookInfo& info) {
  const int account = settings.readInt(kSection, keyOf(info), 0);
  // The settings file may hold another number, so one outside four digits, such as 999 or 12000,
  // counts as none. The range also fits std::int16_t, which keeps the cast exact.
  return account >= 1000 && account <= 9999 ? static_cast<std::int16_t>(account) : 0;
}

void rememberResultAccount(const SettingsFile& settings, const BookInfo& info,
                           std::int16_t account) {
  (void)settings.write(kSection, keyOf(info), std::to_string(account));
}

}  // namespace tilivakka
