#include "bankimport/import_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ansi.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

using testing::ansi;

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
  rules.learn(rowOf(ansi("Sähkö Oy"), "RF18539007547034"), 4100);
  rules.learn(rowOf("Matti Virtanen", "1232"), 3000);
  rules.learn(rowOf("Matti Virtanen", "1245"), 3010);  // another member fee, another account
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
      {rowOf("Matti Virtanen"), 3010},  // the latest choice for the party alone
      {rowOf("", "", "PALVELUMAKSU"), 4900},
      {rowOf("", "", "palvelumaksu"), 4900},
      {rowOf("Vesi Oy"), 0},
      {rowOf("Kukaan"), 0},
      {rowOf(""), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rules.suggest(c.row), c.account) << c.row.counterparty << " " << c.row.reference;
  }
  EXPECT_EQ(rules.rules().size(), 6u);
}

TEST(ImportRules, TheFileReadsAsItWasWrittenAndSaysHowItReads) {
  ImportRules rules;
  rules.learn(rowOf(ansi("Jäsen Matti Meikäläinen"), "RF18539007547034"), 3000);
  rules.learn(rowOf(ansi("Sähkö Oy")), 4100);
  const std::string text = formatImportRules(rules);
  EXPECT_EQ(text.substr(text.find("\n3000")),
            "\n3000\tJäsen Matti Meikäläinen\n"
            "3000\tJäsen Matti Meikäläinen\tRF18539007547034\n"
            "4100\tSähkö Oy\n");
  EXPECT_TRUE(text.starts_with("# Tilivakan tiliöintisäännöt"));
  const Result<ImportRules> read = parseImportRules(text);
  ASSERT_TRUE(read) << read.refusal().text;
  EXPECT_EQ(read.value().rules(), rules.rules());
  EXPECT_EQ(formatImportRules(read.value()), text);
}

TEST(ImportRules, AHandEditedFileIsTakenLenientlyButAWrongLineIsNamed) {
  const Result<ImportRules> edited =
      parseImportRules("\xEF\xBB\xBF# omat\r\n\r\n3000\tVesi  Oy \r\n4100\tŁódź Sp\t rf 12 \n");
  ASSERT_TRUE(edited) << edited.refusal().text;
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
  EXPECT_EQ(rulesPathFor("/kirjat/kassa-2026.tvk"), "/kirjat/kassa-2026.saannot");
  EXPECT_EQ(rulesPathFor("kassa"), "kassa.saannot");
  const testing::TemporaryFolder folder;
  const std::string path = folder.file("kassa.saannot");
  const Result<ImportRules> none = readImportRules(path);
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
  EXPECT_EQ(bad.refusal().caption, folder.file("huono.saannot"));
}

TEST(ImportRules, AFileThatIsNoRegularOneOrTooLargeIsRefusedAtOnceNamingIt) {
  const testing::TemporaryFolder folder;
  const std::string fifo = folder.file("putki.saannot");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = folder.file("laite.saannot");
  std::filesystem::create_symlink("/dev/zero", device);
  const std::string huge = folder.write("suuri.saannot", "3000\tVesi Oy\n");
  std::filesystem::resize_file(huge, kLargestImportRulesBytes + 1);
  const std::string directory = folder.file("kansio.saannot");
  std::filesystem::create_directory(directory);
  for (const std::string& path : {fifo, device, huge, directory}) {
    const Result<ImportRules> read = readImportRules(path);
    ASSERT_FALSE(read) << path;
    EXPECT_EQ(read.refusal().text, ansi("Tiliöintisääntöjen tiedostoa ei voi lukea.")) << path;
    EXPECT_EQ(read.refusal().caption, path);
  }
}

}  // namespace
}  // namespace tilivakka
