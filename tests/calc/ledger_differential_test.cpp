// The calculation against ledger-cli: the same opening balances and receipts, worked out by an
// independent double-entry program, must give every account the same closing balance.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "calc/balance_calculation.h"
#include "support/book_generator.h"
#include "support/process.h"

namespace tilivakka {
namespace {

using testing::AccountNumbering;
using testing::ledgerAccountName;
using testing::ledgerGroupName;

// Returns the first match in PATH order, or an empty string when there is none. An unset PATH is
// read as empty, and an empty entry stands for the current folder, as in a shell.
std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Ledger writes "-1500" or "12.5" for -1500.00 and 12.50: up to two decimals, no separators.
std::optional<std::int64_t> centsOf(std::string_view text) {
  // The sign is kept apart from the digits because -0.5 would lose it in a whole part of 0.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Fifteen digits times 100 stay below 10 to the 17th, which fits 64 bits. The digits test passes
  // an empty string, so a missing whole part needs its own check while a missing fraction is
  // allowed. A second point fails as a non-digit.
  if (whole.empty() || whole.size() > 15 || !digits(whole) || fraction.size() > 2 ||
      !digits(fraction)) {
    return std::nullopt;
  }
  std::int64_t cents = std::stoll(std::string(whole)) * 100;
  // The first decimal counts tens of cents: 12.5 is 1200 + 50 = 1250.
  if (!fraction.empty()) cents += (fraction[0] - '0') * 10;
  if (fraction.size() == 2) cents += fraction[1] - '0';
  return negative ? -cents : cents;
}

struct LedgerBalances {
  std::map<std::string, std::int64_t> byAccount;  // every account ledger saw, in cents
  std::string problem;                            // empty when ledger ran and its output parsed
};

// One "NAME<TAB>AMOUNT" line per account: an account's balance is its debits minus credits.
LedgerBalances ledgerBalances(const std::string& ledger, const std::string& journal,
                              const std::vector<std::string>& options) {
  // --args-only keeps the user's own ledger settings out of the run. --empty lists accounts with a
  // zero balance too, and --no-total drops the closing total, which would otherwise be read as
  // another line of output. The format reduces each amount to its bare number; the doubled
  // backslashes leave \t and \n for ledger itself to turn into a tab and a line end.
  std::vector<std::string> arguments{"--args-only",
                                     "-f",
                                     journal,
                                     "balance",
                                     "--empty",
                                     "--no-total",
                                     "--balance-format",
                                     "%(account)\\t%(quantity(scrub(display_total)))\\n"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const auto run = testing::runProcess(ledger, arguments);
  LedgerBalances balances;
  if (run.exitCode != 0) {
    balances.problem = "ledger exited with " + std::to_string(run.exitCode) + ": " + run.errors;
    return balances;
  }
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    // A line without a tab is treated like an unreadable amount: both end the parse with a
    // problem, so a partly read output is not compared.
    const auto cents = tab == std::string::npos ? std::nullopt : centsOf(line.substr(tab + 1));
    if (!cents) {
      balances.problem = "unreadable ledger line: " + line;
      return balances;
    }
    balances.byAccount[line.substr(0, tab)] = *cents;
  }
  return balances;
}

// The seed also goes into the test's name and the journal's file name, so no two cases may share
// one.
struct DifferentialCase {
  std::uint32_t seed;
  int accounts;
  int sumAccounts;
  int receipts;
  AccountNumbering numbering;
};

void PrintTo(const DifferentialCase& c, std::ostream* out) {
  *out << "seed " << c.seed << ", " << c.accounts << " accounts, " << c.sumAccounts << " sums, "
       << c.receipts << " receipts";
}

class LedgerDifferential : public ::testing::TestWithParam<DifferentialCase> {
 protected:
  // Runs after a failed assertion too. The path is still empty when the test was skipped before
  // writing a journal.
  void TearDown() override {
    if (!journalPath_.empty()) std::filesystem::remove(journalPath_);
  }

  std::string writeJournal(const Book& book) {
    // The process id and the seed keep journals apart when several test processes run at once.
    journalPath_ = (std::filesystem::temp_directory_path() /
                    ("tilivakka-ledger-" + std::to_string(::getpid()) + "-" +
                     std::to_string(GetParam().seed) + ".ledger"))
                       .string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ledger opens it.
    std::ofstream(journalPath_, std::ios::binary) << testing::ledgerJournal(book);
    return journalPath_;
  }

