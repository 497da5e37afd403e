/*
 * Joins the findings and the sampled receipts into one table with the same three columns, findings
 * first, each part in the order given and each book text turned from Windows-1252 to UTF-8.
 */
#include "audit/audit_table.h"

#include "model/money.h"
#include "model/tsv_field.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

std::string field(std::string_view text) {
  return tsvField(windows1252ToUtf8(text));
}

}  // namespace

std::string auditTsv(const Book& book, const std::vector<AuditFinding>& findings,
                     const std::vector<int>& sample) {
  std::string out = "Tarkastus\tKohde\tHavainto\n";
  for (const AuditFinding& f : findings) {
    out += field(auditCheckName(f.check)) + '\t' + field(f.where) + '\t' + field(f.text) + '\n';
  }
  for (const int slot : sample) {
    // The slot indexes book.receipts directly, so the sample must come from this same book.
    const Kirjaus& receipt = book.receipts[slot];
    out += std::string(kSampleCheckName) + '\t' + field(receiptPlace(receipt)) + "\tSumma " +
           formatMoney(receiptAmount(receipt)) + '\n';
  }
  return out;
}

}  // namespace tilivakka
