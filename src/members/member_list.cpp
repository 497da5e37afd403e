/*
 * Keeps a working copy of the member register for the fee window, edits it and turns it into
 * texts. Fee class and bank account input is checked before any of it is stored, so a refusal
 * leaves the register as it was and carries the text to show. Successful edits set changed_, which
 * tells the caller that members() differs from what was handed in. Cells and totals are worked out
 * from the register and the book at each call, so there is no cached text to refresh after an
 * edit. Rows and class indexes are positions in the register's vectors, while members point to
 * their class by id.
 */
#include "members/member_list.h"

#include <charconv>

#include "members/bank_account.h"
#include "members/reference.h"
#include "model/windows1252.h"

namespace tilivakka::members {

namespace {

Refusal listRefusal(std::string_view text) {
  return {std::string(text), std::string("Jäsenmaksut"_w), MessageIcon::Stop};
}

// Strips spaces and tabs at both ends; a text of nothing else comes back empty. The early return
// matters because substr with npos as its start would throw.
std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// An amount as typed: digits, and the decimal separator with at most two digits after it.
std::optional<std::int64_t> typedAmount(std::string_view text) {
  const std::string amount = trimmed(text);
  if (amount.empty()) return std::nullopt;
  std::int64_t cents = 0;
  // -1 means that no separator has been seen; from 0 up this counts the digits after it. A second
  // separator and a third decimal are refused by it.
  int decimals = -1;
  for (const char c : amount) {
    if (c == ',' || c == '.') {
      if (decimals >= 0) return std::nullopt;
      decimals = 0;
      continue;
    }
    // The limit is tested before the next digit goes in, so a long run of digits is refused
    // instead of growing on.
    if (c < '0' || c > '9' || decimals == 2 || cents > kMoneyMax) return std::nullopt;
    cents = cents * 10 + (c - '0');
    if (decimals >= 0) ++decimals;
  }
  // Scales to cents by the decimals that were not typed: "30,5" has read 305 with one decimal and
  // becomes 3050, while "30" and "30," read 30 and become 3000.
  for (int i = std::max(decimals, 0); i < 2; ++i) cents *= 10;
  if (!fitsMoney(cents)) return std::nullopt;
  return cents;
}

}  // namespace

std::string_view memberColumnTitle(MemberColumn column) {
  switch (column) {
    case MemberColumn::Name:
      return "Nimi";
    case MemberColumn::FeeClass:
      return "Jäsenmaksuluokka"_w;
    case MemberColumn::Fee:
      return "Maksu";
    case MemberColumn::Reference:
      return "Viitenumero";
    case MemberColumn::RfReference:
      return "RF-viite";
    case MemberColumn::State:
      return "Tila";
  }
  return {};
}

// The book is held by reference and must outlive the list; the register is the list's own.
MemberList::MemberList(const Book& book, MemberRegister members, std::string lastStatementIban)
    : book_(book), members_(std::move(members)), lastStatementIban_(std::move(lastStatementIban)) {}

std::string MemberList::cell(int row, MemberColumn column) const {
  // The local name hides the method member() already in its own initializer, hence this->. The row
  // is not range-checked, so it must be below rowCount().
  const Member& member = this->member(row);
  // Null when no class has the member's class id; the class name and fee cells are then empty.
  const FeeClass* feeClass = findFeeClass(members_, member.feeClass);
  switch (column) {
    case MemberColumn::Name:
      return member.name;
    case MemberColumn::FeeClass:
      return feeClass != nullptr ? feeClass->name : std::string();
    case MemberColumn::Fee:
      return feeClass != nullptr ? formatMoney(feeClass->amount) : std::string();
    case MemberColumn::Reference:
      return groupedFinnishReference(member.reference);
    case MemberColumn::RfReference:
      // Without this test an empty reference would still be given a prefix and check digits,
      // "RF04".
      return member.reference.empty() ? std::string()
                                      : groupedRfReference(rfReference(member.reference));
    case MemberColumn::State:
      return feeStateText(feeState(members_, member, book_));
  }
  return {};
}

std::string MemberList::totals() const {
  const FeeTotals totals = feeTotals(members_, book_);
  return std::string("Jäseniä "_w) + std::to_string(totals.members) + ", joista maksanut " +
         std::to_string(totals.paid) + ". Maksuja " + formatMoney(totals.due) + ", maksettu " +
         formatMoney(totals.received) + ", avoinna " + formatMoney(totals.open) + ".";
}

// The namespace must be spelled out in the call, since the method hides the function of the same
// name. The row returned is the last one, which relies on that function appending.
Result<int> MemberList::addMember(Member member) {
  const Result<std::int64_t> id = members::addMember(members_, std::move(member));
  if (!id) return id.refusal();
  changed_ = true;
  return rowCount() - 1;
}

Result<void> MemberList::changeMember(int row, Member member) {
  // The id comes from the row and overrides whatever the caller filled in, so an edit cannot land
  // on another member.
  member.id = this->member(row).id;
  if (const Result<void> changed = members::changeMember(members_, member); !changed) {
    return changed;
  }
  changed_ = true;
  return {};
}

void MemberList::removeMember(int row) {
  members::removeMember(members_, member(row).id);
  changed_ = true;
}

// Checks the typed fields in the order name, amount, account and refuses at the first that fails.
// The class returned has no id yet: addFeeClass and changeFeeClass set it.
Result<FeeClass> MemberList::checkedFeeClass(std::string_view name, std::string_view amount,
                                             std::string_view account, int skipIndex) const {
  FeeClass feeClass;
  feeClass.name = trimmed(name);
  if (feeClass.name.empty()) return listRefusal("Jäsenmaksuluokan nimi puuttuu."_w);
  if (feeClass.name.size() > kFeeClassNameLength) {
    return listRefusal("Jäsenmaksuluokan nimi on enintään 32 merkkiä."_w);
  }
  for (std::size_t i = 0; i < members_.classes.size(); ++i) {
    // Names that differ in letter case alone count as the same. skipIndex leaves out the class
    // being changed, so it may keep its own name; -1 matches no index and compares with all of
    // them.
    if (static_cast<int>(i) != skipIndex &&
        lowerWindows1252(members_.classes[i].name) == lowerWindows1252(feeClass.name)) {
      return listRefusal(std::string("Jäsenmaksuluokka on jo: "_w) + feeClass.name);
    }
  }
  const std::optional<std::int64_t> cents = typedAmount(amount);
  // A lone "," gets through typedAmount as 0 and is stopped here.
  if (!cents || *cents <= 0) {
    return listRefusal(std::string("Jäsenmaksun on oltava euroja ja senttejä, yli 0: "_w) +
                       std::string(trimmed(amount)));
  }
  feeClass.amount = static_cast<Money>(*cents);
  const std::string number = trimmed(account);
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The whole text must be the number, so "3000x" fails on end. The range test comes before the
  // cast, which keeps the value within 16 bits.
  const Tili* found =
      error == std::errc{} && end == number.data() + number.size() && value >= 1000 && value <= 9999
          ? findAccount(book_, static_cast<std::int16_t>(value))
          : nullptr;
  if (found == nullptr || !found->hasType(AccountType::Income)) {
    return listRefusal("Tilin on oltava tilikartan tulotili: " + number);
  }
  feeClass.account = found->number;
  return feeClass;
}

Result<void> MemberList::addFeeClass(std::string_view name, std::string_view amount,
                                     std::string_view account) {
  Result<FeeClass> feeClass = checkedFeeClass(name, amount, account, -1);
  if (!feeClass) return feeClass.refusal();
  // One above the highest id in use: classes 1 and 4 give 5, and an empty register gives 1. Gaps
  // are not filled.
  std::int64_t id = 1;
  for (const FeeClass& existing : members_.classes) id = std::max(id, existing.id + 1);
  feeClass.value().id = id;
  members_.classes.push_back(std::move(feeClass.value()));
  changed_ = true;
  return {};
}

Result<void> MemberList::changeFeeClass(int index, std::string_view name, std::string_view amount,
                                        std::string_view account) {
  Result<FeeClass> feeClass = checkedFeeClass(name, amount, account, index);
  if (!feeClass) return feeClass.refusal();
  FeeClass& kept = members_.classes[static_cast<std::size_t>(index)];
  // The id must survive the replacement, because the members of the class refer to it.
  feeClass.value().id = kept.id;
  kept = std::move(feeClass.value());
  changed_ = true;
  return {};
}

// Removing a class in use would leave members whose class id finds nothing, so the first such
// member is named in the refusal. The index must be valid.
Result<void> MemberList::removeFeeClass(int index) {
  const FeeClass& feeClass = members_.classes[static_cast<std::size_t>(index)];
  for (const Member& member : members_.members) {
    if (member.feeClass == feeClass.id) {
      return listRefusal(
          std::string("Luokassa on jäseniä; siirrä heidät ensin toiseen luokkaan: "_w) +
          member.name);
    }
  }
  members_.classes.erase(members_.classes.begin() + index);
  changed_ = true;
  return {};
}

Result<void> MemberList::setBankAccount(std::string_view iban, std::string_view bic) {
  const std::optional<std::string> compact = compactIban(iban);
  if (!compact) return listRefusal(std::string("IBAN on väärin: "_w) + trimmed(iban));
  std::string bicText = trimmed(bic);
  // Upper-cases ASCII letters before the shape is checked, so a BIC typed in lower case is
  // accepted and stored in capitals.
  for (char& c : bicText) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (!bicText.empty() && !isBic(bicText))
    return listRefusal(std::string("BIC on väärin: "_w) + bicText);
  // Replaces the whole list, so one account remains. Both fields have passed by now; a bad BIC
  // does not leave a new IBAN behind.
  members_.bankAccounts = {{*compact, bicText}};
  changed_ = true;
  return {};
}

// The last statement's IBAN is a proposal for display and is not written to the register;
// setBankAccount has to store it. There is no such fallback for the BIC.
std::string MemberList::shownIban() const {
  if (!members_.bankAccounts.empty()) return groupedIban(members_.bankAccounts.front().iban);
  return lastStatementIban_.empty() ? std::string() : groupedIban(lastStatementIban_);
}

std::string MemberList::shownBic() const {
  return members_.bankAccounts.empty() ? std::string() : members_.bankAccounts.front().bic;
}

Result<int> MemberList::addImported(const MemberCsvImport& imported) {
  // All or nothing: a copy takes them first.
  MemberRegister trial = members_;
  for (const Member& member : imported.members) {
    // The first refusal drops the trial copy with the members already added to it, and the
    // member's name is put before the reason.
    if (const Result<std::int64_t> id = members::addMember(trial, member); !id) {
      return listRefusal(member.name + ": " + id.refusal().text);
    }
  }
  members_ = std::move(trial);
  // An import without members leaves changed_ as it was.
  if (!imported.members.empty()) changed_ = true;
  return static_cast<int>(imported.members.size());
}

}  // namespace tilivakka::members
