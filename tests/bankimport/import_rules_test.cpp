/*
 * Teaches ImportRules which counter-account went with which statement row and checks what it
 * suggests for later rows. A choice is remembered by counterparty, reference, direction of the
 * money and words of the message, with a count of how often it was made. Suggestions come from
 * those choices and, when given, from the ones read out of the book's receipts, which go first.
 * The rest covers the text form of the rules, which must survive writing and reading, and the file
 * beside the book. Names are held in the ANSI code page in memory and as UTF-8 in the text.
 */
#include "bankimport/import_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ansi.h"
#include "support/book_builder.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;
using testing::ansi;

// Leaves the amount at its default, which the rules count as money in: such rows are written out
// with "sisään". The strings are taken as they are, so a caller with non-ASCII letters passes them
// through ansi() first.
BankTransaction rowOf(std::string counterparty, std::string reference = "",
                      std::string message = "") {
  BankTransaction row;
  row.counterparty = std::move(counterparty);
  row.reference = std::move(reference);
  row.message = std::move(message);
  return row;
}

TEST(ImportRules, SuggestWhatWasLearntByCounterpartyAndReference) {
  ImportRules rules;
  // A row with a reference teaches two rules, one for the counterparty alone and one for the
  // counterparty with that reference. The first is what answers for a new invoice with an unknown
  // reference.
  rules.learn(rowOf(ansi("Sähkö Oy"), "RF18539007547034"), 4100);
  rules.learn(rowOf("Matti Virtanen", "1232"), 3000);
  rules.learn(rowOf("Matti Virtanen", "1245"), 3010);  // another member fee, another account
  // Without a counterparty the message takes its place as the name to remember.
  rules.learn(rowOf("", "", "PALVELUMAKSU"), 4900);
  rules.learn(rowOf("Kukaan"), 0);  // no account, nothing learnt
  const struct Case {
    BankTransaction row;
    std::int16_t account;
  } cases[] = {
      {rowOf(ansi("Sähkö Oy"), "RF18539007547034"), 4100},
      {rowOf(ansi("SÄHKÖ  OY"), "rf18 5390 0754 7034"), 4100},  // case and blanks aside
      {rowOf(ansi("Sähkö Oy"), "RF4711"), 4100},                // a new invoice: the party's
      {rowOf(ansi("Sähkö Oy")), 4100},
      {rowOf("Matti Virtanen", "1232"), 3000},  // the reference keeps its own account
      {rowOf("Matti Virtanen", "1245"), 3010},
      {rowOf("Matti Virtanen"), 0},  // the party's choices differ: none of them
      {rowOf("", "", "PALVELUMAKSU"), 4900},
      {rowOf("", "", "palvelumaksu"), 4900},
      {rowOf("Vesi Oy"), 0},
      {rowOf("Kukaan"), 0},
      {rowOf(""), 0},
  };
  for (const Case& c : cases) {
    // suggest() gives the bare account, with 0 for no suggestion.
    EXPECT_EQ(rules.suggest(c.row), c.account) << c.row.counterparty << " " << c.row.reference;
  }
  // Two rules from Sähkö Oy, two from each of Matti Virtanen's rows and one from the service fee;
  // the row learnt with account 0 adds none.
  EXPECT_EQ(rules.rules().size(), 7u);
}

// Adds an amount in cents to rowOf(), negative for money out, so that the direction can be tested.
// The party and the message are converted to ANSI here, the reference is not.
BankTransaction paid(std::string party, std::int64_t amount, std::string message,
                     std::string reference = "") {
  BankTransaction row = rowOf(ansi(party), std::move(reference), ansi(message));
  row.amount = amount;
  return row;
}

