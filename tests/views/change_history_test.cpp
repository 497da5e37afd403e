/*
 * Tests the change history list: its order, search, cells and the count at its foot. A log of
 * three entries, given oldest first, goes in through setLog(); setSearch() then narrows the rows,
 * and shownIds() reads back which are left and in what order.
 */
#include "views/change_history.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "model/windows1252.h"

namespace tilivakka {
namespace {

// Noon in the machine's own time zone, so the cell reads "12:00:00" wherever the test runs. The -1
// lets mktime decide whether summer time applies, and months count from 0 and years from 1900.
std::int64_t localNoon(int day, int month, int year) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = 12;
  time.tm_isdst = -1;
  return std::mktime(&time);
}

std::vector<ChangeLogEntry> log() {
  return {
      {1, localNoon(5, 1, 2026), "matti", ChangeKind::ReceiptAdded, "Kuitti 12", 4, "",
       std::string("05.01.2026 Jäsenmaksu; 1910 D 25,00"_w)},
      {2, localNoon(6, 1, 2026), "liisa", ChangeKind::AccountAdded, "Tili 4100", 0, "", "Kulut"},
      {3, localNoon(1, 3, 2026), "matti", ChangeKind::ReceiptRenumbered, "Kuitti 3", 4, "12", "3"},
  };
}

std::vector<std::int64_t> shownIds(const ChangeHistory& history) {
  std::vector<std::int64_t> ids;
  for (int row = 0; row < history.rowCount(); ++row) ids.push_back(history.line(row).id);
  return ids;
}

TEST(ChangeHistory, ShowsTheNewestFirstAndNarrowsAsTheReceiptListDoes) {
  const struct {
    const char* search;
    std::vector<std::int64_t> ids;
  } cases[] = {
      {"", {3, 2, 1}},
      {"MATTI", {3, 1}},
      {"jäsenmaksu", {1}},  // the record's text, Finnish letters folded
      {"numeroitu", {3}},   // the kind as it is shown
      {"12", {3, 1}},       // the number in the subject, or in a text: the renumbering's "12"
      {"4100 kulut", {2}},  // every word must match
      {"1.3.2026", {3}},    // the day of the change
      {"1.1.2026-31.1.2026", {2, 1}},
      {"puuttuu", {}},
  };
  ChangeHistory history;
  history.setLog(log());
  // One history serves all the cases, so each search must replace the one before and not narrow it
  // further.
  for (const auto& c : cases) {
    history.setSearch(c.search);
    EXPECT_EQ(shownIds(history), c.ids) << c.search;
  }
}

TEST(ChangeHistory, CellsAndFootSayWhatChangedAndHowMany) {
  ChangeHistory history;
  history.setLog(log());
  EXPECT_EQ(history.cell(0, 0), "2026-03-01 12:00:00");
  EXPECT_EQ(history.cell(0, 1), "matti");
  EXPECT_EQ(history.cell(0, 2), "Kuitti numeroitu");
  EXPECT_EQ(history.cell(0, 3), "Kuitti 3");
  EXPECT_EQ(history.cell(0, 4), "12");
  EXPECT_EQ(history.cell(0, 5), "3");
  EXPECT_EQ(history.foot(), "3 muutosta");
  history.setSearch("liisa");
  EXPECT_EQ(history.foot(), "1 muutos");
  // The search "liisa" is still set here; with no entries left the foot has a wording of its own
  // instead of a zero.
  history.setLog({});
  EXPECT_EQ(history.foot(), "Ei muutoksia");
}

}  // namespace
}  // namespace tilivakka
