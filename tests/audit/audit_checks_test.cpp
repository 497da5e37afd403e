/*
 * Plants faults in a small book and checks which findings auditBook gives, with their order and
 * wording. Audited holds a book without faults, last year's book, bank statements, a change log
 * and document records that all agree with one another; a test changes some of them, calls ready()
 * to fill the inputs, and compares the findings as text. The tests of numbering and round sums
 * build a bare book instead and look at one check alone. Amounts are in cents, and receipts are
 * counted from 1.
 */
#include "audit/audit_checks.h"

#include <gtest/gtest.h>

#include <ctime>

#include "calc/balance_calculation.h"
#include "model/windows1252.h"
#include "support/book_builder.h"

namespace tilivakka {
namespace {

using testing::addAccount;
using testing::addReceipt;

// Noon on the given day in the local time zone. The struct counts months from 0 and years from
// 1900, so 10.1.2026 becomes month 0 of year 126, and -1 leaves it to mktime to find out whether
// summer time applies.
std::int64_t localTime(int day, int month, int year) {
  std::tm local{};
  local.tm_mday = day;
  local.tm_mon = month - 1;
  local.tm_year = year - 1900;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local));
}

// 2025 closed with 50,00 in cash and 1000,00 in the bank.
Book previousYear() {
  Book book;
  book.info.periodStart = "1.1.2025";
  book.info.periodEnd = "31.12.2025";
  addAccount(book, 1900, AccountType::Asset, "Kassa", 5000);
  addAccount(book, 1910, AccountType::Asset, "Pankkitili", 100000);
  addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 105000);
  addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  // The closing balances that next year's openings are compared with come from this calculation,
  // so it must follow the last account.
  EXPECT_TRUE(calculateBalances(book).ok());
  return book;
}

// A book an auditor finds nothing in, with its companion's values and every document there.
struct Audited {
  // The parts agree only as a whole, so an amount changed in one place usually needs its
  // counterpart changed too, or a further finding appears.
  Book book;
  Book previous = previousYear();
  CompanionContents companion;
  DocumentRecords documents;
  AuditInputs inputs;

  Audited() {
    book.info.associationName = "Kerho ry";
    book.info.periodStart = "1.1.2026";
    book.info.periodEnd = "31.12.2026";
    addAccount(book, 1900, AccountType::Asset, "Kassa", 5000);
    addAccount(book, 1910, AccountType::Asset, "Pankkitili", 100000);
    addAccount(book, 2000, AccountType::Capital, "Oma pääoma", 0, 105000);
    addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
    addAccount(book, 3000, AccountType::Income, "Tuotot");
    addAccount(book, 4000, AccountType::Expense, "Kulut");
    addAccount(book, 9000, AccountType::Sum, "Tulos yhteensä", 0, 0, 3000, 4999);
    addReceipt(book, {{1910, 12000}, {3000, 0, 12000}}, "Jäsenmaksut", packDate(10, 1, 2026));
    // Leaves 20,00 of the opening 50,00 in cash, so the account stays above zero before the
    // withdrawal on the 25th.
    addReceipt(book, {{4000, 3000}, {1900, 0, 3000}}, "Kahvit", packDate(20, 1, 2026));
    addReceipt(book, {{1900, 5000}, {1910, 0, 5000}}, "Käteisnosto", packDate(25, 1, 2026));
    addReceipt(book, {{4000, 10000}, {1910, 0, 10000}}, "Vuokra", packDate(1, 3, 2026));
    // The bank account starts at 1000,00, gets 120,00 and gives 50,00 in January, which makes
    // 1070,00. February has no postings, and the rent is dated 1 March, after both statements.
    companion.statements = {
        {1, "tammikuu.xml", "", 1910, "1.1.2026", "31.1.2026", 100000, 107000, 0, "", {}},
        {2, "helmikuu.xml", "", 1910, "1.2.2026", "28.2.2026", 107000, 107000, 0, "", {}},
    };
    companion.log.push_back({1, localTime(10, 1, 2026), "rahastonhoitaja", ChangeKind::ReceiptAdded,
                             "Kuitti 1", 1, "", ""});
  }

