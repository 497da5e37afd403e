/*
 * Makes, checks and carries forward the details of a tasekirja, each function returning a new
 * value and leaving its argument as it was.
 */
#include "yearend/tasekirja_details.h"

#include <algorithm>

#include "model/blanks.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// A text of blanks alone counts as not given.
bool given(const std::string& text) {
  return !withoutBlanksAround(text).empty();
}

}  // namespace

TasekirjaDetails newTasekirjaDetails() {
  TasekirjaDetails details;
  details.notes.push_back({std::string("Vakuudet ja vastuusitoumukset"), {}});
  return details;
}

std::vector<std::string> missingDetails(const TasekirjaDetails& details) {
  std::vector<std::string> missing;
  if (!given(details.businessId)) missing.emplace_back("Y-tunnus");
  if (!given(details.homeTown)) missing.emplace_back("Kotipaikka");
  // any_of is false for an empty board, so that case needs its own test. However many members lack
  // a name, the board is listed once.
  if (details.board.empty() || std::any_of(details.board.begin(), details.board.end(),
                                           [](const BoardMember& m) { return !given(m.name); })) {
    missing.emplace_back("Hallituksen jäsenet"_w);
  }
  if (!given(details.auditorName)) {
    missing.emplace_back(details.auditorKind == AuditorKind::Tilintarkastaja
                             ? "Tilintarkastaja"
                             : "Toiminnantarkastaja");
  }
  if (!details.personnel) missing.emplace_back("Henkilöstön määrä"_w);
  if (!given(details.booksKeptAt)) missing.emplace_back("Kirjanpidon säilytyspaikka"_w);
  return missing;
}

TasekirjaDetails detailsForNextPeriod(const TasekirjaDetails& details) {
  TasekirjaDetails next = details;
  next.ownItemisations.clear();
  // Copied even when absent, so that a figure from two periods back does not stay as the previous
  // one.
  next.previousPersonnel = details.personnel;
  next.personnel.reset();
  return next;
}

}  // namespace tilivakka
