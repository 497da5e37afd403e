#pragma once

// What every report does around its rows: the Print dialog, the document, its pages, the end,
// and a failure of the device turned into the report's refusal.

#include <functional>
#include <string_view>

#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"
#include "reports/print_session.h"

namespace tilivakka {

/// Places a report's pages on a started document, no font selected yet; false when a call of the
/// device that the report checks has failed.
using PlacePages = std::function<bool(PrintSession& session)>;

/// One print run over owner: the Print dialog, the document started under documentName
/// ("Tilivakka: tilikartta"), place, the document ended, the printer released. Done also when the
/// user cancels the dialog (nothing printed); the refusal of a too small paper; printFailure(
/// failure) when the start or the end of the document, or a call place checks, fails (the device
/// is released right after the failed call, nothing drawn in between).
Result<void> runPrintJob(platform::Printing& printing, platform::Window& owner,
                         std::string_view documentName, std::string_view failure,
                         const PlacePages& place);

/// Places one list item below the baseline y, and gives the baseline the next one starts from.
using PlaceItem = std::function<float(PrintSession& session, int item, float y)>;
/// Places a list's column headings below the page header, in the heading font.
using PlaceHeadings = std::function<void(PrintSession& session)>;

/// Pages a list of count items (0 to count - 1) as the chart of accounts and the journal do: the
/// body font selected first, then each page started and ended checked, with the page header
/// titled pageTitle(report, page) and the headings in the heading font, then items in the body
/// font from a baseline of 38 mm while the baseline is above limit (tested before each item, so
/// the last item of a page may reach below it); the system gets a turn after each item. false
/// when a page could not be started or ended.
bool placeListPages(PrintSession& session, const BookInfo& info, std::string_view report,
                    const PlaceHeadings& headings, int count, double limit, const PlaceItem& item);

}  // namespace tilivakka
