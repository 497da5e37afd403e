/*
 * Checks the CSV exports of a book in three ways: byte for byte against golden files, by redoing a
 * reader's sums on the parsed rows, and by letting LibreOffice Calc convert the files and
 * comparing them cell by cell. A book is filled and its balances are in place first, then one file
 * of it is exported, and sheetOf parts the titles from the rows so that amounts are found by
 * title. centsOf is the common measure: sums and Calc's numbers are both compared in whole cents.
 */
#include "export/report_csv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/balance_calculation.h"
#include "csv_reading.h"
#include "export/csv_export.h"
#include "export/csv_writer.h"
#include "file/book_file.h"
#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::CsvRow;
using testing::csvTexts;
using testing::readCsv;
using Rows = std::vector<std::vector<std::string>>;

// The worked example of the calculation with a little more: 500,00 of opening capital in the
// bank, 200,00 of membership fees, 30,00 of coffee, a refund that leaves an income account on
// its debit side, an account never posted to, and texts a CSV must quote.
constexpr const char* kWorkedExample =
    "Kerho ry.\r\n1.1.2026\r\n31.12.2026\r\n8\r\n"
    "1000 2       50000           0     0     0 Pankkitili\r\n"
    "1010 2           0           0     0     0 Käteiskassa\r\n"
    "2000 3           0       50000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "3010 0           0           0     0     0 Kahvio; myynti\r\n"
    "4000 1           0           0     0     0 Kahvitarjoilu\r\n"
    "9000 5           0           0  3000  3999 Tuotot yhteensä\r\n"
    "3\r\n"
    "      1     1  23599 1 Jäsenmaksut 2026\r\n"
    "1  1000       20000           0\r\n2  3000           0       20000\r\n#\r\n"
    "      2     2  23619 1 Kahvit \"kevätkokous\"\r\n"
    "1  4000        3000           0\r\n2  1000           0        3000\r\n#\r\n"
    "      4     3  23649 1 Hyvitys; palautus\r\n"
    "1  3010         550           0\r\n2  1000           0         550\r\n#\r\n";

