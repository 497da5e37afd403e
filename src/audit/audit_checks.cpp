/*
 * Builds one flat list of findings from a book and whatever was supplied beside it. auditBook runs
 * the checks one after another, and each appends to the same vector, so the order of the calls is
 * the order of the table. Checks that need the previous book, the companion or the document
 * records return at once when that pointer is null; the book itself must be given. Receipts and
 * accounts are walked from slot 1, not 0. Receipt findings take their place from receiptPlace, and
 * that text later serves as the key for finding the auditor's note.
 */
#include "audit/audit_checks.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <tuple>

#include "documents/receipt_documents.h"
#include "file/file_system.h"
#include "model/money.h"
#include "model/windows1252.h"
#include "yearend/tasekirja_period.h"
#include "yearend/year_end_checks.h"

namespace tilivakka {

namespace {

using Findings = std::vector<AuditFinding>;

std::string accountPlace(const Tili& account) {
  return "Tili " + std::to_string(account.number) + " " + account.name.str();
}

// Debit less credit, so a credit balance is negative. The first operand is widened before the
// subtraction, which therefore runs in 64 bits.
std::int64_t openingOf(const Tili& account) {
  return std::int64_t{account.openingDebit} - account.openingCredit;
}

// The opening balances are compared as the tasekirja's checks compare them, so that the
// result carried to a capital account is no finding; their text names the account first.
void checkOpenings(const AuditInputs& in, Findings& out) {
  if (in.previous == nullptr) return;
  // yearEndChecks reports other kinds of findings too; only those about opening balances are kept
  // here.
  for (const YearEndFinding& f : yearEndChecks(*in.book, in.previous, {}, PeriodDates{})) {
    if (f.check != YearEndCheck::Opening) continue;
    // Splits at the first ": " only: "A: b: c" gives the place "A" and the text "b: c". Without a
    // colon the whole text serves as both place and text.
    const std::size_t colon = f.text.find(": ");
    out.push_back({AuditCheck::Opening, f.text.substr(0, colon),
                   colon == std::string::npos ? f.text : f.text.substr(colon + 2)});
  }
}

// Two passes over the receipts rather than one, so that the findings on balance all come before
// those on accounts, as AuditCheck orders them.
void checkReceipts(const Book& book, Findings& out) {
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    for (int k = 0; k < kPostingLines; ++k) {
      debit += receipt.debit[k];
      credit += receipt.credit[k];
    }
    if (debit != credit) {
      out.push_back({AuditCheck::Unbalanced, receiptPlace(receipt),
                     "Debet " + formatMoney(debit) + ", kredit " + formatMoney(credit) + "."});
    }
  }
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      // An unused line has no account to judge and must not be reported as lacking from the chart.
      if (line.empty()) continue;
      const Tili* account = findAccount(book, line.account);
      std::string problem;
      // The null test has to come first, since the branches after it read the account. The chain
      // gives a line at most one problem.
      if (account == nullptr) {
        problem =
            std::string("Rivin tiliä "_w) + std::to_string(line.account) + " ei ole tilikartassa.";
      } else if (account->hasType(AccountType::Sum)) {
        problem = std::string("Rivi on summatilillä "_w) + std::to_string(line.account) + ".";
      } else if (account->hasType(AccountType::Result)) {
        problem = std::string("Rivi on tulostilillä "_w) + std::to_string(line.account) + ".";
      }
      // Added line by line, so a receipt with two bad lines gets two findings.
      if (!problem.empty())
        out.push_back({AuditCheck::LineAccount, receiptPlace(receipt), problem});
    }
  }
}

