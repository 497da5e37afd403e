#pragma once

// Random but valid books for the tests and the benchmarks. A seed gives the same book on every
// machine and with every standard library: numbers come from the raw output of std::mt19937,
// whose sequence the language fixes, never from the library's distributions.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/book.h"

namespace tilivakka::testing {

enum class AccountNumbering {
  Typical,      // distinct numbers spread over 1000..9999, as the account dialog allows
  Consecutive,  // 1, 2, ..., accounts: the widest chart a book can hold
};

struct BookGeneratorSettings {
  std::uint32_t seed = 1;
  int accounts = 40;    // every account: ordinary ones, the sum accounts and the result account
  int sumAccounts = 4;  // at most accounts - 5, so that every ordinary type gets one
  int receipts = 200;   // 0..kMaxRecords
  AccountNumbering numbering = AccountNumbering::Typical;
  int year = 2024;  // every receipt is dated inside this year
};

/// A book that the check and the calculation accept: the chart in ascending number order with
/// exactly one Result account, asset, capital, income and expense accounts, and Sum accounts
/// whose ranges cover runs of the chart (some of them spanning other Sum accounts, some reaching
/// past the last number); opening debits on asset accounts equal to opening credits on capital
/// accounts; receipts numbered 1..receipts in date order, each with 2 to 4 lines on one side
/// each, positive and balanced, on ordinary accounts. Amounts are scaled to the receipt count so
/// that no balance or range total can leave the range of Money. Names and texts are Finnish,
/// as Windows-1252 bytes, some of them filling their field exactly.
Book generateBook(const BookGeneratorSettings& settings);

/// The ledger-cli account of an account: its type's group and its number, "Vastaavaa:1000".
std::string ledgerAccountName(const Tili& account);

/// The group that ledgerAccountName puts accounts of this type in: "Tulot" for Income, "Menot"
/// for Expense, "Vastaavaa" for Asset, "Vastattavaa" for Capital.
std::string_view ledgerGroupName(AccountType type);

/// The book's opening balances and receipts as a ledger-cli journal in UTF-8: one opening
/// transaction, then one transaction per receipt with its non-empty lines. A debit is a positive
/// amount, a credit a negative one, written as exact decimals ("-1234.56"), so ledger's balance
/// of an account is its balanceDebit - balanceCredit.
std::string ledgerJournal(const Book& book);

}  // namespace tilivakka::testing
