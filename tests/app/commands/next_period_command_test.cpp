/*
 * Runs the built program with --next-period and checks the book it starts for the following
 * period: moved dates, opening balances taken from the old closing ones, and no receipts. The
 * fixture writes one small book, and the tests run the command on it and read back the result, its
 * companion or its member register. Along with that they check what must stay untouched: the old
 * book, its rules, and the output path after a refusal. Exit code 1 is a refusal over the book's
 * content, 2 an unreadable book and 64 wrong usage.
 */
#include "app/commands/next_period_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/shared/member_register_file.h"
#include "calc/balance_calculation.h"
#include "companion/companion_contents.h"
#include "file/book_file.h"
#include "support/ansi.h"
#include "support/process.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::ansi;
using testing::runProcess;
using testing::TemporaryFolder;

// Kassa 1500,00 against two capital accounts and a surplus of 50,00.
const std::string kBook =
    "Yhdistys\r\n1.1.2026\r\n31.12.2026\r\n"
    "6\r\n"
    "1000 2      150000           0     0     0 Kassa\r\n"
    "2000 3           0      100000     0     0 Oma pääoma\r\n"
    "2050 3           0       50000     0     0 Edellisten tilikausien ylijäämä\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "9000 5           0           0  3000  3999 Tuotot yhteensä\r\n"
    "1\r\n 1 1 8239 1 Jäsenmaksu\r\n1 1000 5000 0\r\n2 3000 0 5000\r\n#\r\n";

// The book's one receipt brings in 5000 cents on 3000 and nothing is spent, so the period's
// surplus is 50,00. The expected openings follow from that figure.
class NextPeriodCommand : public ::testing::Test {
 protected:
  NextPeriodCommand() : book(folder.write("kirja-2026.tvk", ansi(kBook))) {}

  static testing::ProcessResult run(const std::vector<std::string>& arguments) {
    return runProcess(TILIVAKKA_BINARY, arguments);
  }
  // A failed read is recorded without stopping the test, and the book is returned as it then
  // stands.
  static Book read(const std::string& path) {
    Book next;
    EXPECT_TRUE(readBookFile(next, path));
    return next;
  }

  // Declared before the path because the constructor writes the book through it, and members are
  // initialised in declaration order.
  TemporaryFolder folder;
  std::string book;
};

// With no dates given, both ends of the period move on by one year.
TEST_F(NextPeriodCommand, WritesTheNextPeriodsBookOneYearOn) {
  const std::string output = folder.file("kirja-2027.tvk");
  const auto result = run({"--next-period", book, "--result-account", "2050", "--output", output});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
  const Book next = read(output);
  EXPECT_EQ(next.info.periodStart, "1.1.2027");
  EXPECT_EQ(next.info.periodEnd, "31.12.2027");
  EXPECT_EQ(next.receiptCount(), 0);
  // The cash account opens at its closing balance: 150000 + 5000 = 155000.
  EXPECT_EQ(findAccount(next, 1000)->openingDebit, 155000);
  EXPECT_EQ(findAccount(next, 2000)->openingCredit, 100000);
  // The surplus goes to the account named by --result-account: 50000 + 5000 = 55000. Account 2000
  // above keeps its 100000, and 100000 + 55000 equals the 155000 of cash.
  EXPECT_EQ(findAccount(next, 2050)->openingCredit, 55000);
  EXPECT_TRUE(checkOpeningBalances(next));
  // The file is the writer's own: it reads back to the same bytes.
  EXPECT_TRUE(formatBookFile(next, BookFileContent::WholeBook) == TemporaryFolder::read(output));
}

// The old book's rules file is found by its name, and its rules move into the new book's
// companion. The log starts empty, since it tells of changes to one book only.
TEST_F(NextPeriodCommand, TheRulesAndDetailsGoOnInTheNewBooksCompanionButNotTheLog) {
  const std::string rules = "# säännöt\n3000\tMatti Meikäläinen\n";
  folder.write("kirja-2026.saannot", rules);
  const std::string output = folder.file("kirja-2027.tvk");
  ASSERT_EQ(run({"--next-period", book, "--result-account", "2050", "--output", output}).exitCode,
            0);
  auto opening = openCompanion(companionPathOf(output), CompanionAccess::ReadOnly, 0);
  ASSERT_EQ(opening.status, CompanionStatus::Opened);
  const CompanionContents carried = readCompanionContents(*opening.store).value();
  EXPECT_NE(carried.rulesText.find("3000\tMatti Meikäläinen"), std::string::npos);
  EXPECT_TRUE(carried.log.empty());
  EXPECT_FALSE(carried.bookSha256.empty());
  // The old book's own files are as they were, and no rules file is made.
  EXPECT_EQ(TemporaryFolder::read(folder.file("kirja-2026.saannot")), rules);
  EXPECT_FALSE(std::filesystem::exists(folder.file("kirja-2027.saannot")));
  // Reading the old book must not give it a companion as a side effect.
  EXPECT_FALSE(std::filesystem::exists(companionPathOf(book)));

  // A book going to standard output or a device leaves no companion anywhere.
  ASSERT_EQ(
      run({"--next-period", book, "--result-account", "2050", "--output", "/dev/null"}).exitCode,
      0);
  // This is where the companion of an output named /dev/null would be, so the check shows that a
  // device is not treated as a book's path.
  EXPECT_FALSE(std::filesystem::exists("/dev/null.tilivakka"));
}

