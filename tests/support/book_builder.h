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

/// The calculation's worked example: 1000 Kassa and 2000 Oma pääoma opening at 500,00, a result
/// account, income 3000 and expense 4000 under the sum account 9000 (3000 to 4999), and two
/// receipts, a sale of 200,00 and supplies of 30,00: a profit of 170,00. Not calculated.
Book calculationWorkedExample();

/// A small book file as the program writes it, UTF-8 here (ansi() makes it the file's bytes):
/// Kerho ry. of 2026, four accounts with 100,00 of cash against the capital, and one membership
/// fee of 25,00 on 15.1.2026.
inline constexpr const char* kSmallBookFile =
    "Kerho ry.\r\n1.1.2026\r\n31.12.2026\r\n4\r\n"
    "1000 2       10000           0     0     0 Kassa\r\n"
    "2000 3           0       10000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "1\r\n      1     1  23585 1 Jäsenmaksu\r\n"
    "1  1000        2500           0\r\n2  3000           0        2500\r\n#\r\n";

}  // namespace tilivakka::testing
