#include "reports/general_ledger_report.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/account_slots.h"
#include "model/money.h"
#include "model/packed_date.h"
#include "model/windows1252.h"
#include "reports/page_runner.h"
#include "reports/report_text.h"

namespace tilivakka {
namespace {

constexpr std::string_view kFailure = "Pääkirjan tulostus epäonnistui."_w;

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

void printPostingRow(PrintSession& session, float y, const LedgerPosting& posting) {
  session.textLeft(37, y, std::to_string(posting.receiptNumber));
  session.textLeft(50, y, formatDate(posting.date));
  const std::string debit = formatMoney(posting.debit);
  session.textLeftBefore(75, y, posting.text, 165, debit);
  session.textRight(165, y, debit);
  session.textRight(195, y, formatMoney(posting.credit));
}

// Prints one block below pages.y; false when the checked end of its page failed.
bool printBlock(Pages& pages, const LedgerBlock& block) {
  PrintSession& session = pages.session;
  const double height = session.pageHeightMm();
  const int postings = static_cast<int>(block.postings.size());

  // Past H - 45.5 the block starts here only when its rows, with three to spare, end above
  // H - 20; higher up it starts whatever its length and breaks inside.
  const double y = pages.y;
  if (y < 30 || y > height - 35 || (y > height - 45.5 && y + (postings + 3) * 4.25 > height - 20)) {
    pages.next();
  }
  session.useBodyFont();

  pages.y += 4.25f;
  session.textLeft(20, pages.y, accountNumberText(block.number));
  session.textLeftBefore(35, pages.y, block.name, 135, "Alkusaldo:");
  printAmounts(session, pages.y, "Alkusaldo:", block.openingDebit, block.openingCredit);

  // A page may break only after the last line of a receipt, so a receipt's lines of one account
  // stay together.
  int printed = 0;
  while (printed < postings) {
    const int receipt = block.postings[static_cast<std::size_t>(printed)].receipt;
    while (printed < postings &&
           block.postings[static_cast<std::size_t>(printed)].receipt == receipt) {
      pages.y += 4.25f;
      printPostingRow(session, pages.y, block.postings[static_cast<std::size_t>(printed++)]);
    }
    if (pages.y > height - 30 && printed < postings) {
      pages.next();
      session.useBodyFont();
    }
    session.yieldToSystem();
  }

  session.drawRule(135, 195, static_cast<double>(pages.y) + 1);
  pages.y += 5.25f;
  printAmounts(session, pages.y, "Yhteensä:"_w, block.debitTotal, block.creditTotal);
  session.drawRule(135, 195, static_cast<double>(pages.y) + 1);
  pages.y += 5.25f;
  session.textRight(135, pages.y, "Loppusaldo:");
  if (block.closesOnDebit()) {
    session.textRight(165, pages.y, formatMoney(block.closingDebit));
  } else {
    session.textRight(195, pages.y, formatMoney(block.closingCredit));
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

LedgerIndex::LedgerIndex(const Book& book) {
  const AccountSlots slots(book);
  const std::size_t count = static_cast<std::size_t>(book.accountCount());
  postingCounts_.assign(count + 1, 0);
  first_.assign(count + 2, 0);
  std::vector<int> lastListed(count + 1, 0);
  for (int r = 1; r <= book.receiptCount(); ++r) {
    for (int k = 0; k < kPostingLines; ++k) {
      const auto slot = static_cast<std::size_t>(slots.find(book.receipts[r].account[k]));
      if (slot == 0) continue;
      ++postingCounts_[slot];
      if (lastListed[slot] != r) {
        lastListed[slot] = r;
        ++first_[slot + 1];
      }
    }
  }
  for (std::size_t s = 1; s < first_.size(); ++s) first_[s] += first_[s - 1];
  receipts_.resize(static_cast<std::size_t>(first_.back()));
  std::vector<int> next(first_.begin(), first_.end() - 1);
  std::fill(lastListed.begin(), lastListed.end(), 0);
  for (int r = 1; r <= book.receiptCount(); ++r) {
    for (int k = 0; k < kPostingLines; ++k) {
      const auto slot = static_cast<std::size_t>(slots.find(book.receipts[r].account[k]));
      if (slot == 0 || lastListed[slot] == r) continue;
      lastListed[slot] = r;
      receipts_[static_cast<std::size_t>(next[slot]++)] = r;
    }
  }
}

std::span<const int> LedgerIndex::receiptsOf(int slot) const {
  const auto s = static_cast<std::size_t>(slot);
  return std::span<const int>(receipts_).subspan(
      static_cast<std::size_t>(first_[s]), static_cast<std::size_t>(first_[s + 1] - first_[s]));
}

LedgerBlock ledgerBlock(const Book& book, const LedgerIndex& index, int slot) {
  const Tili& account = book.accounts[slot];
  LedgerBlock block;
  block.number = account.number;
  block.name = account.name.str();
  block.openingDebit = account.openingDebit;
  block.openingCredit = account.openingCredit;
  block.debitTotal = account.openingDebit;
  block.creditTotal = account.openingCredit;
  block.postings.reserve(static_cast<std::size_t>(index.postingCount(slot)));
  for (const int r : index.receiptsOf(slot)) {
    const Kirjaus& receipt = book.receipts[r];
    for (int k = 0; k < kPostingLines; ++k) {
      if (receipt.account[k] != account.number) continue;
      const PostingLine line = postingLine(receipt, k);
      block.postings.push_back(
          {r, receipt.receiptNumber, receipt.date, receipt.text.str(), line.debit, line.credit});
      block.debitTotal += line.debit;
      block.creditTotal += line.credit;
    }
  }
  if (block.closesOnDebit()) {
    block.closingDebit = block.debitTotal - block.creditTotal;
  } else {
    block.closingCredit = block.creditTotal - block.debitTotal;
  }
  return block;
}

namespace {

// Sum accounts and the result account take no postings, so the ledger has no block for them.
bool hasLedgerBlock(const Tili& account) {
  return !account.hasType(AccountType::Sum) && !account.hasType(AccountType::Result);
}

}  // namespace

std::vector<LedgerBlock> generalLedgerBlocks(const Book& book) {
  const LedgerIndex index(book);
  std::vector<LedgerBlock> blocks;
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (hasLedgerBlock(book.accounts[i])) blocks.push_back(ledgerBlock(book, index, i));
  }
  return blocks;
}

Result<void> printGeneralLedger(const Book& book, platform::Printing& printing,
                                platform::Window& owner) {
  const LedgerIndex index(book);
  return runPrintJob(
      printing, owner, "Tilivakka: pääkirja"_w, kFailure, [&](PrintSession& session) {
        session.useBodyFont();
        Pages pages{session, book.info};
        // Each block is made as it is printed, so that the ledger's memory does
        // not grow with it; the blocks are generalLedgerBlocks' own.
        for (int i = 1; i <= book.accountCount(); ++i) {
          if (hasLedgerBlock(book.accounts[i]) && !printBlock(pages, ledgerBlock(book, index, i))) {
            return false;
          }
        }
        return !pages.open || session.endPage();
      });
}

}  // namespace tilivakka
