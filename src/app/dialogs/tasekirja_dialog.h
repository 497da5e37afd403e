#pragma once

#include <optional>
#include <vector>

#include "platform/dialog.h"
#include "reports/association_statement.h"
#include "yearend/itemisations.h"
#include "yearend/tasekirja_details.h"
#include "yearend/year_end_checks.h"

namespace tilivakka {

/// What the tasekirja is made into once its details are given.
enum class TasekirjaWay {
  Print,            // "Tulosta...": the Print dialog
  Preview,          // "Esikatselu"
  Pdf,              // "PDF-tiedostoksi...": the whole tasekirja
  ItemisationsPdf,  // "Tase-erittelyt...": the itemisations as their own file
};

/// What "Tasekirja" gave.
struct TasekirjaChosen {
  TasekirjaDetails details;
  ZeroLines zeroLines = ZeroLines::LeaveOut;
  std::optional<TasekirjaWay> way;  // none for "Talleta": only the details to keep
  bool withBudget = false;          // "Talousarvio: Mukana": the budget's realisation after the
                                    // list of books, for the meeting
};

/// Runs "Tasekirja" over owner with these details and the checks' findings ("Ei
/// huomautettavaa." for none): the Y-tunnus, kotipaikka, the board members (a name and a role
/// typed in and "Lisää"; "Poista" takes the selected one out), the auditor's kind and name, the
/// size class, the average personnel (a whole number, or empty for not given; anything else is
/// refused over the dialog, which stays open), the commitments (the first note), where the books
/// are kept, whether the zero lines are kept and whether the budget's realisation goes with it
/// ("Talousarvio": "Ei" first). "Liitetiedot..." opens "Muut liitetiedot" for
/// the notes after the first (a heading and a text, "Lisää" and "Poista"); "Erittelyt..." opens
/// "Omat erittelyt" over the balance sheet's accounts as computed (their itemisations without
/// the treasurer's lines), where lines typed for an account replace its computed ones and
/// "Laskettu" takes them back. A way out or "Talleta" closes it with the details as they stand;
/// "Sulje" gives none, and nothing changes.
std::optional<TasekirjaChosen> askTasekirja(platform::DialogHost& host, platform::Window& owner,
                                            const TasekirjaDetails& details,
                                            const std::vector<YearEndFinding>& findings,
                                            const std::vector<Itemisation>& computed,
                                            ZeroLines zeroLines);

}  // namespace tilivakka