// Sorts pointers to the receipts by number and walks them once, looking for repeats, gaps and
// dates that run backwards. Numbers 1, 2, 2, 5 give a repeat at the second 2 and then, with 3
// expected, "Numerot 3-4 puuttuvat." at 5.
void checkNumbering(const Book& book, Findings& out) {
  std::vector<const Kirjaus*> byNumber;
  for (int r = 1; r <= book.receiptCount(); ++r) byNumber.push_back(&book.receipts[r]);
  // The sort is stable, so of two receipts with one number the one in the later slot is reported
  // as the repeat.
  std::stable_sort(byNumber.begin(), byNumber.end(), [](const Kirjaus* a, const Kirjaus* b) {
    return a->receiptNumber < b->receiptNumber;
  });
  // Numbering is expected to start from 1: a book whose lowest number is 4 is told that 1-3 are
  // missing.
  int expected = 1;
  const Kirjaus* lastDated = nullptr;
  for (std::size_t i = 0; i < byNumber.size(); ++i) {
    const Kirjaus& receipt = *byNumber[i];
    const int number = receipt.receiptNumber;
    // Equal numbers are neighbours after the sort, so looking one back is enough. A number used
    // three times gives two findings.
    if (i > 0 && byNumber[i - 1]->receiptNumber == number) {
      out.push_back({AuditCheck::Numbering, receiptPlace(receipt),
                     "Numero " + std::to_string(number) +
                         std::string(" on käytetty useammin kuin kerran."_w)});
    } else if (number > expected) {
      // The gap is reported on the receipt that follows it. One missing number is named alone,
      // several as a range ending at number - 1.
      out.push_back({AuditCheck::Numbering, receiptPlace(receipt),
                     number == expected + 1 ? "Numero " + std::to_string(expected) + " puuttuu."
                                            : "Numerot " + std::to_string(expected) + "-" +
                                                  std::to_string(number - 1) + " puuttuvat."});
    }
    // The maximum keeps expected from sinking below 1 when a number is negative.
    expected = std::max(expected, number + 1);
    // An undated receipt counts in the numbering but not in the date order; checkPeriod reports
    // the missing date.
    if (receipt.date == 0) continue;
    if (lastDated != nullptr && receipt.date < lastDated->date) {
      out.push_back({AuditCheck::Numbering, receiptPlace(receipt),
                     std::string("Päivämäärä on aikaisempi kuin kuitin "_w) +
                         std::to_string(lastDated->receiptNumber) + "."});
    }
    // Moves only to a later date, so one early receipt does not become the measure for those after
    // it. With dates 10.1., 5.1. and 8.1. both the second and the third are reported against the
    // first. Among equal dates the first receipt stays the one named.
    if (lastDated == nullptr || receipt.date > lastDated->date) lastDated = &receipt;
  }
}

void checkPeriod(const Book& book, Findings& out) {
  const Result<PeriodDates> period = tasekirjaPeriod(book.info);
  if (!period) {
    out.push_back({AuditCheck::Period, "Yleistiedot",
                   "Tilikauden alku \"" + book.info.periodStart.str() + "\" tai loppu \"" +
                       book.info.periodEnd.str() + std::string("\" ei ole päivämäärä."_w)});
    // Without both ends of the period no receipt can be compared, so the book gets this single
    // finding and undated receipts are not listed either.
    return;
  }
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    // Tested before the range, because a date of 0 would otherwise be compared with the period as
    // if it were a day.
    if (receipt.date == 0) {
      out.push_back({AuditCheck::Period, receiptPlace(receipt),
                     std::string("Kuitilla ei ole päivämäärää."_w)});
    } else if (receipt.date < period.value().start || receipt.date > period.value().end) {
      out.push_back({AuditCheck::Period, receiptPlace(receipt),
                     std::string("Päivämäärä on tilikauden ulkopuolella."_w)});
    }
  }
}

// The account's balance, debit less credit, at the end of day.
std::int64_t balanceAtEndOf(const Book& book, const Tili& account, PackedDate day) {
  // Starts from the opening balance and adds the changes up to and including day. Receipts may be
  // in any date order, since the whole book is read on each call.
  std::int64_t balance = openingOf(account);
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    // A receipt without a date belongs to no day and is left out, as in checkNegativeDays.
    if (receipt.date == 0 || receipt.date > day) continue;
    for (int k = 0; k < kPostingLines; ++k) {
      // No break after a match: a receipt may touch the account on several lines, and each counts.
      if (receipt.account[k] == account.number) balance += receipt.debit[k] - receipt.credit[k];
    }
  }
  return balance;
}