// One counterparty, two cases each: told apart by the direction, the words of the message or
// both, never by the latest choice alone.
TEST(ImportRules, TellCasesOfOneCounterpartyApart) {
  ImportRules rules;
  rules.learn(paid("Pankki Oyj", -390, "PALVELUMAKSU"), 4900);
  rules.learn(paid("Pankki Oyj", 125, "KORKO"), 3900);
  // Learning the same choice again raises its count and adds no new rule; hence the 2 in the
  // expected suggestions.
  rules.learn(paid("Pankki Oyj", -390, "PALVELUMAKSU"), 4900);
  rules.learn(paid("Liisa Laine", 2500, "Jäsenmaksu 2026"), 3000);
  rules.learn(paid("Liisa Laine", 5000, "Lahjoitus kesäjuhlaan"), 3100);
  rules.learn(paid("Liitto ry", -8000, "Jäsenmaksu", "RF71"), 4300);
  rules.learn(paid("Liitto ry", -12000, "Kurssimaksu syksy", "RF71"), 4500);
  // The message is tried before the direction. "Muu" is an unknown word, but the bank's outgoing
  // rows have all gone to 4900, so the direction settles it. "Jäsenmaksu 2027" matches the 2026
  // row because numbers are not words. The two rows with RF71 share reference and direction, so
  // their words decide; RF99 brings neither words nor a known reference, and outgoing rows of that
  // party differ, so nothing is suggested.
  const struct Case {
    BankTransaction row;
    Suggestion suggestion;
  } cases[] = {
      {paid("Pankki Oyj", -390, "PALVELUMAKSU"), {4900, SuggestionGround::Earlier, 2}},
      {paid("Pankki Oyj", 80, "KORKO"), {3900, SuggestionGround::Earlier, 1}},
      {paid("Pankki Oyj", -100, "Muu"), {4900, SuggestionGround::Earlier, 2}},
      {paid("Liisa Laine", 2500, "Jäsenmaksu 2027"), {3000, SuggestionGround::Earlier, 1}},
      {paid("Liisa Laine", 2000, "lahjoitus"), {3100, SuggestionGround::Earlier, 1}},
      {paid("Liisa Laine", 2500, "Kiitos"), {}},  // her choices differ and no word tells
      {paid("Liisa Laine", 2500, "Jäsenmaksu ja lahjoitus"), {}},  // the words differ
      {paid("Liitto ry", -8000, "Jäsenmaksu", "RF71"), {4300, SuggestionGround::Earlier, 1}},
      {paid("Liitto ry", -9000, "Kurssimaksu kevät", "RF71"), {4500, SuggestionGround::Earlier, 1}},
      {paid("Liitto ry", -9000, "", "RF99"), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules.suggestFor(c.row), c.suggestion) << c.row.counterparty << " " << c.row.message;
  }
  // The wording changes between one and several earlier choices, and a suggestion based on the
  // reference leaves the count out.
  EXPECT_EQ(suggestionNote({4900, SuggestionGround::Earlier, 3}), "Ehdotus: 3 aiempaa samaa");
  EXPECT_EQ(suggestionNote({4900, SuggestionGround::Earlier, 1}), "Ehdotus: 1 aiempi sama");
  EXPECT_EQ(suggestionNote({4300, SuggestionGround::Reference, 2}), "Ehdotus: viite");
  // Words are lowercased and each is kept once. "44" and "x12y" fall away because they contain
  // digits, while a hyphen does not split a word.
  EXPECT_EQ(messageWords(ansi("Lasku 44 SÄHKÖ sähkö tammi-helmikuu x12y")),
            (std::vector<std::string>{"lasku", ansi("sähkö"), "tammi-helmikuu"}));
}

// A receipt corrected by hand in the book teaches the next import: the book's choices stand in
// place of the rules' for the cases the book has.
TEST(ImportRules, TheBooksReceiptsAreEarlierChoicesToo) {
  Book book;
  addAccount(book, 1910, AccountType::Asset, "Pankkitili");
  addAccount(book, 3000, AccountType::Income, "Jäsenmaksut");
  addAccount(book, 3100, AccountType::Income, "Lahjoitukset");
  addAccount(book, 4900, AccountType::Expense, "Pankkikulut");
  // A receipt has one text for both, the payer's name followed by the message, and the payer has
  // to be recognised at its start.
  addReceipt(book, {{1910, 5000}, {3100, 0, 5000}}, "Liisa Laine Jäsenmaksu",
             packDate(5, 6, 2026));  // the rule's 3000, corrected by hand
  addReceipt(book, {{1910, 0, 390}, {4900, 390}}, "PALVELUMAKSU", packDate(30, 6, 2026));
  // Two counter-accounts, 3000 and 4900, share this payment, so it does not tell which one belongs
  // to the payer.
  addReceipt(book, {{1910, 0, 390}, {3000, 200}, {4900, 190}}, "Liisa Laine", packDate(1, 6, 2026));
  // The text begins with the letters of "Liisa Laine" but goes on as another name. A bare prefix
  // comparison would count this receipt as hers and make her choices differ.
  addReceipt(book, {{1910, 2500}, {3000, 0, 2500}}, "Liisa Lainen", packDate(2, 6, 2026));
  ImportRules rules;
  rules.learn(paid("Liisa Laine", 5000, "Jäsenmaksu"), 3000);
  Statement july;
  july.rows = {paid("Liisa Laine", 5000, "Jäsenmaksu"), paid("", -390, "PALVELUMAKSU")};
  // The statement tells which payers to look for in the receipt texts, and 1910 which side of a
  // receipt is the bank.
  const ImportRules inBook = choicesInBook(book, 1910, july);
  EXPECT_EQ(rules.suggestFor(july.rows[0]), (Suggestion{3000, SuggestionGround::Earlier, 1}));
  // Both sources know this case once, with different accounts, so it is the book's precedence and
  // not a higher count that gives 3100.
  EXPECT_EQ(rules.suggestFor(july.rows[0], &inBook),
            (Suggestion{3100, SuggestionGround::Earlier, 1}));
  // The rules were never taught this fee; the suggestion comes from the book alone.
  EXPECT_EQ(rules.suggestFor(july.rows[1], &inBook),
            (Suggestion{4900, SuggestionGround::Earlier, 1}));
  // Split receipts and other payers' names teach nothing.
  EXPECT_EQ(inBook.rules().size(), 3u);
}

