/*
 * Takes a budget from a CSV file into a book's companion, and gives it back as CSV or as a PDF
 * report beside the realised figures. Both ways out settle the period first, then the day the
 * figures run to, then the budget and the figures. Each step gives a Result, and the first refusal
 * ends the work; runSetBudget shows it itself, while the export hands it to its caller.
 */
#include "app/commands/budget_command.h"

#include <ctime>

#include "app/shared/batch_output.h"
#include "app/shared/budget_file.h"
#include "budget/budget_csv.h"
#include "budget/budget_report.h"
#include "file/atomic_file.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"

namespace tilivakka {

namespace {

constexpr int kExitRefused = 1;
// Only for input that cannot be read: in runSetBudget the book or the CSV file. A CSV file that is
// read but not accepted gives 1.
constexpr int kExitUnreadable = 2;

}  // namespace

bool isBudgetReportName(const std::string& name) {
  return name == kBudgetName || name == kProposalName;
}

int runSetBudget(const std::string& bookPath, const std::string& csvPath,
                 platform::Window& console) {
  Book book;
  if (const BookFileRead read = readBookFile(book, bookPath, FileReading::Mapped); !read) {
    platform::showRefusal(console, read.refusal());
    return kExitUnreadable;
  }
  FileBytes bytes;
  if (!readWholeFile(csvPath, bytes, budget::kLargestBudgetFileBytes)) {
    platform::showRefusal(console, {std::string("Talousarviotiedostoa ei voi lukea (tiedoston "
                                                "on oltava tavallinen, enintään 4 Mt)."_w),
                                    utf8ToWindows1252Lossy(csvPath), MessageIcon::Stop});
    return kExitUnreadable;
  }
  // The book is read before this because the rows are read against its chart. The whole file has
  // to be accepted before anything is written.
  const Result<budget::Budget> read = budget::readBudgetCsv(bytes.view(), book, csvPath);
  if (!read) {
    platform::showRefusal(console, read.refusal());
    return kExitRefused;
  }
  // The CSV file does not replace the proposals, so they are taken from the stored budget. If that
  // cannot be read, the command stops here rather than write a budget without them.
  const Result<budget::Budget> kept = readBudgetOfBook(bookPath, book.info);
  if (!kept) {
    platform::showRefusal(console, kept.refusal());
    return kExitRefused;
  }
  if (const Result<> written =
          writeBudgetOfBook(bookPath, budget::withProposalsOf(read.value(), kept.value()));
      !written) {
    platform::showRefusal(console, written.refusal());
    return kExitRefused;
  }
  return 0;
}

// The period is checked even when a date is given, so a book whose period is no dates is refused
// either way. A given date is returned as it is, with no check here that it falls within the
// period.
Result<PackedDate> budgetReportDate(const Book& book, PackedDate date) {
  const Result<PeriodDates> period = budget::budgetPeriod(book.info);
  if (!period) return period.refusal();
  if (date != 0) return date;
  return budget::defaultRealisationDate(period.value(), localDateOf(std::time(nullptr)));
}

Result<std::string> exportBudgetCsv(const Book& book, const std::string& bookPath,
                                    PackedDate date) {
  const Result<PeriodDates> period = budget::budgetPeriod(book.info);
  if (!period) return period.refusal();
  const Result<PackedDate> until = budgetReportDate(book, date);
  if (!until) return until.refusal();
  const Result<budget::Budget> stored = readBudgetOfBook(bookPath, book.info);
  if (!stored) return stored.refusal();
  const Result<budget::AccountFigures> actual =
      budget::realisationTo(book, period.value(), until.value());
  if (!actual) return actual.refusal();
  const budget::BudgetChart chart(book);
  return budget::budgetCsv(book, stored.value(), chart, actual.value(),
                           budget::periodMonths(period.value()));
}

int runPrintBudget(const std::string& name, const std::string& bookPath, const std::string& output,
                   platform::Window& console, PackedDate date) {
  // Any name but talousarvioehdotus gives the realisation report, so the caller has to sort out
  // other names first, with isBudgetReportName.
  const budget::BudgetReport report =
      name == kProposalName ? budget::BudgetReport::Proposal : budget::BudgetReport::Realisation;
  return runBatchOutput(
      bookPath, output, console,
      [&](Book& book, platform::Window& owner, const WriteBytes& write) -> Result<bool> {
        // Refusals are returned from here, not shown, so that runBatchOutput decides the message
        // and the exit code for them.
        const Result<PeriodDates> period = budget::budgetPeriod(book.info);
        if (!period) return period.refusal();
        const Result<PackedDate> until = budgetReportDate(book, date);
        if (!until) return until.refusal();
        const Result<std::vector<budget::BudgetRow>> rows =
            budgetRowsOfBook(book, bookPath, until.value());
        if (!rows) return rows.refusal();
        platform::PdfPrinting printing(write);
        if (const Result<void> printed = budget::printBudgetReport(book, rows.value(), report,
                                                                   until.value(), printing, owner);
            !printed) {
          return printed.refusal();
        }
        return printing.documentWhole();
      });
}

}  // namespace tilivakka