// Groups the statements by account, puts each group in date order and makes two comparisons: each
// opening balance with the closing balance before it, and each closing balance with the book's own
// balance on that day.
void checkStatements(const AuditInputs& in, Findings& out) {
  if (in.companion == nullptr) return;
  // Points into the companion's statements, which must stay in place while the check runs.
  struct Dated {
    PackedDate last = 0;
    const ImportedStatement* statement = nullptr;
  };
  std::map<std::int16_t, std::vector<Dated>> byAccount;
  for (const ImportedStatement& s : in.companion->statements) {
    // A last date that cannot be read becomes 0. Such a statement sorts first in its account and
    // still takes part in the chain, but is not compared with the book.
    const std::optional<PackedDate> last = parseDate(s.lastDate);
    byAccount[s.account].push_back({last.value_or(0), &s});
  }
  for (auto& [number, statements] : byAccount) {
    std::stable_sort(statements.begin(), statements.end(),
                     [](const Dated& a, const Dated& b) { return a.last < b.last; });
    // May be null when the chart lacks the account; the statements are then compared only with
    // each other.
    const Tili* account = findAccount(*in.book, number);
    const ImportedStatement* before = nullptr;
    for (const Dated& dated : statements) {
      const ImportedStatement& s = *dated.statement;
      const std::string place = "Tiliote " + s.fileName + " (tili " + std::to_string(number) + ")";
      // Both balances must be present to be compared. A closing balance of 120,00 followed by an
      // opening balance of 100,00 is reported on the later statement.
      if (before != nullptr && before->closingBalance && s.openingBalance &&
          *before->closingBalance != *s.openingBalance) {
        out.push_back({AuditCheck::BankStatement, place,
                       "Alkusaldo " + formatMoney(*s.openingBalance) +
                           " ei ole edellisen tiliotteen loppusaldo " +
                           formatMoney(*before->closingBalance) + "."});
      }
      // Must come before the continue below, or a statement that cannot be compared with the book
      // would drop out of the chain. A statement without a closing balance also becomes the
      // predecessor, so the comparison does not reach across it.
      before = &s;
      if (account == nullptr || !s.closingBalance || dated.last == 0) continue;
      const std::int64_t book = balanceAtEndOf(*in.book, *account, dated.last);
      if (book != *s.closingBalance) {
        out.push_back({AuditCheck::BankStatement, place,
                       "Kirjanpidon saldo " + formatMoney(book) + " " + s.lastDate +
                           " ei ole tiliotteen loppusaldo " + formatMoney(*s.closingBalance) +
                           "."});
      }
    }
  }
}

// Nets the changes of each day before adding them, so the order of receipts within a day does not
// matter. From 50,00, a day with 80,00 out and 40,00 in ends at 10,00 and is no finding. An
// account gets at most one finding.
void checkNegativeDays(const Book& book, Findings& out) {
  for (int a = 1; a <= book.accountCount(); ++a) {
    const Tili& account = book.accounts[a];
    if (!account.hasType(AccountType::Asset)) continue;
    // The map keeps the days in ascending order, which the running balance below relies on.
    std::map<PackedDate, std::int64_t> days;
    for (int r = 1; r <= book.receiptCount(); ++r) {
      const Kirjaus& receipt = book.receipts[r];
      for (int k = 0; k < kPostingLines; ++k) {
        if (receipt.account[k] == account.number && receipt.date != 0) {
          days[receipt.date] += receipt.debit[k] - receipt.credit[k];
        }
      }
    }
    std::int64_t balance = openingOf(account);
    if (balance < 0) {
      out.push_back({AuditCheck::NegativeBalance, accountPlace(account),
                     "Alkusaldo on alle nollan: " + formatMoney(balance) + "."});
      // An account that opens below zero is reported for that alone; its days are not examined.
      continue;
    }
    for (const auto& [day, change] : days) {
      balance += change;
      if (balance >= 0) continue;
      out.push_back(
          {AuditCheck::NegativeBalance, accountPlace(account),
           "Saldo on alle nollan " + formatDate(day) + ": " + formatMoney(balance) + "."});
      // Only the first day below zero is reported, not each day the balance stays there.
      break;
    }
  }
}