  // Every receipt its own document, all of them there as attached.
  const AuditInputs& ready(const std::map<int, DocumentFileState>& states = {},
                           std::vector<int> withoutDocument = {}) {
    // Built anew from the receipts the book has now, so ready() is called after the last receipt
    // is added. The inputs point at the members of this object, which must stay where it is for as
    // long as they are used.
    documents = {};
    inputs.identities.clear();
    for (int slot = 1; slot <= book.receiptCount(); ++slot) {
      inputs.identities.push_back(slot);
      // Such a receipt keeps its identity but gets neither a document nor a link.
      if (std::find(withoutDocument.begin(), withoutDocument.end(), slot) !=
          withoutDocument.end()) {
        continue;
      }
      // A made-up checksum, one letter repeated 64 times: slot 1 gives b, slot 2 gives c. They
      // must differ, since the file states are looked up by checksum.
      const std::string sha(64, static_cast<char>('a' + slot));
      documents.documents.push_back(
          {slot, sha, "tosite" + std::to_string(slot) + ".pdf", "application/pdf", 10, 0});
      documents.links.push_back({slot, slot});
      // A slot not named in states gets no entry, which the audit takes as a document in order.
      if (const auto state = states.find(slot); state != states.end()) {
        inputs.documentFiles[sha] = state->second;
      }
    }
    inputs.book = &book;
    inputs.previous = &previous;
    inputs.companion = &companion;
    inputs.documents = &documents;
    // Noon plus twelve hours less one second: 23:59:59 on 31 December, so a change logged at any
    // time that day is not yet after the limit.
    inputs.changesAfter = localTime(31, 12, 2026) + 12 * 3600 - 1;
    return inputs;
  }
};

// Each finding as "check | where", UTF-8.
std::vector<std::string> places(const std::vector<AuditFinding>& findings) {
  std::vector<std::string> out;
  for (const AuditFinding& f : findings) {
    out.push_back(windows1252ToUtf8(auditCheckName(f.check)) + " | " + windows1252ToUtf8(f.where));
    // Checked here so that each test that lists places also notices a finding without a text.
    EXPECT_FALSE(f.text.empty()) << out.back();
  }
  return out;
}

TEST(AuditChecks, ACleanBookHasNoFinding) {
  Audited clean;
  EXPECT_EQ(places(auditBook(clean.ready())), std::vector<std::string>{});
}

TEST(AuditChecks, EveryPlantedFindingIsFoundAndNothingElse) {
  Audited planted;
  Book& book = planted.book;
  // An opening 0,01 off last year's closing, on both sides so that the book still balances.
  findAccount(book, 1900)->openingDebit += 1;
  findAccount(book, 2000)->openingCredit += 1;
  // The coffee takes the cash below zero until the withdrawal.
  book.receipts[2].debit[0] = 8000;
  // Both sides change, so the receipt still balances. Cash goes from 50,01 to -29,99 on the 20th
  // and is back at 20,01 after the withdrawal on the 25th.
  book.receipts[2].credit[1] = 8000;
  // The rent's credit is a cent short, as only a file can make it.
  book.receipts[4].credit[1] = 9999;
  // Receipt 5 repeats the date, accounts and amounts of receipt 4, including the missing cent, so
  // it is found twice: as unbalanced and as a possible duplicate.
  addReceipt(book, {{4000, 10000}, {1910, 0, 9999}}, "Vuokra", packDate(1, 3, 2026));
  // An even 1000,00 for the round sums; it is also slot 6, which ready() leaves without a document
  // below.
  addReceipt(book, {{1910, 100000}, {3000, 0, 100000}}, "Avustus", packDate(15, 3, 2026));
  addReceipt(book, {{4000, 2500}, {9000, 0, 2500}}, "Summatili", packDate(20, 3, 2026));
  // Planted for two checks: the date is after the period, and number 10 follows 7, so 8 and 9 are
  // missing.
  addReceipt(book, {{4000, 1000}, {1910, 0, 1000}}, "Myöhässä", packDate(5, 1, 2027))
      .receiptNumber = 10;
  // January closed at 1070,00 and February now opens at 1075,00. February's closing balance still
  // agrees with the book, so the statement gives one finding.
  planted.companion.statements[1].openingBalance = 107500;
  planted.companion.log.push_back({2, localTime(15, 2, 2027), "rahastonhoitaja",
                                   ChangeKind::ReceiptChanged, "Kuitti 3", 3, "a", "b"});

  // The numbers are slots: the document of receipt 1 is missing, that of receipt 3 has changed,
  // and receipt 6 has none.
  const AuditInputs& inputs =
      planted.ready({{1, DocumentFileState::Missing}, {3, DocumentFileState::Changed}}, {6});
  // The whole list is compared, so an extra finding fails the test as surely as a lost one. The
  // findings come grouped by check, not by receipt.
  EXPECT_EQ(places(auditBook(inputs)),
            (std::vector<std::string>{
                "Alkusaldot | Tili 1900 Kassa",
                "Alkusaldot | Tili 2000 Oma pääoma",
                "Kuitin tasapaino | Kuitti 4 01.03.2026 Vuokra",
                "Kuitin tasapaino | Kuitti 5 01.03.2026 Vuokra",
                "Kuitin tilit | Kuitti 7 20.03.2026 Summatili",
                "Kuittien numerointi | Kuitti 10 05.01.2027 Myöhässä",
                "Tilikausi | Kuitti 10 05.01.2027 Myöhässä",
                "Pankkitili ja tiliotteet | Tiliote helmikuu.xml (tili 1910)",
                "Omaisuustili alle nollan | Tili 1900 Kassa",
                "Kuitti ilman tositetta | Kuitti 6 15.03.2026 Avustus",
                "Tosite puuttuu | Kuitti 1 10.01.2026 Jäsenmaksut",
                "Tosite muuttunut | Kuitti 3 25.01.2026 Käteisnosto",
                "Muutokset jälkeen | Kuitti 3",
                "Tasasummat | Kuitti 6 15.03.2026 Avustus",
                "Mahdolliset kaksoiskirjaukset | Kuitti 5 01.03.2026 Vuokra",
            }));
}

