#include "model/packed_date.h"

#include <cstdio>

namespace tilivakka {

std::string formatDate(PackedDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", dateDay(date), dateMonth(date),
                dateYear(date));
  return text;
}

}  // namespace tilivakka
