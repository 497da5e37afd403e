#include "reports/general_ledger_report.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/account_slots.h"
#include "model/money.h"
#include "model/packed_date.h"
#include "model/windows1252.h"
#include "reports/print_session.h"
#include "reports/report_text.h"

namespace tilivakka {
namespace {

constexpr std::string_view kFailure = "Pääkirjan tulostus epäonnistui."_w;

// The receipts that hold lines of each account, in table order, one entry per receipt: an
// account's block reads only these, so the ledger costs its rows, not accounts x receipts,
// and prints the same pages as a walk over every receipt that still has lines.
struct ReceiptsByAccount {
  std::vector<int> first;     // by slot: where its receipts start; first[slot + 1] ends them
  std::vector<int> receipts;  // receipt slots

  std::span<const int> of(int slot) const {
    return std::span<const int>(receipts).subspan(
        static_cast<std::size_t>(first[static_cast<std::size_t>(slot)]),
        static_cast<std::size_t>(first[static_cast<std::size_t>(slot) + 1] -
                                 first[static_cast<std::size_t>(slot)]));
  }
};

ReceiptsByAccount recount(Book& book) {
  const AccountSlots slots(book);
  const int count = book.accountCount();
  for (int i = 1; i <= count; ++i) book.accounts[i].postingCount = 0;
  std::vector<int> lastListed(static_cast<std::size_t>(count) + 1, 0);
  ReceiptsByAccount index;
  index.first.assign(static_cast<std::size_t>(count) + 2, 0);
  for (int r = 1; r <= book.receiptCount(); ++r) {
    Kirjaus& receipt = book.receipts[r];
    receipt.ledgerLinesLeft = 0;
    for (int k = 0; k < kPostingLines; ++k) {
      const int slot = slots.find(receipt.account[k]);
      if (slot == 0) continue;
      ++book.accounts[slot].postingCount;
      ++receipt.ledgerLinesLeft;
      if (lastListed[static_cast<std::size_t>(slot)] != r) {
        lastListed[static_cast<std::size_t>(slot)] = r;
        ++index.first[static_cast<std::size_t>(slot) + 1];
      }
    }
  }
  for (std::size_t s = 1; s < index.first.size(); ++s) index.first[s] += index.first[s - 1];
  index.receipts.resize(static_cast<std::size_t>(index.first.back()));
  std::vector<int> next(index.first.begin(), index.first.end() - 1);
  std::fill(lastListed.begin(), lastListed.end(), 0);
  for (int r = 1; r <= book.receiptCount(); ++r) {
    for (int k = 0; k < kPostingLines; ++k) {
      const int slot = slots.find(book.receipts[r].account[k]);
      if (slot == 0 || lastListed[static_cast<std::size_t>(slot)] == r) continue;
      lastListed[static_cast<std::size_t>(slot)] = r;
      index.receipts[static_cast<std::size_t>(next[static_cast<std::size_t>(slot)]++)] = r;
    }
  }
  return index;
}

void printLedgerPage(PrintSession& session, const BookInfo& info, int page) {
  // An unchecked page: when the device refuses it, its rows still follow without a header.
  if (!session.startPage()) return;
  session.useHeadingFont();
  session.printPageHeader(info, pageTitle("Pääkirja"_w, page));
  session.textLeft(20, 29, "Tili:");
  session.textLeft(35, 29, "Tilin nimi:");
  session.textLeft(35, 35, "Tosite:");
  session.textLeft(50, 35, "Päiväys:"_w);
  session.textLeft(75, 35, "Selitys:");
  session.textRight(165, 35, "DEBET");
  session.textRight(195, 35, "KREDIT");
}

void printAmounts(PrintSession& session, float y, std::string_view label, std::int64_t debit,
                  std::int64_t credit) {
  session.textRight(135, y, label);
  session.textRight(165, y, formatMoney(debit));
  session.textRight(195, y, formatMoney(credit));
}

// The run's page state: which page, whether one is open, and the baseline of the last row.
struct Pages {
  PrintSession& session;
  const BookInfo& info;
  int page = 0;
  bool open = false;
  float y = 0;

