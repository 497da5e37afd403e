/*
 * Writes an association statement as CSV text, a heading row and then one row for each statement
 * line. The export by name finds the report, lets the guard check the book and only then computes
 * the statement. The heading and the rows must agree on their columns, so both add the earlier
 * period on the same condition, statement.previous.
 */
#include "export/association_csv.h"

#include "export/csv_writer.h"
#include "model/command_guard.h"
#include "model/windows1252.h"
#include "reports/association_catalogue.h"

namespace tilivakka {
namespace {

// The texts must be Windows-1252, as CsvWriter::text converts from it; hence _w on those with "ä".
std::string_view kindText(AssociationLineKind kind) {
  switch (kind) {
    case AssociationLineKind::Heading:
      return "Otsikko";
    case AssociationLineKind::Account:
      return "Tili";
    case AssociationLineKind::Total:
      return "Yhteensä"_w;
    case AssociationLineKind::Result:
      return "Tulos";
    case AssociationLineKind::RunningTotal:
      return "Kertymä"_w;
    case AssociationLineKind::Sign:
      return "Jäämä"_w;
  }
  return {};
}

// The period in full for either statement: a date alone would turn into a spreadsheet's date.
std::string periodTitle(const PeriodTexts& period) {
  return period.start + " - " + period.end;
}

// No amount and zero differ: a missing one leaves the field empty, while 0 is written as "0,00".
void figure(CsvWriter& csv, const std::optional<std::int64_t>& amount) {
  if (amount) {
    csv.amount(*amount);
  } else {
    csv.empty();
  }
}

}  // namespace

std::string associationStatementCsv(const AssociationStatement& statement) {
  CsvWriter csv;
  csv.text("Rivi")
      .text("Taso")
      .text("Tili")
      .text("Tilin nimi")
      .text(periodTitle(statement.current));
  if (statement.previous) csv.text(periodTitle(*statement.previous));
  csv.endRow();
  for (const AssociationLine& line : statement.lines) {
    csv.text(kindText(line.kind)).number(line.depth);
    if (line.kind == AssociationLineKind::Account) {
      csv.number(line.number);
    } else {
      // The empty field holds the account number's place, so that the name and the figures stay
      // under their headings.
      csv.empty();
    }
    csv.text(line.text);
    figure(csv, line.current);
    if (statement.previous) figure(csv, line.previous);
    csv.endRow();
  }
  // The move picks the overload of csv() that hands over the buffer instead of copying it.
  return std::move(csv).csv();
}

Result<std::string> exportAssociationCsv(const Book& book, const Book* previous,
                                         std::string_view name,
                                         const AssociationStatementOptions& options) {
  const AssociationReportEntry* report = findAssociationReportByName(name);
  if (report == nullptr) {
    return Refusal{"Tuntematon CSV-tiedosto: " + std::string(name), "Tilivakka", MessageIcon::Stop};
  }
  // Comes after the null check, since it reads report->needs. Only book is guarded here, not
  // previous.
  if (const Result<void> guard = commandGuard(book, report->needs); !guard) {
    return guard.refusal();
  }
  return associationStatementCsv(associationStatement(book, previous, report->kind, options));
}

}  // namespace tilivakka
