#pragma once

// The income statement and the balance sheet in the associations' format: sections and
// subsections from the chart's sum accounts, and optionally the previous period's figures in a
// second column.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"
#include "reports/page_sketch.h"
#include "yearend/period_texts.h"

namespace tilivakka {

/// Which statement the lines are of.
enum class AssociationStatementKind {
  IncomeStatement,  // income and expense accounts, ending with the period's result
  BalanceSheet,     // asset, capital and result accounts
};

/// What a line of the statement is.
enum class AssociationLineKind {
  Heading,       // a section's sum account by its name
  Account,       // one account with its figures
  Total,         // a section's total, under its accounts and subsections; an activity's is its
                 // surplus or deficit
  RunningTotal,  // the surplus or deficit of everything above, after the second activity on
  Result,        // "Tilikauden tulos": the sum of every account of the income statement
  Sign,          // the surplus or the deficit, by this period's result
};

/// One printed line. A figure is in cents and absent where the line has none in that period: an
/// account that only the other book has, or a headings line.
struct AssociationLine {
  AssociationLineKind kind = AssociationLineKind::Account;
  int depth = 0;            // the number of sections around the line; a section's heading and
                            // total stand at the depth of the section itself
  std::int16_t number = 0;  // the account's number on an Account line, 0 otherwise
  std::string text;         // Windows-1252: the account's or section's name, or the label
  std::optional<std::int64_t> current;
  std::optional<std::int64_t> previous;

  friend bool operator==(const AssociationLine&, const AssociationLine&) = default;
};

/// A statement as printed: its title, the periods of its figure columns and its lines in order.
struct AssociationStatement {
  AssociationStatementKind kind = AssociationStatementKind::IncomeStatement;
  std::string title;  // "Tuloslaskelma (yhdistys)" or "Tase (yhdistys)"
  PeriodTexts current;
  std::optional<PeriodTexts> previous;  // none without a previous book
  std::vector<AssociationLine> lines;

  friend bool operator==(const AssociationStatement&, const AssociationStatement&) = default;
};

/// Whether the accounts that are zero in both periods, and the sections left empty without
/// them, are printed.
enum class ZeroLines {
  LeaveOut,  // as the associations' format prints its statements
  Keep,      // every account of the chart, for checking the chart
};

/// How a statement is made beyond its books.
struct AssociationStatementOptions {
  ZeroLines zeroLines = ZeroLines::LeaveOut;
};

/// The statement of the book, with previous (none for none) in the second column.
///
/// The accounts are the statement's types of both books, matched by number, in number order;
/// the name is the current book's where it has the account, and an account whose type moved it
/// to the other statement stands in each with that period's figure. Every figure reads as the
/// existing statements read it: an asset debit less credit, a capital account credit less debit,
/// the result account debit less credit (a profit adds to the capital); in the income statement
/// every account credit less debit, so that income is positive, an expense negative and each total
/// the section's net, as the associations' format prints them.
///
/// The sections are the current book's sum accounts whose range holds accounts of this statement
/// only; a range with no account at all is a section of the statement of the smallest such range
/// around it, else of the account nearest below it, else of the one nearest above; a range that
/// starts above its end totals nothing and is none. A section whose range lies inside another's
/// is its subsection; a range that starts inside another and ends beyond it closes that one where
/// it starts; of equal ranges the later in the chart is inside. Each section gives a Heading, its
/// accounts and subsections by number, and a Total of them. An account no section covers stands
/// at depth 0 where its number falls between the sections.
///
/// An activity is a section of the income statement that holds both income and expense accounts
/// while none of its subsections does ("Varsinainen toiminta" over its "Tuotot" and "Kulut"):
/// its Total reads "Tuotto-/Kulujäämä", and from the second activity on a RunningTotal
/// "Tuotto-/Kulujäämä" of every account above follows it. The income statement ends with a
/// Result line "Tilikauden tulos", the sum of all its accounts, and a Sign line: "Tilikauden
/// ylijäämä" for a sum of zero or more, else "Tilikauden alijäämä" with the deficit as a
/// positive figure (after the calculation, the result account's debit less credit); the previous
/// figure on it is read the same way round. A section whose name starts "Tilinpäätössiirr"
/// (the closing entries) and what it holds stand between the two, and the Result leaves them out.
/// Unless options keep them, an account zero (or absent) in both periods is left out, and so is
/// a section with no line left inside.
AssociationStatement associationStatement(const Book& book, const Book* previous,
                                          AssociationStatementKind kind,
                                          const AssociationStatementOptions& options = {});

/// Prints the statement on the printer the user picks over owner, in the frame and fonts of the
/// other statements: the page header, the period texts (the balance sheet's: the balance dates)
/// over the figure columns (this period at 165 mm, the previous at 195 mm), sections indented by
/// their depth and a rule over each total. Reads the books only; a failure ends the run and
/// comes back as its refusal.
Result<void> printAssociationStatement(const Book& book, const Book* previous,
                                       AssociationStatementKind kind, platform::Printing& printing,
                                       platform::Window& owner,
                                       const AssociationStatementOptions& options = {});

/// Lays the statement out as printAssociationStatement prints it, from a new page of sketch,
/// each page with the statement's title at the top left in place of the page header (which the
/// caller draws) and the column headings; pageHeightMm is the printable height.
void sketchAssociationStatement(PageSketch& sketch, const AssociationStatement& statement,
                                double pageHeightMm);

}  // namespace tilivakka