// The calculation comes last, as the closing figures in the exports rest on it. The checks are
// EXPECT, since an ASSERT returns without a value and does not compile in a function that returns
// a Book; a book that fails is still returned, with the failure on record.
Book calculated(std::string_view bytes) {
  Book book;
  EXPECT_TRUE(parseBookFile(book, bytes).ok());
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

// The figures can be followed by hand: the bank ends at 500,00 + 200,00 - 30,00 - 5,50 = 664,50,
// and the result is 200,00 - 30,00 - 5,50 = 164,50, which with the capital of 500,00 makes the
// same 664,50.
Book workedExample() {
  return calculated(testing::ansi(kWorkedExample));
}

Book sampleBook() {
  Book book;
  EXPECT_TRUE(
      readBookFile(book, std::string(TILIVAKKA_SOURCE_DIR) + "/examples/malliyhdistys.tvk").ok());
  EXPECT_TRUE(checkOpeningBalances(book).ok());
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

// A failed export is recorded under its name and becomes an empty text, so value() is reached only
// when ok() holds.
std::string csvOf(const Book& book, std::string_view name) {
  const Result<std::string> csv = exportCsv(book, name);
  EXPECT_TRUE(csv.ok()) << name;
  return csv.ok() ? csv.value() : std::string();
}

// With TILIVAKKA_UPDATE_GOLDENS=1 this writes the goldens and compares nothing. A golden that
// cannot be opened ends just expectGoldenCsv, as ASSERT returns from the function it stands in,
// and the loop goes on.
TEST(ReportCsv, EveryFileOfTheWorkedExampleMatchesItsGolden) {
  const Book book = workedExample();
  for (const CsvExportEntry& entry : csvExports()) {
    SCOPED_TRACE(std::string(entry.name));
    testing::expectGoldenCsv(csvOf(book, entry.name), "worked_example_" + std::string(entry.name));
  }
}

// An amount as the files write it, in cents; none for any other text.
std::optional<std::int64_t> centsOf(const std::string& text) {
  const std::size_t comma = text.find(',');
  const bool negative = text.starts_with('-');
  const std::string whole = text.substr(negative ? 1 : 0, comma - (negative ? 1 : 0));
  // The missing comma has to be tested first: npos + 3 wraps round to 2, which would match the
  // size of a two-character text. Exactly two decimals are asked for, so "1,5" and "1,500" both
  // give none.
  if (comma == std::string::npos || comma + 3 != text.size() || whole.empty() ||
      whole.find_first_not_of("0123456789") != std::string::npos ||
      text.find_first_not_of("0123456789", comma + 1) != std::string::npos) {
    return std::nullopt;
  }
  // The sign is put on the finished sum, since the whole part cannot carry it: "-0,05" has the
  // whole part 0 and must still give -5.
  const std::int64_t cents = std::stoll(whole) * 100 + std::stoll(text.substr(comma + 1));
  return negative ? -cents : cents;
}

// The rows of a file under its titles, each row checked to have as many fields as the titles
// and every field of the amount columns to be an amount or empty.
struct Sheet {
  std::vector<std::string> titles;
  Rows rows;

  std::size_t column(const std::string& title) const {
    const auto found = std::find(titles.begin(), titles.end(), title);
    EXPECT_NE(found, titles.end()) << title;
    return static_cast<std::size_t>(found - titles.begin());
  }
  // An empty field counts as nothing, so a one-sided row can be summed like the others. A text
  // that is no amount also gives 0, after sheetOf has recorded a failure for it.
  std::int64_t amount(const std::vector<std::string>& row, const std::string& title) const {
    const std::string& text = row[column(title)];
    return text.empty() ? 0 : centsOf(text).value_or(0);
  }
};

Sheet sheetOf(const std::string& csv, std::initializer_list<const char*> amountColumns) {
  Rows rows = csvTexts(csv);
  EXPECT_FALSE(rows.empty());
  if (rows.empty()) return {};
  Sheet sheet{rows.front(), Rows(rows.begin() + 1, rows.end())};
  for (const auto& row : sheet.rows) {
    EXPECT_EQ(row.size(), sheet.titles.size()) << ::testing::PrintToString(row);
    // A column's index is good only for a row as long as the titles, so other rows are not looked
    // into.
    if (row.size() != sheet.titles.size()) continue;
    for (const char* title : amountColumns) {
      const std::string& text = row[sheet.column(title)];
      EXPECT_TRUE(text.empty() || centsOf(text)) << title << ": " << text;
    }
  }
  return sheet;
}

// What a treasurer does with the files of the sample book: filter a kind of row and sum.
TEST(ReportCsv, TheSampleBooksFiguresAddUpInASpreadsheet) {
  const Book book = sampleBook();

  const Sheet journal = sheetOf(csvOf(book, "paivakirja"), {"Debet", "Kredit"});
  std::int64_t debit = 0, credit = 0, journalDebits = 0;
  int receipts = 0;
  for (const auto& row : journal.rows) {
    if (row[0] == "Tosite") {
      debit = credit = 0;
      ++receipts;
    } else if (row[0] == "Vienti") {
      debit += journal.amount(row, "Debet");
      credit += journal.amount(row, "Kredit");
      journalDebits += journal.amount(row, "Debet");
    } else {
      ASSERT_EQ(row[0], "Yhteensä");
      EXPECT_EQ(journal.amount(row, "Debet"), debit) << "receipt " << row[1];
      EXPECT_EQ(journal.amount(row, "Kredit"), credit) << "receipt " << row[1];
    }
  }
  EXPECT_EQ(receipts, book.receiptCount());

  const Sheet receiptList = sheetOf(csvOf(book, "kuitit"), {"Debet", "Kredit"});
  std::int64_t listDebits = 0, listCredits = 0;
  // These rows are summed without picking a kind, unlike the journal's, where the Yhteensä rows
  // would count the same amounts again.
  for (const auto& row : receiptList.rows) {
    listDebits += receiptList.amount(row, "Debet");
    listCredits += receiptList.amount(row, "Kredit");
  }
  EXPECT_EQ(listDebits, journalDebits);
  EXPECT_EQ(listCredits, listDebits);

  // The ledger's closing balances are the chart's calculated ones, debit less credit.
  const Sheet chart = sheetOf(csvOf(book, "tilikartta"), {"Alkusaldo debet", "Alkusaldo kredit",
                                                          "Loppusaldo debet", "Loppusaldo kredit"});
  std::map<std::string, std::int64_t> chartBalance;
  for (const auto& row : chart.rows) {
    // Keyed by the account number as text, as the ledger's second field gives it. Debit less
    // credit makes one signed figure: a closing credit of 500,00 is kept as -50000.
    chartBalance[row[0]] =
        chart.amount(row, "Loppusaldo debet") - chart.amount(row, "Loppusaldo kredit");
  }
  const Sheet ledger = sheetOf(csvOf(book, "paakirja"), {"Debet", "Kredit"});
  int blocks = 0;
  for (const auto& row : ledger.rows) {
    if (row[0] == "Alkusaldo") {
      // The opening balance sets the sums instead of adding to them: it starts a new account, and
      // the account's Yhteensä row counts it in. An opening debit of 500,00 and an entry of 200,00
      // must show 700,00.
      debit = ledger.amount(row, "Debet");
      credit = ledger.amount(row, "Kredit");
      ++blocks;
    } else if (row[0] == "Vienti") {
      debit += ledger.amount(row, "Debet");
      credit += ledger.amount(row, "Kredit");
    } else if (row[0] == "Yhteensä") {
      EXPECT_EQ(ledger.amount(row, "Debet"), debit) << "account " << row[1];
      EXPECT_EQ(ledger.amount(row, "Kredit"), credit) << "account " << row[1];
    } else {
      ASSERT_EQ(row[0], "Loppusaldo");
      // One side only, the other left empty.
      EXPECT_NE(row[ledger.column("Debet")].empty(), row[ledger.column("Kredit")].empty());
      EXPECT_EQ(ledger.amount(row, "Debet") - ledger.amount(row, "Kredit"), chartBalance[row[1]])
          << "account " << row[1];
    }
  }
  int ledgerAccounts = 0;
  for (int slot = 1; slot <= book.accountCount(); ++slot) {
    const Tili& account = book.accounts[slot];
    // The bool adds 1 for an account that is neither a Sum nor a Result; such an account must have
    // its block in the ledger, with entries or without.
    ledgerAccounts += !account.hasType(AccountType::Sum) && !account.hasType(AccountType::Result);
  }
  EXPECT_EQ(blocks, ledgerAccounts);

  // Every section's rows add up to its total; the result is income less expenses; the balance
  // sheets balance.
  const auto sectionTotals = [](const std::string& csv) {
    // Gives the totals in the order of the file, so that a caller tells them by index: in the
    // income statement 0 is income, 1 expenses and 2 the result.
    const Sheet sheet = sheetOf(csv, {"Tilin saldo"});
    std::vector<std::int64_t> totals;
    std::int64_t sum = 0;
    for (const auto& row : sheet.rows) {
      // A heading starts a new section; without this the expenses would be checked with the income
      // still in the sum.
      if (row[0] == "Otsikko") sum = 0;
      if (row[0] == "Tili") sum += sheet.amount(row, "Tilin saldo");
      if (row[0] == "Yhteensä" || row[0] == "Tulos") {
        if (row[0] == "Yhteensä") {
          EXPECT_EQ(sheet.amount(row, "Tilin saldo"), sum) << row[2];
        }
        totals.push_back(sheet.amount(row, "Tilin saldo"));
      }
    }
    return totals;
  };
  const std::vector<std::int64_t> income = sectionTotals(csvOf(book, "tuloslaskelma"));
  ASSERT_EQ(income.size(), 3u);
  EXPECT_EQ(income[2], income[0] - income[1]);
  // The chart's figure is debit less credit, so the sign is compared too: a positive result must
  // stand on the debit side of account 2900.
  EXPECT_EQ(income[2], chartBalance["2900"]);
  for (const char* name : {"tase", "alkutase"}) {
    const std::vector<std::int64_t> sides = sectionTotals(csvOf(book, name));
    ASSERT_EQ(sides.size(), 2u) << name;
    EXPECT_EQ(sides[0], sides[1]) << name;
    // Two sides of zero would also be equal, so a real figure is asked for.
    EXPECT_NE(sides[0], 0) << name;
  }
}

// Three receipts with something lacking: one without entries still gets a row, unused entry lines
// are left out, and an account the book does not have is shown by its number with an empty name. A
// receipt without a date leaves that field empty.
TEST(ReportCsv, TheReceiptListGivesEveryReceiptItsRowsAndItsEntryNumber) {
  Book book;
  testing::addAccount(book, 1000, AccountType::Asset, "Kassa");
  testing::addAccount(book, 3000, AccountType::Income, "Myynti");
  testing::addReceipt(book, {}, "Tyhjä", packDate(2, 1, 2026));
  Kirjaus& gaps = testing::addReceipt(book, {{0}, {1000, 150}, {0}, {3000, 0, 150}}, "Aukot",
                                      packDate(3, 1, 2026));
  // Tosite shows this number while Numero keeps the place in the book, so the row begins with 7
  // and 2.
  gaps.receiptNumber = 7;  // renumbered after it was entered
  testing::addReceipt(book, {{5555, 1}, {1000, 0, 1}}, "Tuntematon");
  EXPECT_EQ(csvTexts(receiptListCsv(book)),
            (Rows{
                {"Tosite", "Numero", "Päiväys", "Selitys", "Tili", "Tilin nimi", "Debet", "Kredit"},
                {"1", "1", "2.1.2026", "Tyhjä", "", "", "", ""},
                {"7", "2", "3.1.2026", "Aukot", "1000", "Kassa", "1,50", "0,00"},
                {"7", "2", "3.1.2026", "Aukot", "3000", "Myynti", "0,00", "1,50"},
                {"3", "3", "", "Tuntematon", "5555", "", "0,01", "0,00"},
                {"3", "3", "", "Tuntematon", "1000", "Kassa", "0,00", "0,01"},
            }));
}

// The balances are set by hand, so nothing is calculated first. Both sides show as positive
// figures, 500 cents of credit as 5,00 and 700 of debit as 7,00, and no Tulos row follows.
TEST(ReportCsv, AStatementWithoutAResultAccountEndsAtItsTotals) {
  Book book;
  testing::addAccount(book, 3000, AccountType::Income, "Myynti").balanceCredit = 500;
  testing::addAccount(book, 4000, AccountType::Expense, "Ostot").balanceDebit = 700;
  EXPECT_EQ(csvTexts(incomeStatementCsv(book)), (Rows{
                                                    {"Rivi", "Tili", "Tilin nimi", "Tilin saldo"},
                                                    {"Otsikko", "", "Tulot", ""},
                                                    {"Tili", "3000", "Myynti", "5,00"},
                                                    {"Yhteensä", "", "Tulot yhteensä", "5,00"},
                                                    {"Otsikko", "", "Menot", ""},
                                                    {"Tili", "4000", "Ostot", "7,00"},
                                                    {"Yhteensä", "", "Menot yhteensä", "7,00"},
                                                }));
}

// Where LibreOffice's program is, or an empty path.
std::filesystem::path officeProgram() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  // start may equal the size, so that an empty last part is looked at too; end is then the size,
  // and start goes past it, which ends the loop.
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / "soffice";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// "15.1.2026" as an American Calc writes a date: "01/15/2026".
std::string americanDate(const std::string& date) {
  // For "15.1.2026" the dots are at 2 and 4, which gives the day "15", the month "1" and the year
  // after the second dot. The text must have two dots, as isDate asks.
  const std::size_t first = date.find('.');
  const std::size_t second = date.find('.', first + 1);
  const auto twoDigits = [](std::string part) { return part.size() < 2 ? "0" + part : part; };
  return twoDigits(date.substr(first + 1, second - first - 1)) + "/" +
         twoDigits(date.substr(0, first)) + "/" + date.substr(second + 1);
}

// Calc's number with a decimal point, in cents: "-1234.56", "0.1", "125".
std::optional<std::int64_t> centsOfCalcNumber(const std::string& text) {
  std::string digits = text;
  const std::size_t point = digits.find('.');
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  if (point != std::string::npos) digits.erase(point);
  // More decimals are refused rather than cut, because resize would drop them and a wrong figure
  // could pass as right.
  if (fraction.size() > 2) return std::nullopt;
  // Puts back the zeros that Calc leaves out: "0.1" becomes "0,10" and 10 cents, "125" becomes
  // "125,00" and 12500.
  fraction.resize(2, '0');
  return centsOf(digits + "," + fraction);
}

bool isDate(const std::string& text) {
  const std::size_t first = text.find('.');
  return first != std::string::npos && text.find('.', first + 1) != std::string::npos &&
         text.find_first_not_of("0123456789.") == std::string::npos;
}

// The files as a Finnish user's Calc opens them: every amount and number read as a number, every
// date as a date and every text as the same text. Calc writes them back with the American
// locale, its texts quoted, so the kind of each cell shows.
TEST(ReportCsv, LibreOfficeCalcReadsTheFiguresBackAsNumbers) {
  const std::filesystem::path office = officeProgram();
  if (office.empty()) {
    GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed; install libreoffice-calc-nogui "
                    "to check that Calc reads the CSV files back";
  }
  testing::TemporaryFolder folder;
  const Book book = workedExample();
  std::map<std::string, std::string> files;
  for (const CsvExportEntry& entry : csvExports()) {
    files[std::string(entry.name)] = csvOf(book, entry.name);
  }
  // A file of extremes beside the exported ones: the lowest and highest money values, amounts
  // below one whole unit, such as -5 cents, texts with the separator, quotes and a line break
  // inside, and a leap day.
  CsvWriter edges;
  edges.text("Selitys").text("Summa").text("Suuri").text("Pieni").text("Tili").endRow();
  edges.text("x;y").amount(-123456).amount(281466386644996).amount(-5).number(9999).endRow();
  edges.text("lainaus \"x\"").amount(kMoneyMin).amount(kMoneyMax).amount(10).number(1000).endRow();
  edges.text("kaksi\nriviä")
      .amount(0)
      .amount(-281466386644996)
      .amount(1)
      .date(packDate(29, 2, 2028))
      .endRow();
  files["reunat"] = std::move(edges).csv();

  // A profile inside the temporary folder keeps the run apart from the user's settings and from an
  // office already open, which could otherwise take over the work.
  std::vector<std::string> arguments{
      "--headless", "--norestore",
      "-env:UserInstallation=file://" + (folder.path() / "profiili").string(),
      // ";" between fields, quotes as quotes, UTF-8, from the first row, Finnish (1035) numbers.
      "--infilter=CSV:59,34,76,1,,1035",
      // "," between fields, UTF-8, American (1033), every text quoted, the values not as shown.
      "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,false",
      "--outdir", (folder.path() / "calc").string()};
  // The inputs lie in the folder itself and the results under the same names in its calc
  // subfolder, so neither overwrites the other.
  for (const auto& [name, csv] : files) arguments.push_back(folder.write(name + ".csv", csv));
  const auto run = testing::runProcess(
      office.string(), arguments,
      {"LC_ALL=C.UTF-8", "HOME=" + folder.path().string(), "PATH=/usr/bin:/bin"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  for (const auto& [name, csv] : files) {
    SCOPED_TRACE(name);
    const std::string read =
        testing::TemporaryFolder::read((folder.path() / "calc" / (name + ".csv")).string());
    const std::vector<CsvRow> ours = readCsv(csv);
    const std::vector<CsvRow> calcs = readCsv(read, ',');
    ASSERT_EQ(calcs.size(), ours.size());
    int numbers = 0;
    for (std::size_t r = 0; r < ours.size(); ++r) {
      ASSERT_EQ(calcs[r].size(), ours[r].size()) << "row " << r + 1;
      for (std::size_t f = 0; f < ours[r].size(); ++f) {
        const std::string& our = ours[r][f].text;
        const testing::CsvField& calc = calcs[r][f];
        const std::string where =
            "row " + std::to_string(r + 1) + " field " + std::to_string(f + 1);
        // The kinds are tried in this order: empty, amount, whole number, unquoted date, and what
        // is left is text. A quoted field that looks like a date is meant as text and must come
        // back as one.
        if (our.empty()) {
          EXPECT_EQ(calc.text, "") << where;
        } else if (const auto cents = centsOf(our)) {
          EXPECT_FALSE(calc.quoted) << where << ": " << our << " read as a text";
          // Compared in cents, since our "0,10" comes back as "0.1". A text that is no number
          // gives none, which differs from cents and fails.
          EXPECT_EQ(centsOfCalcNumber(calc.text), cents) << where << ": " << calc.text;
          ++numbers;
        } else if (our.find_first_not_of("0123456789") == std::string::npos) {
          EXPECT_FALSE(calc.quoted) << where << ": " << our << " read as a text";
          EXPECT_EQ(calc.text, our) << where;
        } else if (!ours[r][f].quoted && isDate(our)) {
          EXPECT_FALSE(calc.quoted) << where << ": " << our << " read as a text";
          EXPECT_EQ(calc.text, americanDate(our)) << where;
        } else {
          // Calc was told to quote texts, so a field without quotes is one it took for a number or
          // a date.
          EXPECT_TRUE(calc.quoted) << where << ": " << our << " read as a number";
          EXPECT_EQ(calc.text, our) << where;
        }
      }
    }
    EXPECT_GT(numbers, 0);
  }
}

}  // namespace
}  // namespace tilivakka
