#pragma once

// The period of the tasekirja as dates, and how long its papers are kept.

#include <string>

#include "model/book.h"
#include "model/packed_date.h"
#include "model/refusal.h"

namespace tilivakka {

/// The period's first and last day.
struct PeriodDates {
  PackedDate start = 0;
  PackedDate end = 0;
};

/// The book's period texts read as the receipt dialog reads a date; the refusal "Tilikauden
/// alku ja loppu on annettava päivämäärinä kohdassa Yleistiedot." when either is none, or
/// when the period ends before it starts.
Result<PeriodDates> tasekirjaPeriod(const BookInfo& info);

/// A date as the tasekirja prints it, "31.12.2026".
std::string tasekirjaDate(PackedDate date);

/// The last day the papers of a period ending on end are kept: ten years on, "31.12.2036"; a
/// 29 February ten years on that year has none is the 28th.
std::string keepUntilText(PackedDate end);

}  // namespace tilivakka