// The first pass lists receipts without a linked document, the second looks at the files of the
// documents that are linked. Both go by the receipt's identity, since its number may be used
// twice.
void checkDocuments(const AuditInputs& in, Findings& out) {
  if (in.documents == nullptr) return;
  const std::map<std::int64_t, int> counts = documentCounts(*in.documents);
  const Book& book = *in.book;
  for (int r = 1; r <= book.receiptCount(); ++r) {
    // Slots count from 1 and identities from 0. A slot beyond the end of identities is treated as
    // identity 0, and so as having no document.
    const std::size_t index = static_cast<std::size_t>(r - 1);
    const std::int64_t identity = index < in.identities.size() ? in.identities[index] : 0;
    if (identity != 0 && counts.contains(identity)) continue;
    out.push_back({AuditCheck::NoDocument, receiptPlace(book.receipts[r]),
                   std::string("Kuitilla ei ole tositetta."_w)});
  }
  // Holds pointers into in.documents, looked up by the document number that a link carries.
  std::map<std::int64_t, const DocumentRecord*> byId;
  for (const DocumentRecord& d : in.documents->documents) byId[d.id] = &d;
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const std::size_t index = static_cast<std::size_t>(r - 1);
    if (index >= in.identities.size() || in.identities[index] == 0) continue;
    // A receipt may have several links, and each bad file gives its own finding. Going receipt by
    // receipt keeps the findings in slot order, at the price of reading all links for each
    // receipt.
    for (const DocumentLink& link : in.documents->links) {
      if (link.receipt != in.identities[index]) continue;
      const auto record = byId.find(link.document);
      if (record == byId.end()) continue;
      const auto state = in.documentFiles.find(record->second->sha256);
      if (state == in.documentFiles.end() || state->second == DocumentFileState::Ok) continue;
      // The stored name is UTF-8, while findings are Windows-1252; characters that do not fit are
      // lost in the text.
      const std::string name = utf8ToWindows1252Lossy(record->second->name);
      // A state other than Ok and Missing is reported as changed, so a new DocumentFileState would
      // land there too.
      out.push_back(state->second == DocumentFileState::Missing
                        ? AuditFinding{AuditCheck::DocumentMissing, receiptPlace(book.receipts[r]),
                                       "Tosite " + name + " puuttuu kansiosta."}
                        : AuditFinding{AuditCheck::DocumentChanged, receiptPlace(book.receipts[r]),
                                       "Tosite " + name +
                                           std::string(" on muuttunut liittämisen jälkeen."_w)});
    }
  }
}

std::string localTimeText(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  const std::tm local = localTimeOf(time);
  // "31.12.2026 23.59" needs 17 bytes with its terminator, so the buffer has room to spare.
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H.%M", &local);
  return text;
}

void checkLateChanges(const AuditInputs& in, Findings& out) {
  if (in.companion == nullptr) return;
  // The limit is exclusive: an entry made in the very second of changesAfter is not listed.
  for (const ChangeLogEntry& entry : in.companion->log) {
    // The pack's own line changes nothing, and a second pack would otherwise list the first.
    if (entry.time <= in.changesAfter || entry.kind == ChangeKind::AuditPack) continue;
    out.push_back({AuditCheck::ChangedAfter, entry.subject,
                   std::string(changeKindText(entry.kind)) + " " + localTimeText(entry.time) +
                       " (" + entry.user + ")."});
  }
}