 private:
  std::string journalPath_;
};

TEST_P(LedgerDifferential, EveryBalanceAndTheResultMatchLedger) {
  const std::string ledger = findOnPath("ledger");
  if (ledger.empty()) {
    GTEST_SKIP() << "ledger is not on PATH (Debian package ledger); the calculation is not "
                    "compared with it";
  }
  const DifferentialCase& c = GetParam();
  const std::string seed = "seed " + std::to_string(c.seed);
  Book book = testing::generateBook({.seed = c.seed,
                                     .accounts = c.accounts,
                                     .sumAccounts = c.sumAccounts,
                                     .receipts = c.receipts,
                                     .numbering = c.numbering});
  ASSERT_TRUE(checkOpeningBalances(book).ok()) << seed;
  const Result<void> calculated = calculateBalances(book);
  // The streamed text is evaluated only when the assertion fails, so the refusal is read only when
  // there is one.
  ASSERT_TRUE(calculated.ok()) << seed << ": " << calculated.refusal().text;

  const std::string journal = writeJournal(book);
  // The flat run gives each account under its full name; the run at depth 1 folds them into their
  // top groups, which the result is worked out from.
  const LedgerBalances accounts = ledgerBalances(ledger, journal, {"--flat"});
  ASSERT_EQ(accounts.problem, "") << seed;
  const LedgerBalances groups = ledgerBalances(ledger, journal, {"--depth", "1"});
  ASSERT_EQ(groups.problem, "") << seed;

  // Ledger leaves out accounts that no transaction names: their balance is 0.
  const auto ledgerBalance = [&](const Tili& account) {
    const auto found = accounts.byAccount.find(ledgerAccountName(account));
    return found == accounts.byAccount.end() ? 0 : found->second;
  };
  const auto balance = [](const Tili& account) {
    return std::int64_t{account.balanceDebit} - account.balanceCredit;
  };
  // Counts the chart's accounts that ledger lists too. It equals the size of ledger's list only if
  // that list names no account from outside the chart.
  std::size_t named = 0;
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    if (accounts.byAccount.count(ledgerAccountName(account)) != 0) ++named;
    // The result account takes neither branch, since its balance holds the period's result and not
    // what ledger has on it; it is compared at the end.
    if (account.hasType(AccountType::Sum)) {
      // The netted total of what ledger gives the range's accounts (the Result account brings
      // only its opening figures: ledger sees nothing else on it).
      std::int64_t expected = 0;
      // This looks through the whole chart, without stopping at the first number above the range,
      // so it is sure to match the calculation's walk only for a chart in number order.
      for (int j = 1; j <= book.accountCount(); ++j) {
        const Tili& other = book.accounts[j];
        if (!other.hasType(AccountType::Sum) && other.number >= account.rangeStart &&
            other.number <= account.rangeEnd) {
          expected += ledgerBalance(other);
        }
      }
      EXPECT_EQ(balance(account), expected)
          << seed << ", sum account " << account.number << " over " << account.rangeStart << ".."
          << account.rangeEnd << ": tilivakka " << balance(account) << ", ledger " << expected;
    } else if (!account.hasType(AccountType::Result)) {
      EXPECT_EQ(balance(account), ledgerBalance(account))
          << seed << ", account " << ledgerAccountName(account) << ": tilivakka "
          << balance(account) << ", ledger " << ledgerBalance(account);
    }
  }
  EXPECT_EQ(named, accounts.byAccount.size()) << seed << ": ledger saw accounts not in the chart";

  // A profit is the credits minus the debits of income and expense accounts.
  const auto group = [&](AccountType type) {
    const auto found = groups.byAccount.find(std::string(ledgerGroupName(type)));
    return found == groups.byAccount.end() ? 0 : found->second;
  };
  // Ledger's balances are debits minus credits, so income of 5000 stands as -5000. With expenses
  // of 1500 the result is -(-5000 + 1500) = 3500, positive like a profit on the debit side.
  const std::int64_t ledgerResult = -(group(AccountType::Income) + group(AccountType::Expense));
  const auto chart = book.accounts.all();
  const auto result = std::find_if(chart.begin(), chart.end(),
                                   [](const Tili& a) { return a.hasType(AccountType::Result); });
  // Must stop the test here, as the end of the chart cannot be dereferenced below.
  ASSERT_NE(result, chart.end()) << seed;
  EXPECT_EQ(balance(*result), ledgerResult)
      << seed << ", result account " << result->number << ": tilivakka " << balance(*result)
      << ", ledger " << ledgerResult;
}

INSTANTIATE_TEST_SUITE_P(
    GeneratedBooks, LedgerDifferential,
    ::testing::Values(DifferentialCase{1, 20, 2, 100, AccountNumbering::Typical},
                      DifferentialCase{2, 24, 3, 150, AccountNumbering::Typical},
                      DifferentialCase{3, 30, 0, 200, AccountNumbering::Typical},
                      DifferentialCase{4, 36, 5, 250, AccountNumbering::Typical},
                      DifferentialCase{5, 40, 6, 300, AccountNumbering::Typical},
                      DifferentialCase{6, 45, 4, 350, AccountNumbering::Typical},
                      DifferentialCase{7, 50, 8, 400, AccountNumbering::Typical},
                      DifferentialCase{8, 60, 10, 400, AccountNumbering::Typical},
                      DifferentialCase{9, 20, 7, 120, AccountNumbering::Consecutive},
                      DifferentialCase{10, 33, 4, 220, AccountNumbering::Consecutive},
                      DifferentialCase{11, 48, 12, 330, AccountNumbering::Consecutive},
                      DifferentialCase{12, 60, 20, 400, AccountNumbering::Consecutive}),
    [](const ::testing::TestParamInfo<DifferentialCase>& info) {
      // GoogleTest needs these names to be unique and made of letters, digits or underscores.
      return "Seed" + std::to_string(info.param.seed);
    });

}  // namespace
}  // namespace tilivakka