// The texts are stored as typed: 30.06.2028 keeps its zero. The new period does not have to begin
// the day after the old one ends.
TEST_F(NextPeriodCommand, TheTextsGivenStandForThePeriodAndStandardOutputTakesTheBook) {
  const auto result = run({"--next-period", book, "--result-account", "2000", "--start", "1.7.2027",
                           "--end", "30.06.2028", "--output", "-"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  Book next;
  // Standard output holds the book's bytes and nothing else, or it would not parse. Messages
  // therefore have to stay on standard error.
  ASSERT_TRUE(parseBookFile(next, result.output));
  EXPECT_EQ(next.info.periodStart, "1.7.2027");
  EXPECT_EQ(next.info.periodEnd, "30.06.2028");
  // With 2000 as the result account, the surplus lands there: 100000 + 5000 = 105000.
  EXPECT_EQ(findAccount(next, 2000)->openingCredit, 105000);
}

TEST_F(NextPeriodCommand, RefusalsAndUnreadableBooksLeaveNoFile) {
  // Cash opens with 100 and no account has the matching credit. Account 2000 is not in this chart
  // either, yet the message expected below is the one about the balances.
  const std::string uneven =
      folder.write("vino.tvk", ansi("Yhdistys\r\n1.1.2026\r\n31.12.2026\r\n2\r\n"
                                    "1000 2 100 0 0 0 Kassa\r\n2900 4 0 0 0 0 Tulos\r\n0\r\n"));
  const struct Case {
    const char* name;
    std::string book;
    const char* account;
    int exitCode;
    const char* errors;
  } cases[] = {
      {"an asset account", book, "1000", 1,
       "Tili 1000 ei ole pääomatili.\nValitse pääomatili, jolle\ntilikauden tulos siirretään.\n"},
      {"an unknown account", book, "2500", 1, "Tiliä 2500 ei ole tilikartassa.\n"},
      {"openings out of balance", uneven, "2000", 1, "Tilien alkusaldot eivät ole tasan!\n"},
      {"no book", folder.file("puuttuu.tvk"), "2000", 2, "Tiedoston lukeminen epäonnistui!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string output = folder.file("uusi.tvk");
    const auto result =
        run({"--next-period", c.book, "--result-account", c.account, "--output", output});
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Searches for the text instead of comparing the whole, because the unreadable book's message
    // goes on after the part given here.
    EXPECT_NE(result.errors.find(c.errors), std::string::npos) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

// Covers missing options, bad values, options that do not go together, and outputs that would
// overwrite an input.
TEST_F(NextPeriodCommand, WrongOptionsAreUsageErrorsAndTheBookIsNeverItsOwnNextPeriod) {
  TILIVAKKA_UNIX_ONLY("a symbolic link, which std::filesystem cannot make with mingw");
  const std::string bytes = TemporaryFolder::read(book);
  // Leads to the book under another name, so comparing the paths as text would not notice that
  // they are the same file.
  std::filesystem::create_symlink(book, folder.file("linkki.tvk"));
  const std::string rules = folder.write("kirja-2026.saannot", "3000\tMatti\n");
  const std::string out = folder.file("uusi.tvk");
  // Among the values, 20x0 shows that the whole text must be a number, and "1.1.2027 alkaen" has
  // 15 characters against the 13 allowed. 29.2.2027 fails because 2027 is no leap year, and
  // 1.1.2031 is a real day but past the last accepted year.
  const struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{"--next-period", book, "--output", out},
       "--next-period tarvitsee kirjanpitotiedoston ja valitsimet --result-account ja --output"},
      {{"--next-period", book, "--result-account", "2000"},
       "--next-period tarvitsee kirjanpitotiedoston ja valitsimet --result-account ja --output"},
      {{"--next-period", "--result-account", "2000", "--output", out},
       "--next-period tarvitsee kirjanpitotiedoston ja valitsimet --result-account ja --output"},
      {{"--next-period", book, "--result-account"}, "--result-account tarvitsee tilin numeron"},
      {{"--next-period", book, "--result-account", "999", "--output", out},
       "--result-account: tilin numeron on oltava 1000 - 9999: 999"},
      {{"--next-period", book, "--result-account", "20x0", "--output", out},
       "--result-account: tilin numeron on oltava 1000 - 9999: 20x0"},
      {{"--next-period", book, "--result-account", "2000", "--start", "1.1.2027 alkaen", "--output",
        out},
       "--start: enintään 13 merkkiä, ja vain Windows-1252-merkkejä: 1.1.2027 alkaen"},
      {{"--next-period", book, "--result-account", "2000", "--end", "☃", "--output", out},
       "--end: enintään 13 merkkiä, ja vain Windows-1252-merkkejä: ☃"},
      {{"--next-period", book, "--end"}, "--end tarvitsee päivämäärän"},
      // The dates are checked as a receipt's date is, and against the calendar.
      {{"--next-period", book, "--result-account", "2000", "--start", "kesäkuu", "--output", out},
       "--start: päivämäärän on oltava kalenterin päivä vuosilta 1980 - 2030, esimerkiksi "
       "31.12.2027: kesäkuu"},
      {{"--next-period", book, "--result-account", "2000", "--end", "31.2.2027", "--output", out},
       "--end: päivämäärän on oltava kalenterin päivä vuosilta 1980 - 2030, esimerkiksi "
       "31.12.2027: 31.2.2027"},
      {{"--next-period", book, "--result-account", "2000", "--end", "29.2.2027", "--output", out},
       "--end: päivämäärän on oltava kalenterin päivä vuosilta 1980 - 2030, esimerkiksi "
       "31.12.2027: 29.2.2027"},
      {{"--next-period", book, "--result-account", "2000", "--start", "1.1.2031", "--output", out},
       "--start: päivämäärän on oltava kalenterin päivä vuosilta 1980 - 2030, esimerkiksi "
       "31.12.2027: 1.1.2031"},
      {{"--next-period", book, "--result-account", "2000", "--start", "1.1.2028", "--end",
        "31.12.2027", "--output", out},
       "--start: tilikausi ei voi alkaa valitsimen --end päivän jälkeen: 1.1.2028 - 31.12.2027"},
      {{"--check", book, "--result-account", "2000"},
       "--result-account, --start ja --end kuuluvat valitsimelle --next-period"},
      {{"--next-period", "--check", book},
       "anna vain yksi valitsimista --check, --print, --export ja --next-period"},
      {{"--print", "tase", "--next-period", book},
       "anna vain yksi valitsimista --check, --print, --export ja --next-period"},
      {{"--next-period", book, "--result-account", "2000", "--output", book},
       "tuloste ei voi korvata kirjanpitotiedostoa: " + book},
      {{"--next-period", book, "--result-account", "2000", "--output", folder.file("linkki.tvk")},
       "tuloste ei voi korvata kirjanpitotiedostoa: " + folder.file("linkki.tvk")},
      // The book's rules go on to the next period: they are one of the command's inputs.
      {{"--next-period", book, "--result-account", "2000", "--output", rules},
       "tuloste ei voi korvata tiliöintisääntöjä: " + rules + " on sama tiedosto kuin " + rules},
  };
  for (const Case& c : cases) {
    const auto result = run(c.arguments);
    EXPECT_EQ(result.exitCode, 64) << c.problem;
    EXPECT_TRUE(result.errors.starts_with("tilivakka: " + c.problem + "\n")) << result.errors;
    EXPECT_EQ(result.output, "") << c.problem;
    // Says nothing about the last three cases, which aim at the book, its link and the rules.
    // Those are covered by comparing the contents after the loop.
    EXPECT_FALSE(std::filesystem::exists(out)) << c.problem;
  }
  EXPECT_TRUE(TemporaryFolder::read(book) == bytes);
  EXPECT_EQ(TemporaryFolder::read(rules), "3000\tMatti\n");
}

// The members and the reference counter go on to the next period, but what was paid in the old one
// does not.
TEST_F(NextPeriodCommand, TheMembersGoBesideTheNextBookWithoutThePayments) {
  members::MemberRegister kept;
  kept.classes = {{1, "Varsinainen", 5000, 3000}};
  kept.members = {{1, "Matti", "", "", 1, "10003"}};
  // The payment repeats the date number, sum, account and text of the book's only receipt. The new
  // book starts without receipts, so a payment carried over would point at nothing in it.
  kept.payments = {{1, 8239, 5000, 3000, ansi("Jäsenmaksu")}};
  kept.lastReferenceBase = 1000;
  ASSERT_TRUE(writeMembersOfBook(book, kept));
  const std::string output = folder.file("kirja-2027.tvk");
  const auto result = run({"--next-period", book, "--result-account", "2050", "--output", output});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const Result<members::MemberRegister> next = readMembersOfBook(output);
  ASSERT_TRUE(next);
  EXPECT_EQ(next.value().members, kept.members);
  // Losing this value would let the numbering of references start over, though the members keep
  // the ones they already have.
  EXPECT_EQ(next.value().lastReferenceBase, 1000);
  EXPECT_TRUE(next.value().payments.empty());
}

}  // namespace
}  // namespace tilivakka