void checkAmounts(const AuditInputs& in, Findings& out) {
  const Book& book = *in.book;
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const std::int64_t amount = receiptAmount(book.receipts[r]);
    // With the default limit 600,00 is listed, 650,50 is not a whole hundred and 400,00 is below
    // the limit. The test for a positive amount keeps empty receipts out when the limit is set to
    // 0, as 0 divides evenly.
    if (amount >= in.roundLimit && amount > 0 && amount % kRoundSumStep == 0) {
      out.push_back({AuditCheck::RoundSum, receiptPlace(book.receipts[r]),
                     "Tasasumma " + formatMoney(amount) + "."});
    }
  }
  using Key = std::tuple<PackedDate, std::int64_t, std::vector<std::int16_t>>;
  // Remembers the first receipt of each date, amount and set of accounts. Debit and credit sides
  // are not told apart, so a same-day reversal matches its original, and undated receipts can
  // match each other.
  std::map<Key, const Kirjaus*> first;
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    std::vector<std::int16_t> accounts;
    for (const std::int16_t account : receipt.account) {
      if (account != 0) accounts.push_back(account);
    }
    // Sorting and dropping repeats makes the key independent of line order: 3000, 1910, 1910 and
    // 1910, 3000 are the same set. unique only removes neighbours, so the sort must come first.
    std::sort(accounts.begin(), accounts.end());
    accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
    // try_emplace leaves an existing entry alone, so a third look-alike is also reported against
    // the first receipt, not the second.
    const auto [place, added] =
        first.try_emplace(Key{receipt.date, receiptAmount(receipt), accounts}, &receipt);
    if (added) continue;
    out.push_back({AuditCheck::PossibleDouble, receiptPlace(receipt),
                   std::string("Sama päivä, summa ja tilit kuin kuitissa "_w) +
                       std::to_string(place->second->receiptNumber) + "."});
  }
}

}  // namespace

// A check without a case here gets an empty name. A new one also needs its place in kChecks of the
// report draft.
std::string_view auditCheckName(AuditCheck check) {
  switch (check) {
    case AuditCheck::Opening:
      return "Alkusaldot";
    case AuditCheck::Unbalanced:
      return "Kuitin tasapaino";
    case AuditCheck::LineAccount:
      return "Kuitin tilit";
    case AuditCheck::Numbering:
      return "Kuittien numerointi";
    case AuditCheck::Period:
      return "Tilikausi";
    case AuditCheck::BankStatement:
      return "Pankkitili ja tiliotteet";
    case AuditCheck::NegativeBalance:
      return "Omaisuustili alle nollan";
    case AuditCheck::NoDocument:
      return "Kuitti ilman tositetta";
    case AuditCheck::DocumentMissing:
      return "Tosite puuttuu";
    case AuditCheck::DocumentChanged:
      return "Tosite muuttunut";
    case AuditCheck::ChangedAfter:
      return "Muutokset jälkeen"_w;
    case AuditCheck::RoundSum:
      return "Tasasummat";
    case AuditCheck::PossibleDouble:
      return "Mahdolliset kaksoiskirjaukset";
  }
  return {};
}

// The text is also a key: the report draft rebuilds it for each receipt and compares it with a
// finding's place. Receipt findings must therefore use this function and not a format of their
// own.
std::string receiptPlace(const Kirjaus& receipt) {
  std::string place =
      "Kuitti " + std::to_string(receipt.receiptNumber) + " " +
      (receipt.date == 0 ? std::string("(ei päivämäärää)"_w) : formatDate(receipt.date));
  if (!receipt.text.view().empty()) place += " " + receipt.text.str();
  return place;
}

// Credits are not looked at, so an unbalanced receipt is measured by its debit side. Debits of
// 60,00 and 40,00 make 100,00.
std::int64_t receiptAmount(const Kirjaus& receipt) {
  std::int64_t amount = 0;
  for (const Money debit : receipt.debit) amount += debit;
  return amount;
}

// in.book must not be null. Keep the calls in the order of AuditCheck, as the findings are not
// sorted afterwards.
std::vector<AuditFinding> auditBook(const AuditInputs& in) {
  Findings out;
  checkOpenings(in, out);
  checkReceipts(*in.book, out);
  checkNumbering(*in.book, out);
  checkPeriod(*in.book, out);
  checkStatements(in, out);
  checkNegativeDays(*in.book, out);
  checkDocuments(in, out);
  checkLateChanges(in, out);
  checkAmounts(in, out);
  return out;
}

}  // namespace tilivakka
