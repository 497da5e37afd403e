#pragma once

// The reports the program offers: the menu and `--print` find them here, so a new report is one
// entry of the catalogue.

#include <span>
#include <string_view>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"

namespace tilivakka {

/// Makes a report from the book on the printer the user picks over owner; done, cancelled
/// included, or the refusal of a failure.
using MakeReport = Result<void> (*)(const Book& book, platform::Printing& printing,
                                    platform::Window& owner);

/// One report of the catalogue.
struct ReportEntry {
  std::string_view name;   // its command-line name: "tilikartta"
  std::string_view title;  // its name in the archive's outline: "Tilikartta"
  int command;             // its menu command (resources/resource_ids.h)
  unsigned needs;          // CommandNeeds the menu and --print check before making it
  MakeReport make;
};

/// Every report, in the order of the menu: alkutase, tilikartta, paivakirja, paakirja,
/// tuloslaskelma, tase.
std::span<const ReportEntry> reportCatalogue();

/// The report by its command-line name, or none.
const ReportEntry* findReportByName(std::string_view name);

/// The report that this menu command makes, or none.
const ReportEntry* findReportByCommand(int command);

}  // namespace tilivakka
