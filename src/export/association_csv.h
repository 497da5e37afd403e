#pragma once

// The association's statements as CSV files, made from the lines they print.

#include <string>
#include <string_view>

#include "model/book.h"
#include "model/refusal.h"
#include "reports/association_statement.h"

namespace tilivakka {

/// Rivi;Taso;Tili;Tilin nimi and a column of figures per period, titled with its period
/// ("1.1.2026 - 31.12.2026", the balance sheet's too), this period first. Rivi tells the line's
/// kind, "Otsikko", "Tili", "Yhteensä", "Kertymä" (the running surplus or deficit), "Tulos" or
/// "Jäämä" (the surplus or deficit), so that a filter on "Tili" leaves the rows to sum; Taso is the
/// line's depth among the sections. A figure the line has not in a period is an empty field.
std::string associationStatementCsv(const AssociationStatement& statement);

/// The CSV file of the association statement of this `--export` name ("tuloslaskelma-yhdistys",
/// "tase-yhdistys") for the book beside previous (none for none); the guard's refusal when the
/// book lacks what the statement needs, a refusal for a name that is none of them.
Result<std::string> exportAssociationCsv(const Book& book, const Book* previous,
                                         std::string_view name,
                                         const AssociationStatementOptions& options = {});

}  // namespace tilivakka
