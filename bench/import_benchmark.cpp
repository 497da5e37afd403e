// A statement of 10 000 transactions into the largest book, as "Tuo tiliote..." and --import
// do the work: the file parsed, the rules matched (the book's receipts among the earlier
// choices), the receipts typed by hand and the period looked up and the list's rows built; and
// the receipts added from them. Target: well under a second for the list.
// tilivakka_import_benchmark [benchmark flags]

#include <benchmark/benchmark.h>

#include "bankimport/camt_statement.h"
#include "bankimport/csv_statement.h"
#include "bankimport/import_list.h"
#include "bankimport/statement_import.h"
#include "support/book_generator.h"

namespace tilivakka {
namespace {

constexpr int kTransactions = 10000;
constexpr int kParties = 400;  // a treasurer's year meets a few hundred payers and payees

std::string partyName(int k) {
  return "Maksaja " + std::to_string(k % kParties) + (k % 7 == 0 ? " Åström Oy" : " ry");
}

std::string camtStatement() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt>"
      "<Stmt><Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>\n";
  for (int k = 0; k < kTransactions; ++k) {
    const bool credit = k % 3 != 0;
    const std::string party = "<" + std::string(credit ? "Dbtr" : "Cdtr") + "><Pty><Nm>" +
                              partyName(k) + "</Nm></Pty></" + (credit ? "Dbtr" : "Cdtr") + ">";
    xml += "<Ntry><Amt Ccy=\"EUR\">" + std::to_string(10 + k % 900) + "." +
           std::to_string(10 + k % 90) + "</Amt><CdtDbtInd>" + (credit ? "CRDT" : "DBIT") +
           "</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>2026-" + (k % 12 < 9 ? "0" : "") +
           std::to_string(k % 12 + 1) + "-1" + std::to_string(k % 9) +
           "</Dt></BookgDt>\n<NtryDtls><TxDtls><RltdPties>" + party +
           "</RltdPties><RmtInf><Ustrd>Lasku " + std::to_string(k) +
           " tarvikkeet ja palvelut</Ustrd><Strd><CdtrRefInf><Ref>RF18" + std::to_string(k) +
           "</Ref></CdtrRefInf></Strd></RmtInf></TxDtls></NtryDtls></Ntry>\n";
  }
  return xml + "</Stmt></BkToCstmrStmt></Document>\n";
}

std::string csvStatement() {
  std::string csv = "Kirjauspäivä;Määrä;Saaja/Maksaja;Viesti;Viite\n";
  for (int k = 0; k < kTransactions; ++k) {
    csv += std::to_string(1 + k % 28) + "." + std::to_string(1 + k % 12) + ".2026;" +
           (k % 3 == 0 ? "-" : "") + std::to_string(1 + k % 1900) + " " +
           std::to_string(100 + k % 900) + "," + std::to_string(10 + k % 90) + ";" + partyName(k) +
           ";Lasku " + std::to_string(k) + ";RF18" + std::to_string(k) + "\n";
  }
  return csv;
}

// A book of the largest kind, its first asset account as the bank, and rules for most of the
// parties: in max all to its first expense account, in wide (32767 accounts) each party to an
// account of its own, spread over the accounts a receipt can take (1000 to 9999).
struct Setting {
  Book book;
  std::int16_t bank = 0;
  std::int16_t counter = 0;
  ImportRules rules;
};

Setting makeSetting(bool wide) {
  Setting s;
  s.book = testing::generateBook(
      testing::BookGeneratorSettings{.seed = 1,
                                     .accounts = wide ? kMaxRecords : 300,
                                     .sumAccounts = wide ? 1000 : 10,
                                     .receipts = kMaxRecords - kTransactions,
                                     .numbering = wide ? testing::AccountNumbering::Consecutive
                                                       : testing::AccountNumbering::Typical,
                                     .year = 2026});
  std::vector<std::int16_t> counters;  // the accounts the rules may give
  for (const Tili& account : s.book.accounts.all()) {
    // A receipt's lines take the numbers the receipt dialog takes.
    if (account.number < 1000 || account.number > 9999) continue;
    if (s.bank == 0 && account.hasType(AccountType::Asset)) {
      s.bank = account.number;
    } else if (wide ? !account.hasType(AccountType::Sum) && !account.hasType(AccountType::Result)
                    : account.hasType(AccountType::Expense)) {
      counters.push_back(account.number);
    }
  }
  s.counter = counters.front();
  for (int k = 0; k < kParties * 9 / 10; ++k) {
    BankTransaction row;
    row.counterparty = partyName(k);
    const std::size_t spread = counters.size() * static_cast<std::size_t>(k) / kParties;
    s.rules.learn(row, wide ? counters[spread] : s.counter);
  }
  return s;
}

const Setting& setting(bool wide = false) {
  static const Setting max = makeSetting(false);
  if (!wide) return max;
  static const Setting widest = makeSetting(true);
  return widest;
}

void importList(benchmark::State& state, const std::string& bytes, bool wide = false) {
  const Setting& s = setting(wide);
  const CsvFormat format{{.date = 1, .amount = 2, .party = 3, .message = 4, .reference = 5}};
  for (auto _ : state) {
    Result<Statement> statement =
        looksLikeXml(bytes) ? readCamtStatement(bytes) : readCsvStatement(bytes, format);
    if (!statement || statement.value().rows.size() != kTransactions) {
      state.SkipWithError("the statement was not read whole");
      break;
    }
    // The list as the window opens it: its rows, the line under it and the rows in sight.
    const ImportList list(s.book, std::move(statement.value()), s.rules, s.bank);
    std::string shown = list.summary();
    for (int row = 0; row < 40; ++row) {
      for (int column = 0; column < kImportColumnCount; ++column) {
        shown += list.cell(row, static_cast<ImportColumn>(column));
      }
    }
    benchmark::DoNotOptimize(shown.data());
  }
}

void camtList(benchmark::State& state) {
  static const std::string bytes = camtStatement();
  importList(state, bytes);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The same statement into the widest chart: what the rules suggest is looked up among 32767
// accounts.
void camtListWide(benchmark::State& state) {
  static const std::string bytes = camtStatement();
  importList(state, bytes, true);
}

void csvList(benchmark::State& state) {
  static const std::string bytes = csvStatement();
  importList(state, bytes);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void addTheReceipts(benchmark::State& state, bool wide) {
  const Setting& s = setting(wide);
  static const std::string bytes = camtStatement();
  std::vector<ImportRow> rows =
      importRows(s.book, readCamtStatement(bytes).value(), s.bank, s.rules, s.counter);
  for (auto _ : state) {
    state.PauseTiming();
    Book book = s.book;
    state.ResumeTiming();
    const Result<int> added = addReceipts(book, s.bank, rows);
    if (!added) state.SkipWithError(added.refusal().text.c_str());
    benchmark::DoNotOptimize(book.receipts.all().data());
  }
}

BENCHMARK(camtList)->Unit(benchmark::kMillisecond);
BENCHMARK(camtListWide)->Unit(benchmark::kMillisecond);
BENCHMARK(csvList)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(addTheReceipts, max, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(addTheReceipts, wide, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilivakka

BENCHMARK_MAIN();