TEST(ImportRules, TheLongerLinesReadAsWrittenAndTheOlderOnesStill) {
  ImportRules rules;
  rules.learn(paid("Liisa Laine", 2500, "Jäsenmaksu"), 3000);
  rules.learn(paid("Liisa Laine", 2500, "Jäsenmaksu"), 3000);
  rules.learn(paid("Pankki", -390, ""), 4900);
  const std::string text = formatImportRules(rules);
  // The search skips the comment lines at the top. The fields are account, counterparty,
  // reference, direction, word of the message and count, with tabs between them even when a field
  // is empty. Liisa's message adds a second line; Pankki has no message and gets one.
  EXPECT_EQ(text.substr(text.find("\n3000")),
            "\n3000\tLiisa Laine\t\tsisään\t\t2\n"
            "3000\tLiisa Laine\t\tsisään\tjäsenmaksu\t2\n"
            "4900\tPankki\t\tulos\t\t1\n");
  const Result<ImportRules> read = parseImportRules(text);
  ASSERT_TRUE(read) << read.refusal().text;
  EXPECT_EQ(read.value().rules(), rules.rules());

  // An older file's lines hold for both directions, once each.
  const Result<ImportRules> older = parseImportRules("3000\tLiisa Laine\n4300\tLiitto\tRF71\n");
  ASSERT_TRUE(older);
  // The old line says nothing of direction, so it has to answer for this outgoing row too; the
  // next check does the same for an incoming one. A missing count is read as 1.
  EXPECT_EQ(older.value().suggestFor(paid("Liisa Laine", -100, "")),
            (Suggestion{3000, SuggestionGround::Earlier, 1}));
  EXPECT_EQ(older.value().suggestFor(paid("Liitto", 100, "", "RF71")),
            (Suggestion{4300, SuggestionGround::Reference, 1}));

  // Once the longer fields are present they must be right: an unknown direction, a count of 0 and
  // a count that is no number are each refused, and the refusal names the line.
  const struct Case {
    const char* text;
    std::string refusal;
  } cases[] = {
      {"3000\tA\t\tsivuun\t\t1\n", ansi("Tiliöintisääntöjen rivi 1: suunta on \"sisään\" tai "
                                        "\"ulos\".")},
      {"3000\tA\t\tulos\t\t0\n", ansi("Tiliöintisääntöjen rivi 1: kertojen määrä on 1 - 1000000.")},
      {"3000\tA\t\tulos\t\tx\n", ansi("Tiliöintisääntöjen rivi 1: kertojen määrä on 1 - 1000000.")},
  };
  for (const Case& c : cases) {
    const Result<ImportRules> wrong = parseImportRules(c.text);
    ASSERT_FALSE(wrong) << c.text;
    EXPECT_EQ(wrong.refusal().text, c.refusal);
  }
}

TEST(ImportRules, TheFileReadsAsItWasWrittenAndSaysHowItReads) {
  ImportRules rules;
  rules.learn(rowOf(ansi("Jäsen Matti Meikäläinen"), "RF18539007547034"), 3000);
  rules.learn(rowOf(ansi("Sähkö Oy")), 4100);
  const std::string text = formatImportRules(rules);
  // The expected text has no ansi() around it because the file is UTF-8, whatever the code page in
  // memory.
  EXPECT_EQ(text.substr(text.find("\n3000")),
            "\n3000\tJäsen Matti Meikäläinen\t\tsisään\t\t1\n"
            "3000\tJäsen Matti Meikäläinen\tRF18539007547034\tsisään\t\t1\n"
            "4100\tSähkö Oy\t\tsisään\t\t1\n");
  EXPECT_TRUE(text.starts_with("# Tilivakan tiliöintisäännöt"));
  const Result<ImportRules> read = parseImportRules(text);
  ASSERT_TRUE(read) << read.refusal().text;
  EXPECT_EQ(read.value().rules(), rules.rules());
  // Writing what was read gives the same text to the letter, so saving unchanged rules does not
  // alter the file.
  EXPECT_EQ(formatImportRules(read.value()), text);
}

