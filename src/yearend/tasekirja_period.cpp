/*
 * Reads the book's period texts into dates and writes dates without leading zeros, for the period
 * itself and for the end of the keeping time.
 */
#include "yearend/tasekirja_period.h"

#include "model/windows1252.h"

namespace tilivakka {

namespace {

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::string dateText(int day, int month, int year) {
  return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

}  // namespace

Result<PeriodDates> tasekirjaPeriod(const BookInfo& info) {
  const std::optional<PackedDate> start = parseDate(info.periodStart.view());
  const std::optional<PackedDate> end = parseDate(info.periodEnd.view());
  // Both dates are known to exist before they are compared. A period of a single day passes.
  if (!start || !end || *end < *start) {
    return Refusal{
        std::string("Tilikauden alku ja loppu on annettava päivämäärinä kohdassa Yleistiedot."_w),
        "Tasekirja", MessageIcon::Stop};
  }
  return PeriodDates{*start, *end};
}

std::string tasekirjaDate(PackedDate date) {
  return dateText(dateDay(date), dateMonth(date), dateYear(date));
}

std::string keepUntilText(PackedDate end) {
  const int year = dateYear(end) + 10;
  int day = dateDay(end);
  const int month = dateMonth(end);
  // 29.2.2028 would become 29.2.2038, a day that 2038 lacks, so the result is 28.2.2038.
  if (month == 2 && day == 29 && !isLeapYear(year)) day = 28;
  return dateText(day, month, year);
}

}  // namespace tilivakka
