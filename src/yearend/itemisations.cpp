/*
 * Explains the closing balance of asset and capital accounts line by line. For each such account,
 * itemisations takes the first source that applies: the treasurer's own lines, a bank statement of
 * the period's last day, or the account's postings. Figures are turned to the account's own side
 * first, so a positive amount raises the balance whichever type the account has. The balances are
 * read as stored, so the book must have been calculated beforehand.
 */
#include "yearend/itemisations.h"

#include <algorithm>

#include "model/windows1252.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka {

namespace {

// An account's figure on its own side: an asset's debit, a capital account's credit.
std::int64_t onOwnSide(const Tili& account, std::int64_t debit, std::int64_t credit) {
  return account.hasType(AccountType::Asset) ? debit - credit : credit - debit;
}

struct Posting {
  PackedDate date;
  int slot;  // the receipt's, so that one day keeps the table's order
  std::int16_t receiptNumber;
  std::string text;
  std::int64_t amount;
};

// Oldest first, by date and then by slot; the stable sort keeps the lines of one receipt in their
// order. A line whose debit and credit cancel out is left out.
std::vector<Posting> postingsOf(const Book& book, const Tili& account) {
  std::vector<Posting> postings;
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    for (int k = 0; k < kPostingLines; ++k) {
      if (receipt.account[static_cast<std::size_t>(k)] != account.number) continue;
      const std::int64_t amount = onOwnSide(account, receipt.debit[static_cast<std::size_t>(k)],
                                            receipt.credit[static_cast<std::size_t>(k)]);
      if (amount == 0) continue;
      postings.push_back({receipt.date, r, receipt.receiptNumber, receipt.text.str(), amount});
    }
  }
  std::stable_sort(postings.begin(), postings.end(), [](const Posting& a, const Posting& b) {
    return a.date != b.date ? a.date < b.date : a.slot < b.slot;
  });
  return postings;
}

// Walks the postings backwards from the newest until they cover the balance, then adds one line
// for the remainder, so that the lines total closing exactly.
std::vector<ItemisationLine> fromPostings(const Book& book, const Tili& account,
                                          std::int64_t closing) {
  std::vector<ItemisationLine> lines;
  // Mirrors a negative balance, so the loop always counts up towards a positive target. With
  // closing -50,00 and a newest posting of -80,00, made reaches 8000 against 5000 and the last
  // line is +30,00.
  const int way = closing < 0 ? -1 : 1;
  const std::int64_t wanted = way * closing;
  std::int64_t made = 0;
  const std::vector<Posting> postings = postingsOf(book, account);
  for (auto posting = postings.rbegin(); posting != postings.rend() && made < wanted; ++posting) {
    // Postings that pull against the balance are passed over. For a closing of 100,00 and postings
    // of 60,00, -20,00 and 70,00, newest first, the lines are 60,00, 70,00 and an "Erotus" of
    // -30,00.
    if (way * posting->amount <= 0) continue;
    lines.push_back({tasekirjaDate(posting->date) + " kuitti " +
                         std::to_string(posting->receiptNumber) + " " + posting->text,
                     posting->amount});
    made += way * posting->amount;
  }
  // With a closing of 100,00 and a single posting of 60,00, this line holds the remaining 40,00.
  if (made < wanted) {
    lines.push_back({"Alkusaldosta", way * (wanted - made)});
  } else if (made > wanted) {
    lines.push_back({"Erotus", way * (wanted - made)});
  }
  return lines;
}

}  // namespace

std::vector<Itemisation> itemisations(const Book& book, const TasekirjaDetails& details,
                                      const std::vector<StatementBalance>& statements,
                                      PackedDate periodEnd) {
  std::vector<Itemisation> out;
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    if (!account.hasType(AccountType::Asset) && !account.hasType(AccountType::Capital)) continue;
    const std::int64_t closing = onOwnSide(account, account.balanceDebit, account.balanceCredit);
    const auto own = details.ownItemisations.find(account.number);
    // An account at zero is still listed when the treasurer has written lines for it.
    if (closing == 0 && own == details.ownItemisations.end()) continue;
    Itemisation item{account.number, account.name.str(), closing, ItemisationSource::Postings, {}};
    // Searched from the end, so of several statements for the same account and day the last one in
    // the list counts.
    const auto statement =
        std::find_if(statements.rbegin(), statements.rend(), [&](const StatementBalance& s) {
          return s.account == account.number && s.date == periodEnd;
        });
    if (own != details.ownItemisations.end()) {
      item.source = ItemisationSource::Own;
      // Copied as written, without comparing their sum with the closing balance.
      item.lines = own->second;
    } else if (statement != statements.rend() && account.hasType(AccountType::Asset)) {
      item.source = ItemisationSource::Statement;
      item.lines.push_back({"Tiliote " + tasekirjaDate(periodEnd), statement->closing});
      // The difference is books less statement: 500,00 in the books against 480,00 on the
      // statement adds a line of 20,00, and the two lines total the closing balance.
      if (statement->closing != closing) {
        item.lines.push_back({"Erotus kirjanpitoon", closing - statement->closing});
      }
    } else {
      item.lines = fromPostings(book, account, closing);
    }
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace tilivakka
