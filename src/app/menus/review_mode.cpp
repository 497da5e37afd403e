/*
 * Decides from the command's number alone whether it may run while a book is open for audit.
 * Single commands are let through by the switch, then whole ranges of numbers by their first and
 * last. A command that matches neither gets false, so a new one stays refused until it is listed
 * here.
 */
#include "app/menus/review_mode.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace tilivakka {

bool allowedInReview(int command) {
  namespace ids = resources;
  // Both ends count, so a command numbered between two bounds is allowed without being named here.
  const auto within = [command](int first, int last) {
    return command >= first && command <= last;
  };
  switch (command) {
    case ids::kCommandOpenBook:
    case ids::kCommandOpenBookOfSecondStart:
    case ids::kCommandOpenForReview:
    case ids::kCommandAuditNote:
    case ids::kCommandAuditReportDraft:
    case ids::kCommandQuit:
    case ids::kCommandCalculate:
    case ids::kCommandPreviewAgain:
    case ids::kCommandHelp:
    case ids::kCommandAbout:
    case ids::kCommandAssociationIncomeStatement:
    case ids::kCommandAssociationBalanceSheet:
      return true;
    default:
      break;
  }
  return ids::isPreviewCommand(command) ||
         within(ids::kCommandPrintOpeningBalanceSheet, ids::kCommandPrintBalanceSheet) ||
         within(ids::kCommandShowBalances, ids::kCommandShowChangeHistory) ||
         within(ids::kCommandPdfFirst, ids::kCommandPdfAllReports) ||
         within(ids::kCommandCsvFirst, ids::kCommandCsvReceipts) ||
         within(ids::kCommandAssociationPreviewFirst, ids::kCommandAssociationCsvFirst + 1);
}

}  // namespace tilivakka
