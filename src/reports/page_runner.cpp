/*
 * Runs a report's print job from dialog to release, and pages plain lists. The first step that
 * fails ends the run, and the session's destructor then releases the printer, so early returns
 * need no cleanup.
 */
#include "reports/page_runner.h"

namespace tilivakka {

Result<void> runPrintJob(platform::Printing& printing, platform::Window& owner,
                         std::string_view documentName, std::string_view failure,
                         const PlacePages& place) {
  PrintSession session(printing, owner);
  const Result<bool> opened = session.openPrinter();
  if (!opened) return opened.refusal();
  if (!opened.value()) return {};
  if (!session.startDocument(documentName)) return printFailure(failure);
  if (!place(session) || !session.endDocument()) return printFailure(failure);
  session.closePrinter();
  return {};
}

bool placeListPages(PrintSession& session, const BookInfo& info, std::string_view report,
                    const PlaceHeadings& headings, int count, double limit, const PlaceItem& item) {
  session.useBodyFont();
  int page = 0;
  int next = 0;
  while (next < count) {
    if (!session.startPage()) return false;
    session.useHeadingFont();
    session.printPageHeader(info, pageTitle(report, ++page));
    headings(session);
    session.useBodyFont();
    float y = 38;
    // limit must exceed 38, or no item is placed and the outer loop never ends. With 262, an item
    // at 261.9 still starts on this page.
    while (y < limit && next < count) {
      y = item(session, next++, y);
      session.yieldToSystem();
    }
    if (!session.endPage()) return false;
  }
  return true;
}

}  // namespace tilivakka
