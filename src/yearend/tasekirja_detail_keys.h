#pragma once

// The tasekirja's details as the companion's details keep them: texts under keys of their own
// prefix, "tasekirja.", in UTF-8.

#include <map>
#include <string>

#include "yearend/tasekirja_details.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka {

/// The prefix of every key of the tasekirja.
inline constexpr std::string_view kTasekirjaKeyPrefix = "tasekirja.";

/// The details' keys and values for the period: what carries to the next period under keys of
/// their own ("tasekirja.y-tunnus", "tasekirja.hallitus.1.nimi"), and the period's own figures
/// under its end date, so that the next period finds them as the previous period's
/// ("tasekirja.henkilosto.2026-12-31", "tasekirja.erittely.2026-12-31.1910.1.teksti").
std::map<std::string, std::string> tasekirjaDetailKeys(const TasekirjaDetails& details,
                                                       const PeriodDates& period);

/// Where the period's own itemisations are kept: "tasekirja.erittely.2026-12-31.".
std::string tasekirjaItemisationPrefix(const PeriodDates& period);

/// The details of the period read back from the keys (others ignored): the personnel of the
/// latest period ending before this one starts as the previous personnel, and only this
/// period's itemisations. A value that does not read (a figure that is no number) is as if
/// not given; a missing note list gives the first note's question.
TasekirjaDetails tasekirjaDetailsFromKeys(const std::map<std::string, std::string>& keys,
                                          const PeriodDates& period);

}  // namespace tilivakka
