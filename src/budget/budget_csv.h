#pragma once

// The budget as a CSV file of the program's own: "Tili;Talousarvio" and a column for each month
// of the period named by it ("1/2026"), UTF-8 between ";" with the decimal comma, as the
// program's exports write; the realisation the export writes beside it is read past.

#include <string>
#include <string_view>

#include "budget/budget_period.h"
#include "budget/budget_table.h"
#include "companion/budget_records.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka::budget {

/// The largest budget file read: room for every account of a chart with its months many times.
inline constexpr std::size_t kLargestBudgetFileBytes = 4 * 1024 * 1024;

/// The budget in bytes read for book, the file's name (UTF-8) as the caption of a refusal. The
/// first row names the columns: "Tili", "Talousarvio", then the months of the period in order
/// (all of them) or none; a column after them whose name is no month ends what is read of each
/// row. A row names an income or expense account of the chart once, with its amount, its months
/// or both (the amount then the sum of the months); an empty line is passed. Refused, naming the
/// row (from 1, the names' row included), for an account the chart lacks, a sum account, a
/// balance account, an account given twice, an amount that is no amount of money or months
/// that do not add up; naming "Yleistiedot" when months are given and the period's texts are
/// no dates. The proposals are none: the caller keeps the ones stored.
Result<Budget> readBudgetCsv(std::string_view bytes, const Book& book, const std::string& fileName);

/// The budget as readBudgetCsv reads it, every income and expense account of the chart in the
/// statement's order with its name, and beside it the realisation to its date: "Tili;
/// Talousarvio[;months];Toteutunut;Erotus;%;Nimi". The months only when an account has them.
std::string budgetCsv(const Book& book, const Budget& budget, const BudgetChart& chart,
                      const AccountFigures& actual, const std::vector<BudgetMonth>& months);

/// Takes the proposals of kept into read, for the accounts kept has them.
Budget withProposalsOf(Budget read, const Budget& kept);

}  // namespace tilivakka::budget
