/*
 * Keeps a book's budget in the companion file found from the book's path, and passes it on to the
 * next period's details, to the report rows and to the tasekirja. Carrying on and the rows both
 * read through readBudgetOfBook, so a proposal that nobody has kept yet counts there as the
 * budget. No state is held between calls: the companion is opened anew for a read or a write.
 */
#include "app/shared/budget_file.h"

#include "budget/budget_report.h"
#include "budget/budget_table.h"
#include "companion/budget_store.h"
#include "companion/companion_store.h"
#include "reports/tasekirja_report.h"

namespace tilivakka {

Result<budget::Budget> readBudgetOfBook(const std::string& bookPath, const BookInfo& info) {
  const std::string path = companionPathOf(bookPath);
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadOnly, std::time(nullptr));
  // Tested before the store, so that a book without a companion gives an empty budget and not a
  // refusal.
  if (opening.status == CompanionStatus::Missing) return budget::Budget{};
  if (!opening.store) {
    return companionRefusal(opening.message, "Liitetiedostoa ei voi avata.", path);
  }
  Result<budget::Budget> kept = readBudget(*opening.store);
  // A refusal and a budget with accounts go back as they are; only one without accounts lets the
  // carried proposal in.
  if (!kept || !kept.value().accounts.empty()) return kept;
  const std::optional<PackedDate> start = parseDate(info.periodStart.view());
  const std::optional<std::string> carried = opening.store->detail(kCarriedBudgetKey);
  if (!start || !carried) return kept;
  if (std::optional<budget::Budget> proposal = carriedBudget(*carried, *start)) return *proposal;
  return kept;
}

Result<> writeBudgetOfBook(const std::string& bookPath, const budget::Budget& budget) {
  const std::string path = companionPathOf(bookPath);
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadWrite, std::time(nullptr));
  if (!opening.store) {
    return companionRefusal(opening.message, "Liitetiedostoa ei voi avata.", path);
  }
  return writeBudget(*opening.store, budget);
}

void carryProposal(std::map<std::string, std::string>& details, const std::string& oldBookPath,
                   const BookInfo& oldInfo, const BookInfo& next) {
  // Erased before the returns below, so that an older proposal does not stay when nothing new is
  // carried.
  details.erase(std::string(kCarriedBudgetKey));
  const std::optional<PackedDate> start = parseDate(next.periodStart.view());
  if (oldBookPath.empty() || !start) return;
  const Result<budget::Budget> old = readBudgetOfBook(oldBookPath, oldInfo);
  if (!old) return;
  // The old budget may itself be a proposal carried to that period. An empty text leaves the key
  // out.
  std::string text = carriedBudgetText(old.value(), *start);
  if (!text.empty()) details[std::string(kCarriedBudgetKey)] = std::move(text);
}

Result<std::vector<budget::BudgetRow>> budgetRowsOfBook(const Book& book,
                                                        const std::string& bookPath,
                                                        PackedDate date) {
  const Result<PeriodDates> period = budget::budgetPeriod(book.info);
  if (!period) return period.refusal();
  const Result<budget::Budget> stored = readBudgetOfBook(bookPath, book.info);
  if (!stored) return stored.refusal();
  return budget::budgetTable(book, stored.value(), period.value(), date, ZeroLines::LeaveOut);
}

void addBudgetPart(TasekirjaSources& sources, const std::vector<budget::BudgetRow>& rows,
                   PackedDate periodEnd) {
  sources.meetingPartTitle =
      budget::budgetReportTitle(budget::BudgetReport::Realisation, periodEnd);
  // Called only when the part is drawn: periodEnd is copied for that, while rows is just referred
  // to.
  sources.meetingPart = [&rows, periodEnd](PageSketch& sketch, double height) {
    budget::sketchBudgetReport(sketch, rows, budget::BudgetReport::Realisation, periodEnd, height);
  };
}

PackedDate localDateOf(std::time_t now) {
  // The program reads the clock from one thread only.
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return 0;
  // tm counts years from 1900 and months from 0: 126 and 11 give December 2026.
  const int year = local->tm_year + 1900;
  if (year < 1980 || year > 2107) return 0;
  return packDate(local->tm_mday, local->tm_mon + 1, year);
}

}  // namespace tilivakka