TEST(AuditChecks, TheFindingsSayWhatIsWrong) {
  Audited planted;
  findAccount(planted.book, 1900)->openingDebit += 1;
  findAccount(planted.book, 2000)->openingCredit += 1;
  planted.book.receipts[2].debit[0] = 8000;
  planted.book.receipts[2].credit[1] = 8000;
  // One wrong figure gives two findings: the book has 1070,00 on 31 January against 1071,00, and
  // the February statement opens at 1070,00 after it.
  planted.companion.statements[0].closingBalance = 107100;
  std::vector<std::string> texts;
  for (const AuditFinding& f : auditBook(planted.ready())) {
    texts.push_back(windows1252ToUtf8(f.text));
  }
  // Balances are debit less credit, which is why the capital account is shown as negative.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "alkusaldo 50,01 ei ole edellisen tilikauden loppusaldo 50,00.",
                       "alkusaldo -1050,01 ei ole edellisen tilikauden loppusaldo -1050,00.",
                       "Kirjanpidon saldo 1070,00 31.1.2026 ei ole tiliotteen loppusaldo 1071,00.",
                       "Alkusaldo 1070,00 ei ole edellisen tiliotteen loppusaldo 1071,00.",
                       "Saldo on alle nollan 20.01.2026: -29,99.",
                   }));
}