  // A page break nothing checks: the next row follows on the new page whatever the device said.
  void next() {
    if (open) session.endPage();
    printLedgerPage(session, info, ++page);
    open = true;
    y = 38;
  }
};

void printPostingRow(PrintSession& session, float y, const Kirjaus& receipt,
                     const PostingLine& line) {
  session.textLeft(37, y, std::to_string(receipt.receiptNumber));
  session.textLeft(50, y, formatDate(receipt.date));
  session.textLeft(75, y, receipt.text.view());
  session.textRight(165, y, formatMoney(line.debit));
  session.textRight(195, y, formatMoney(line.credit));
}

// Prints one account's block below pages.y; false when the checked end of its page failed.
bool printBlock(Pages& pages, Book& book, const Tili& account, std::span<const int> receipts) {
  PrintSession& session = pages.session;
  const double height = session.pageHeightMm();
  const int postings = account.postingCount;

  // Past H - 45.5 the block starts here only when its rows, with three to spare, end above
  // H - 20; higher up it starts whatever its length and breaks inside.
  const double y = pages.y;
  if (y < 30 || y > height - 35 || (y > height - 45.5 && y + (postings + 3) * 4.25 > height - 20)) {
    pages.next();
  }
  session.useBodyFont();

  pages.y += 4.25f;
  session.textLeft(20, pages.y, accountNumberText(account.number));
  session.textLeft(35, pages.y, account.name.view());
  printAmounts(session, pages.y, "Alkusaldo:", account.openingDebit, account.openingCredit);

  std::int64_t debit = account.openingDebit;
  std::int64_t credit = account.openingCredit;
  int printed = 0;
  for (const int r : receipts) {
    if (printed >= postings) break;
    Kirjaus& receipt = book.receipts[r];
    for (int k = 0; k < kPostingLines; ++k) {
      if (receipt.account[k] != account.number) continue;
      const PostingLine line = postingLine(receipt, k);
      pages.y += 4.25f;
      printPostingRow(session, pages.y, receipt, line);
      debit += line.debit;
      credit += line.credit;
      ++printed;
      --receipt.ledgerLinesLeft;
    }
    if (pages.y > height - 30 && printed < postings) {
      pages.next();
      session.useBodyFont();
    }
    session.yieldToSystem();
  }

  session.drawRule(135, 195, static_cast<double>(pages.y) + 1);
  pages.y += 5.25f;
  printAmounts(session, pages.y, "Yhteensä:"_w, debit, credit);
  session.drawRule(135, 195, static_cast<double>(pages.y) + 1);
  pages.y += 5.25f;
  // The balance stands on its own side; an even account closes as zero under KREDIT.
  session.textRight(135, pages.y, "Loppusaldo:");
  if (debit > credit) {
    session.textRight(165, pages.y, formatMoney(debit - credit));
  } else {
    session.textRight(195, pages.y, formatMoney(credit - debit));
  }

  if (pages.y > height - 45) {
    if (!session.endPage()) return false;
    pages.open = false;
    pages.y = 0;  // the next account starts a new page
  } else {
    pages.y += 4.25f;
  }
  return true;
}

}  // namespace

void printGeneralLedger(Book& book, platform::Printing& printing, platform::Window& owner) {
  PrintSession session(printing, owner);
  if (!session.openPrinter()) return;
  const ReceiptsByAccount receipts = recount(book);
  if (!session.startDocument("Tilivakka: pääkirja"_w)) {
    session.reportPrintFailure(kFailure);
    return;
  }
  session.useBodyFont();

  Pages pages{session, book.info};
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    if (account.hasType(AccountType::Sum) || account.hasType(AccountType::Result)) continue;
    if (!printBlock(pages, book, account, receipts.of(i))) {
      session.reportPrintFailure(kFailure);
      return;
    }
  }
  if (pages.open && !session.endPage()) {
    session.reportPrintFailure(kFailure);
    return;
  }
  if (!session.endDocument()) session.reportPrintFailure(kFailure);
  session.closePrinter();
}

}  // namespace tilivakka
