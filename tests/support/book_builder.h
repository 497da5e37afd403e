#pragma once

#include <initializer_list>
#include <string_view>

#include "model/book.h"

namespace tilivakka::testing {

struct LineSpec {
  std::int16_t account;
  Money debit = 0;
  Money credit = 0;
};

/// Appends an account; name in UTF-8.
Tili& addAccount(Book& book, std::int16_t number, AccountType type, std::string_view name = "",
                 Money openingDebit = 0, Money openingCredit = 0, std::int16_t rangeStart = 0,
                 std::int16_t rangeEnd = 0);

/// Appends a receipt numbered after the last one, its lines in slots 0 up; text in UTF-8.
Kirjaus& addReceipt(Book& book, std::initializer_list<LineSpec> lines, std::string_view text = "",
                    PackedDate date = 0);

}  // namespace tilivakka::testing
