/*
 * Keeps the chart in number order, looks accounts up in it and sets the flags that follow a
 * change. A lookup scans the slots from 1, so the first of equal numbers wins. markChanged drops
 * the balances' validity, while clearBook gives new and emptied books the same defaults.
 */
#include "model/book.h"

#include <utility>

#include "model/windows1252.h"

namespace tilivakka {

namespace {

struct AccountTypeEntry {
  std::int16_t code;
  std::string_view name;
};

// Position t + 1 names type t; the list of choices ends at the first negative code.
constexpr AccountTypeEntry kAccountTypeTable[] = {
    {6, "* Valitse *"_w}, {0, "Tulotili"_w},  {1, "Menotili"_w}, {2, "Omaisuustili"_w},
    {3, "Pääomatili"_w},  {4, "Tulostili"_w}, {-1, ""},
};

}  // namespace

Book::Book() {
  clearBook(*this);
}

Tili* findAccount(Book& book, std::int16_t number) {
  return const_cast<Tili*>(findAccount(std::as_const(book), number));
}

const Tili* findAccount(const Book& book, std::int16_t number) {
  if (number == 0) return nullptr;
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (book.accounts[i].number == number) return &book.accounts[i];
  }
  return nullptr;
}

// Expects the rest of the table in order, so moving in one direction is enough: 5000 in slot 1
// before 2000 and 3000 ends in slot 3. Whole records are swapped, so a pointer to an account may
// name another one afterwards.
int reorderAccount(Book& book, int k) {
  auto& table = book.accounts;
  const int count = book.accountCount();
  // The last slot is tested first because it has no slot k + 1 to compare with.
  if (k == count || table[k].number < table[k + 1].number) {
    while (k > 1 && table[k].number < table[k - 1].number) {
      std::swap(table[k], table[k - 1]);
      --k;
    }
  } else {
    while (k < count && table[k].number > table[k + 1].number) {
      std::swap(table[k], table[k + 1]);
      ++k;
    }
  }
  return k;
}

void markChanged(Book& book) {
  book.modified = true;
  book.balancesCalculated = false;
  ++book.storedChanges;
}

void clearBook(Book& book) {
  book.accounts.clear();
  book.receipts.clear();
  book.info.associationName = "Malliyhdistys ry.";
  book.info.periodStart = "1.1.1996";
  book.info.periodEnd = "31.12.1996";
  book.fileTitle = "UUSI";
  book.proposedPath.clear();
  book.modified = false;
  book.balancesCalculated = false;
  book.untitled = true;
}

std::string_view accountTypeName(std::int16_t type) {
  // Type 5 reaches the table's closing entry at index 6; type 6 would read past the end.
  if (type < 0 || type > 5) return {};
  return kAccountTypeTable[type + 1].name;
}

std::vector<std::string_view> accountTypeChoices() {
  std::vector<std::string_view> names;
  for (std::size_t i = 1; kAccountTypeTable[i].code >= 0; ++i) {
    names.push_back(kAccountTypeTable[i].name);
  }
  return names;
}

}  // namespace tilivakka