TEST(ImportRules, AHandEditedFileIsTakenLenientlyButAWrongLineIsNamed) {
  // As an editor might leave it: a byte order mark, Windows line ends, an empty line and stray
  // blanks. Blanks inside a name shrink to one, and a reference loses its blanks and is put in
  // capitals.
  const Result<ImportRules> edited =
      parseImportRules("\xEF\xBB\xBF# omat\r\n\r\n3000\tVesi  Oy \r\n4100\tŁódź Sp\t rf 12 \n");
  ASSERT_TRUE(edited) << edited.refusal().text;
  // Windows-1252 has ó but neither Ł nor ź, so those two come in as their plain letters.
  EXPECT_EQ(edited.value().rules(),
            (std::vector<ImportRule>{{"Vesi Oy", "", 3000}, {ansi("Lódz Sp"), "RF12", 4100}}));
  const struct Case {
    const char* text;
    std::string refusal;
  } cases[] = {
      {"3000\tA\n999\tB\n",
       ansi("Tiliöintisääntöjen rivi 2: tilin numero on 1000 - 9999, ja sen jälkeen sarkain.")},
      {"3000 A\n", ansi("Tiliöintisääntöjen rivi 1: tilin numero on 1000 - 9999, ja sen jälkeen "
                        "sarkain.")},
      {"# x\n3000\t \n", ansi("Tiliöintisääntöjen rivi 2: saaja tai maksaja puuttuu.")},
  };
  for (const Case& c : cases) {
    const Result<ImportRules> read = parseImportRules(c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.refusal().text, c.refusal);
  }
}

TEST(ImportRules, LiveBesideTheBook) {
  // The book's extension is replaced, and a path without one gets the new extension added.
  EXPECT_EQ(rulesPathFor("/kirjat/kassa-2026.tvk"), "/kirjat/kassa-2026.saannot");
  EXPECT_EQ(rulesPathFor("kassa"), "kassa.saannot");
  const testing::TemporaryFolder folder;
  const std::string path = folder.file("kassa.saannot");
  const Result<ImportRules> none = readImportRules(path);
  // A file that does not exist reads as empty rules and not as a refusal, so a book without a
  // rules file can still be imported into.
  ASSERT_TRUE(none);
  EXPECT_TRUE(none.value().rules().empty());
  ImportRules rules;
  rules.learn(rowOf("Vesi Oy"), 4200);
  ASSERT_TRUE(writeImportRules(rules, path));
  const Result<ImportRules> read = readImportRules(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.value().rules(), rules.rules());
  folder.write("huono.saannot", "x\n");
  const Result<ImportRules> bad = readImportRules(folder.file("huono.saannot"));
  ASSERT_FALSE(bad);
  // The caption carries the path, so the user sees which file is meant; parseImportRules() alone
  // has no path to give.
  EXPECT_EQ(bad.refusal().caption, folder.file("huono.saannot"));
}

TEST(ImportRules, AFileThatIsNoRegularOneOrTooLargeIsRefusedAtOnceNamingIt) {
  TILIVAKKA_UNIX_ONLY("a FIFO and /dev/zero");
  const testing::TemporaryFolder folder;
  const std::string fifo = folder.file("putki.saannot");
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = folder.file("laite.saannot");
  // /dev/zero never comes to an end, so reading until the end would never finish. It is reached
  // through a link, which has to be followed before the kind of file is judged.
  std::filesystem::create_symlink("/dev/zero", device);
  const std::string huge = folder.write("suuri.saannot", "3000\tVesi Oy\n");
  // One byte over the limit. The file begins with a valid rule, and the refusal must still be the
  // general one about reading, not one naming a line.
  std::filesystem::resize_file(huge, kLargestImportRulesBytes + 1);
  const std::string directory = folder.file("kansio.saannot");
  std::filesystem::create_directory(directory);
  for (const std::string& path : {fifo, device, huge, directory}) {
    // The refusal is the same for all four paths, and the caption tells them apart.
    const Result<ImportRules> read = readImportRules(path);
    ASSERT_FALSE(read) << path;
    EXPECT_EQ(read.refusal().text, ansi("Tiliöintisääntöjen tiedostoa ei voi lukea.")) << path;
    EXPECT_EQ(read.refusal().caption, path);
  }
}

}  // namespace
}  // namespace tilivakka
