/*
 * Turns the fields of a receipt into a Kirjaus or a refusal with the reason to show.
 * receiptHeading checks the text and date, and withPostingLines then adds the lines to that
 * receipt; receiptFromFields does both in turn. The first failed check decides the message, so the
 * order of the checks matters.
 */
#include "receipts/receipt_fields.h"

#include "model/windows1252.h"
#include "receipts/receipt_date.h"

namespace tilivakka {

namespace {

Refusal refused(std::string_view reason) {
  return {std::string("Kuitin tiedoissa on virhe:\n\n") + std::string(reason), "Kuitin tiedot",
          MessageIcon::Stop};
}

}  // namespace

Result<Kirjaus> receiptHeading(const ReceiptFields& fields) {
  Kirjaus receipt;
  receipt.entryNumber = fields.entryNumber;
  receipt.receiptNumber = fields.receiptNumber;
  receipt.text = fields.text;
  if (receipt.text.empty()) return refused("Seliteteksti on liian lyhyt.");
  const auto date = parseReceiptDate(fields.dateText);
  if (!date) return refused("Päivämäärä on väärin."_w);
  receipt.date = *date;
  return receipt;
}

Result<Kirjaus> withPostingLines(Kirjaus receipt, const ReceiptFields& fields) {
  constexpr std::string_view kWrongLine = "Jokin tilinumero tai kirjaus on väärin."_w;
  std::int64_t debits = 0;
  std::int64_t credits = 0;
  for (int k = 0; k < kPostingLines; ++k) {
    const PostingLineFields& line = fields.lines[static_cast<std::size_t>(k)];
    // Account 0 marks an unused line; other numbers must have four digits, 1000 to 9999.
    if (line.account != 0 && (line.account < 1000 || line.account > 9999)) {
      return refused(kWrongLine);
    }
    receipt.account[k] = line.account;
    // Cleared before the skip below, so amounts typed on a line without an account are dropped and
    // count in neither total.
    receipt.debit[k] = 0;
    receipt.credit[k] = 0;
    if (line.account == 0) continue;
    // Must come before the casts to Money, which could otherwise change an amount too large for
    // it.
    if (line.debit < 0 || line.credit < 0 || !fitsMoney(line.debit) || !fitsMoney(line.credit)) {
      return refused(kWrongLine);
    }
    receipt.debit[k] = static_cast<Money>(line.debit);
    receipt.credit[k] = static_cast<Money>(line.credit);
    debits += line.debit;
    credits += line.credit;
  }
  // Totals that no amount could hold would wrap in the books' sums later.
  if (!fitsMoney(debits) || !fitsMoney(credits)) return refused(kWrongLine);
  for (int k = 0; k < kPostingLines; ++k) {
    // Looked at separately because such a line balances itself: 500 in both columns would pass the
    // comparison of totals.
    if (receipt.debit[k] != 0 && receipt.credit[k] != 0) {
      return refused("Samalla tilillä on DEBET- ja KREDIT-kirjaus."_w);
    }
  }
  // Tested before the balance, since totals of 0 and 0 are equal and an empty receipt would be
  // accepted.
  if (debits == 0 && credits == 0) return refused("Kuitissa pitää olla kirjauksia!"_w);
  if (debits != credits) return refused("Kirjaukset eivät ole tasan."_w);
  return receipt;
}

Result<Kirjaus> receiptFromFields(const ReceiptFields& fields) {
  Result<Kirjaus> heading = receiptHeading(fields);
  if (!heading.ok()) return heading;
  return withPostingLines(std::move(heading.value()), fields);
}

}  // namespace tilivakka
