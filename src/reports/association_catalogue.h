#pragma once

// The association's statements, kept apart from the report catalogue: the menu "Vie" and the
// archive of every report print only that catalogue's six, while these take a previous book.

#include <span>
#include <string_view>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"
#include "reports/association_statement.h"

namespace tilivakka {

/// Makes a statement of book beside previous (none for none) on the printer the user picks over
/// owner; done, cancelled included, or the refusal of a failure. The guard is the caller's.
using MakeAssociationReport = Result<void> (*)(const Book& book, const Book* previous,
                                               const AssociationStatementOptions& options,
                                               platform::Printing& printing,
                                               platform::Window& owner);

/// One association statement.
struct AssociationReportEntry {
  std::string_view name;   // its command-line name: "tuloslaskelma-yhdistys"
  std::string_view title;  // "Tuloslaskelma (yhdistys)"
  int command;             // its menu command in the year-end menu (resources/resource_ids.h)
  unsigned needs;          // CommandNeeds checked of the current book, as its plain statement's
  AssociationStatementKind kind;  // its lines, for the CSV file
  MakeAssociationReport make;
};

/// Both statements: tuloslaskelma-yhdistys, tase-yhdistys.
std::span<const AssociationReportEntry> associationReports();

/// The statement by its command-line name, or none.
const AssociationReportEntry* findAssociationReportByName(std::string_view name);

/// The statement that this menu command makes, or none.
const AssociationReportEntry* findAssociationReportByCommand(int command);

}  // namespace tilivakka
