#include "reports/journal_report.h"

#include <string>

#include "model/account_slots.h"
#include "model/money.h"
#include "model/packed_date.h"
#include "model/windows1252.h"
#include "reports/page_runner.h"

namespace tilivakka {
namespace {

constexpr std::string_view kFailure = "Päiväkirjan tulostus epäonnistui."_w;

void printColumnHeadings(PrintSession& session) {
  session.textLeft(20, 29, "Tosite:");
  session.textLeft(35, 29, "Päiväys:"_w);
  session.textLeft(60, 29, "Selitys:");
  session.textLeft(65, 35, "Tili:");
  session.textLeft(80, 35, "Tilin nimi:");
  session.textRight(165, 35, "DEBET");
  session.textRight(195, 35, "KREDIT");
}

// 5.05 and 2.4 have no exact binary form, so where the rows of a long page land depends on how
// they are added: in double to the 32-bit position, rounded back to it.
float advance(float y, double step) {
  return static_cast<float>(static_cast<double>(y) + step);
}

// Prints one entry below the baseline y; gives the baseline the next entry starts from.
float printEntry(PrintSession& session, const JournalEntry& entry, float y) {
  y += 4.25f;
  session.textLeft(20, y, std::to_string(entry.receiptNumber));
  session.textLeft(35, y, formatDate(entry.date));
  session.textLeft(60, y, entry.text);

  for (const JournalLine& line : entry.lines) {
    y += 4.25f;
    session.textLeft(65, y, std::to_string(line.account));
    const std::string debit = formatMoney(line.debit);
    session.textLeftBefore(80, y, line.accountName, 165, debit);
    session.textRight(165, y, debit);
    session.textRight(195, y, formatMoney(line.credit));
  }

  session.drawRule(135, 195, static_cast<double>(y) + 1);
  y = advance(y, 5.05);
  session.textRight(135, y, "Yhteensä:"_w);
  session.textRight(165, y, formatMoney(entry.debitTotal));
  session.textRight(195, y, formatMoney(entry.creditTotal));
  return advance(y, 2.4);
}

// The entry of the receipt in table slot r, made into entry (whose room is reused).
void makeJournalEntry(const Book& book, const AccountSlots& slots, int r, JournalEntry& entry) {
  const Kirjaus& receipt = book.receipts[r];
  entry.receiptNumber = receipt.receiptNumber;
  entry.date = receipt.date;
  entry.text = receipt.text.str();
  entry.lines.clear();
  entry.debitTotal = 0;
  entry.creditTotal = 0;
  for (int k = 0; k < kPostingLines; ++k) {
    const PostingLine line = postingLine(receipt, k);
    if (line.empty()) continue;
    // An account missing from the chart keeps its row, with no name.
    const int slot = slots.find(line.account);
    entry.lines.push_back({line.account, slot != 0 ? book.accounts[slot].name.str() : std::string(),
                           line.debit, line.credit});
    entry.debitTotal += line.debit;
    entry.creditTotal += line.credit;
  }
}

}  // namespace

std::vector<JournalEntry> journalEntries(const Book& book) {
  const AccountSlots slots(book);
  std::vector<JournalEntry> entries(static_cast<std::size_t>(book.receiptCount()));
  for (int r = 1; r <= book.receiptCount(); ++r) {
    makeJournalEntry(book, slots, r, entries[static_cast<std::size_t>(r - 1)]);
  }
  return entries;
}

Result<void> printJournal(const Book& book, platform::Printing& printing, platform::Window& owner) {
  const AccountSlots slots(book);
  // Each entry is made as it is placed, so that the journal's memory does not grow with it.
  JournalEntry entry;
  return runPrintJob(
      printing, owner, "Tilivakka: päiväkirja"_w, kFailure, [&](PrintSession& session) {
        // Tested only before an entry starts, so an entry is never split over two pages.
        return placeListPages(session, book.info, "Päiväkirja"_w, printColumnHeadings,
                              book.receiptCount(), session.pageHeightMm() - 35,
                              [&](PrintSession& s, int item, float y) {
                                makeJournalEntry(book, slots, item + 1, entry);
                                return printEntry(s, entry, y);
                              });
      });
}

}  // namespace tilivakka
