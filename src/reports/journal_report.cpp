#include "reports/journal_report.h"

#include <cstdint>
#include <string>

#include "model/money.h"
#include "model/packed_date.h"
#include "model/windows1252.h"
#include "reports/print_session.h"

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

// Prints one receipt below the baseline y; gives the baseline the next receipt starts from.
float printReceipt(PrintSession& session, const Book& book, const Kirjaus& receipt, float y) {
  y += 4.25f;
  session.textLeft(20, y, std::to_string(receipt.receiptNumber));
  session.textLeft(35, y, formatDate(receipt.date));
  session.textLeft(60, y, receipt.text.view());

  std::int64_t debitTotal = 0;
  std::int64_t creditTotal = 0;
  for (int k = 0; k < kPostingLines; ++k) {
    const PostingLine line = postingLine(receipt, k);
    if (line.empty()) continue;
    // An account missing from the chart keeps its row, with no name.
    const Tili* account = findAccount(book, line.account);
    y += 4.25f;
    session.textLeft(65, y, std::to_string(line.account));
    session.textLeft(80, y, account ? account->name.view() : std::string_view());
    session.textRight(165, y, formatMoney(line.debit));
    session.textRight(195, y, formatMoney(line.credit));
    debitTotal += line.debit;
    creditTotal += line.credit;
  }

  session.drawRule(135, 195, static_cast<double>(y) + 1);
  y = advance(y, 5.05);
  session.textRight(135, y, "Yhteensä:"_w);
  session.textRight(165, y, formatMoney(debitTotal));
  session.textRight(195, y, formatMoney(creditTotal));
  return advance(y, 2.4);
}

}  // namespace

void printJournal(const Book& book, platform::Printing& printing, platform::Window& owner) {
  PrintSession session(printing, owner);
  if (!session.openPrinter()) return;
  if (!session.startDocument("Tilivakka: päiväkirja"_w)) {
    session.reportPrintFailure(kFailure);
    return;
  }
  session.useBodyFont();

  // Tested only before a receipt starts, so a receipt is never split over two pages.
  const double limit = session.pageHeightMm() - 35;
  int page = 0;
  int next = 1;
  while (next <= book.receiptCount()) {
    if (!session.startPage()) {
      session.reportPrintFailure(kFailure);
      return;
    }
    session.useHeadingFont();
    session.printPageHeader(book.info, pageTitle("Päiväkirja"_w, ++page));
    printColumnHeadings(session);
    session.useBodyFont();
    float y = 38;
    while (y < limit && next <= book.receiptCount()) {
      y = printReceipt(session, book, book.receipts[next++], y);
      session.yieldToSystem();
    }
    if (!session.endPage()) {
      session.reportPrintFailure(kFailure);
      return;
    }
  }
  if (!session.endDocument()) session.reportPrintFailure(kFailure);
  session.closePrinter();
}

}  // namespace tilivakka