TEST(AuditChecks, Numbering) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::int16_t, PackedDate>> receipts;  // number and date
    std::vector<std::string> expected;
  };
  const PackedDate jan5 = packDate(5, 1, 2026);
  const PackedDate jan10 = packDate(10, 1, 2026);
  // Numbers are expected to run from 1 without gaps. With 1, 2, 2, 4 the second 2 is a repeat and
  // 3 is missing; a lone 3 lacks 1 and 2, reported as one range. A later number with an earlier
  // date is a finding of its own.
  const std::vector<Case> cases = {
      {"continuous", {{1, jan5}, {2, jan10}}, {}},
      {"twice and a gap",
       {{1, jan5}, {2, jan5}, {2, jan5}, {4, jan10}},
       {"Kuitti 2 05.01.2026: Numero 2 on käytetty useammin kuin kerran.",
        "Kuitti 4 10.01.2026: Numero 3 puuttuu."}},
      {"not from one", {{3, jan5}}, {"Kuitti 3 05.01.2026: Numerot 1-2 puuttuvat."}},
      {"out of date order",
       {{1, jan10}, {2, jan5}},
       {"Kuitti 2 05.01.2026: Päivämäärä on aikaisempi kuin kuitin 1."}},
  };
  for (const Case& c : cases) {
    Book book;
    book.info.periodStart = "1.1.2026";
    book.info.periodEnd = "31.12.2026";
    addAccount(book, 1900, AccountType::Asset, "Kassa", 100000);
    addAccount(book, 3000, AccountType::Income, "Tuotot");
    for (const auto& [number, date] : c.receipts) {
      // The number is set after the receipt is added, so a case can repeat or skip numbers at
      // will.
      addReceipt(book, {{1900, 100}, {3000, 0, 100}}, "", date).receiptNumber = number;
    }
    AuditInputs inputs;
    inputs.book = &book;
    std::vector<std::string> found;
    for (const AuditFinding& f : auditBook(inputs)) {
      // The bare book is not meant to pass the other checks, so their findings are left out.
      if (f.check == AuditCheck::Numbering) {
        found.push_back(windows1252ToUtf8(f.where + ": " + f.text));
      }
    }
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

TEST(AuditChecks, ALineOnAnAccountNoReceiptMayUse) {
  Audited book;
  // One receipt for each kind of account a line may not use: 9000 is a sum account, 2900 is the
  // result account, and 5555 is not in the chart of accounts at all.
  addReceipt(book.book, {{4000, 100}, {9000, 0, 100}}, "", packDate(2, 3, 2026));
  addReceipt(book.book, {{4000, 100}, {2900, 0, 100}}, "", packDate(3, 3, 2026));
  addReceipt(book.book, {{4000, 100}, {5555, 0, 100}}, "", packDate(4, 3, 2026));
  std::vector<std::string> texts;
  for (const AuditFinding& f : auditBook(book.ready())) {
    if (f.check == AuditCheck::LineAccount) texts.push_back(windows1252ToUtf8(f.text));
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Rivi on summatilillä 9000.", "Rivi on tulostilillä 2900.",
                                      "Rivin tiliä 5555 ei ole tilikartassa."}));
}

TEST(AuditChecks, PeriodTextsThatAreNoDatesAreTheFinding) {
  Audited book;
  book.book.info.periodEnd = "joulukuu";
  const std::vector<AuditFinding> findings = auditBook(book.ready());
  // Without a readable period no receipt can be placed inside or outside it, so there is one
  // finding for the period itself and none for each receipt. It is an assertion because
  // findings[0] is read next.
  ASSERT_EQ(places(findings), std::vector<std::string>{"Tilikausi | Yleistiedot"});
  EXPECT_EQ(windows1252ToUtf8(findings[0].text),
            "Tilikauden alku \"1.1.2026\" tai loppu \"joulukuu\" ei ole päivämäärä.");
}

TEST(AuditChecks, RoundSumsFromTheLimitUp) {
  struct Case {
    Money amount;
    std::int64_t limit;
    bool found;
  };
  // The limit itself counts: 500,00 is found at a limit of 500,00, while 400,00 is below it and
  // 500,01 is not round. 1200,00 is found too, so a sum need not be a multiple of the limit, and
  // 200,00 is found once the limit is 100,00.
  for (const Case& c : std::vector<Case>{{50000, 50000, true},
                                         {40000, 50000, false},
                                         {50001, 50000, false},
                                         {120000, 50000, true},
                                         {20000, 10000, true}}) {
    Book book;
    addAccount(book, 1900, AccountType::Asset, "Kassa");
    addAccount(book, 3000, AccountType::Income, "Tuotot");
    addReceipt(book, {{1900, c.amount}, {3000, 0, c.amount}}, "", packDate(1, 2, 2026));
    AuditInputs inputs;
    inputs.book = &book;
    inputs.roundLimit = c.limit;
    bool found = false;
    // The loop goes on to the end and remembers whether any finding was a round sum, since others
    // may come before or after it.
    for (const AuditFinding& f : auditBook(inputs)) found |= f.check == AuditCheck::RoundSum;
    EXPECT_EQ(found, c.found) << c.amount << " limit " << c.limit;
  }
}

}  // namespace
}  // namespace tilivakka
