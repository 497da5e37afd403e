/*
 * Checks what is stored in the companion file beside a book: the tasekirja details, which are
 * written and read back whole, and the closing balances and receipt count taken from imported bank
 * statements. The tests go through storeTasekirjaDetails and readStoredTasekirja with the book's
 * path, and one of them fills the statement tables directly through the companion store first.
 */
#include "app/shared/tasekirja_companion.h"

#include <gtest/gtest.h>

#include "companion/companion_store.h"
#include "model/windows1252.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::TemporaryFolder;

const PeriodDates k2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};
// A fixed time handed to each call, so that the results do not depend on the day the tests run.
constexpr std::time_t kNow = 1798000000;

TEST(TasekirjaCompanion, TheDetailsAreKeptBesideTheBookAndItsItemisationsReplaced) {
  TemporaryFolder folder;
  const std::string book = folder.file("kassa.tvk");
  // Nothing stored yet: a new association's details, and no companion made by reading.
  StoredTasekirja none = readStoredTasekirja(book, k2026, kNow);
  EXPECT_EQ(none.details, newTasekirjaDetails());
  EXPECT_TRUE(folder.entries().empty());

  TasekirjaDetails details = newTasekirjaDetails();
  details.businessId = "1234567-8";
  details.board = {{"Aino", "puheenjohtaja"}};
  details.ownItemisations[1910] = {{"Tiliote", 100}};
  details.ownItemisations[2800] = {{"Lasku", 50}};
  ASSERT_TRUE(storeTasekirjaDetails(book, details, k2026, kNow).ok());
  // The book itself was not written, only named: the companion takes its path with the ending
  // changed, and no other file is left behind.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"kassa.tilivakka"});
  EXPECT_EQ(readStoredTasekirja(book, k2026, kNow).details, details);

  // An account dropped from the details must be gone after the next store. Storing that merely
  // added or updated rows would bring 2800 back.
  details.ownItemisations.erase(2800);
  ASSERT_TRUE(storeTasekirjaDetails(book, details, k2026, kNow).ok());
  EXPECT_EQ(readStoredTasekirja(book, k2026, kNow).details.ownItemisations,
            details.ownItemisations);
}

TEST(TasekirjaCompanion, AnUntitledBookKeepsNothing) {
  // An empty path is a book that has no file yet, so there is nowhere to put a companion: storing
  // is refused with a text for the user, and reading gives the defaults.
  const Result<void> stored = storeTasekirjaDetails("", newTasekirjaDetails(), k2026, kNow);
  ASSERT_FALSE(stored.ok());
  EXPECT_NE(stored.refusal().text.find("Talleta kirjanpito ensin"), std::string::npos);
  EXPECT_EQ(readStoredTasekirja("", k2026, kNow).details, newTasekirjaDetails());
}

TEST(TasekirjaCompanion, TheImportedStatementsGiveTheirClosingBalances) {
  TemporaryFolder folder;
  const std::string book = folder.file("kassa.tvk");
  CompanionOpening opening = openCompanion(companionPathOf(book), CompanionAccess::ReadWrite, kNow);
  ASSERT_TRUE(opening.store);
  ASSERT_TRUE(opening.store
                  ->transaction([](CompanionStore& store) {
                    // Rows a and b are complete. Row c has a last date that cannot be read and row
                    // d has no closing balance, so neither can give a balance for a day.
                    return store.execute(
                        "INSERT INTO statements(file_name, sha256, account, first_date, "
                        "last_date, opening_balance, closing_balance, imported_at, user) VALUES "
                        "('a.xml', '', 1910, '1.12.2026', '31.12.2026', 0, 455000, 0, ''),"
                        "('b.xml', '', 1920, '1.12.2026', '31.12.2026', 0, 100, 0, ''),"
                        "('c.xml', '', 1910, '1.11.2026', 'ei päivä', 0, 1, 0, ''),"
                        "('d.xml', '', 1910, '1.11.2026', '30.11.2026', 0, NULL, 0, '');"
                        "INSERT INTO statement_receipts VALUES (1, 10), (1, 11), (2, 12);");
                  })
                  .ok());
  // Closes this connection before readStoredTasekirja opens the file for itself.
  opening.store.reset();
  const StoredTasekirja stored = readStoredTasekirja(book, k2026, kNow);
  EXPECT_EQ(stored.statements, (std::vector<StatementBalance>{
                                   {1910, packDate(31, 12, 2026), 455000},
                                   {1920, packDate(31, 12, 2026), 100},
                               }));
  // Counts the three rows of statement_receipts, two for one statement and one for another.
  EXPECT_EQ(stored.importedReceipts, 3);
}

}  // namespace
}  // namespace tilivakka
