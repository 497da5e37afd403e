#pragma once

// The board's budget of a book, kept in the book's companion beside it, and the day its
// realisation runs to.

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "companion/budget_records.h"
#include "model/book.h"
#include "model/packed_date.h"
#include "model/refusal.h"

namespace tilivakka {

// Declared only: the statements' headers name a period's texts as the year end's do.
struct TasekirjaSources;
namespace budget {
struct BudgetRow;
}

/// The budget of the book at bookPath; an empty one when the book has no companion yet. Until
/// a budget is kept for it, a period carried on by "Uusi tilikausi..." has the proposal of the
/// period before, for the period info starts. Refused with the companion's own message when it
/// cannot be read.
Result<budget::Budget> readBudgetOfBook(const std::string& bookPath, const BookInfo& info);

/// Keeps the budget in the companion of the book at bookPath, making the companion when it is
/// missing; refused, nothing changed, when it cannot be written. The book is not touched.
Result<> writeBudgetOfBook(const std::string& bookPath, const budget::Budget& budget);

/// Carries the proposal of the book at oldBookPath (of the period oldInfo) into details, the
/// next period's companion details, as the budget of the period next starts; an earlier one
/// carried there is let go. Nothing is carried when either period's start is no date or the
/// old companion cannot be read, since the new period is made all the same.
void carryProposal(std::map<std::string, std::string>& details, const std::string& oldBookPath,
                   const BookInfo& oldInfo, const BookInfo& next);

/// The budget of the calculated book at bookPath beside its realisation to date, zero lines left
/// out, as its reports print it; refused as budgetTable and the companion refuse.
Result<std::vector<budget::BudgetRow>> budgetRowsOfBook(const Book& book,
                                                        const std::string& bookPath,
                                                        PackedDate date);

/// Adds the budget's realisation to the period's end as the tasekirja's part for the meeting,
/// from rows that must outlive sources.
void addBudgetPart(TasekirjaSources& sources, const std::vector<budget::BudgetRow>& rows,
                   PackedDate periodEnd);

/// The local date of now, 0 outside the dates a book holds.
PackedDate localDateOf(std::time_t now);

}  // namespace tilivakka
