/*
 * Turns a filled details record into a map of text keys for one period and reads it back: for the
 * same period, for the next one, and after values have been damaged. Each test starts from the
 * same sample record and may edit the map between writing and reading. Some keys carry the
 * period's end date, so one map can hold values of several years and the reader picks by the
 * period it is given.
 */
#include "yearend/tasekirja_detail_keys.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/windows1252.h"

namespace tilivakka {
namespace {

const PeriodDates k2026{packDate(1, 1, 2026), packDate(31, 12, 2026)};
const PeriodDates k2027{packDate(1, 1, 2027), packDate(31, 12, 2027)};

TasekirjaDetails someDetails() {
  TasekirjaDetails details = newTasekirjaDetails();
  details.businessId = "1234567-8";
  details.homeTown = "Mäntylä"_w;
  details.board = {{"Aino", "puheenjohtaja"}, {"Eero", "rahastonhoitaja"}};
  details.auditorKind = AuditorKind::Tilintarkastaja;
  details.auditorName = "Matti";
  details.sizeClass = SizeClass::Small;
  details.personnel = 3;
  // Writing to index 0 relies on a new record already holding at least one note.
  details.notes[0].text = "Ei vakuuksia.";
  details.notes.push_back({"Muu", "Teksti"});
  details.booksKeptAt = "Kylätalolla"_w;
  details.ownItemisations[1910] = {{"Tiliote", 12000}, {"Erotus", -5}};
  return details;
}

TEST(TasekirjaDetailKeys, TheDetailsComeBackAsTheyWereStoredInUtf8) {
  const TasekirjaDetails details = someDetails();
  const std::map<std::string, std::string> keys = tasekirjaDetailKeys(details, k2026);
  // The record holds this text in Windows-1252, but the map must hold UTF-8, so it is compared
  // with the plain literal.
  EXPECT_EQ(keys.at("tasekirja.kotipaikka"), "Mäntylä");
  EXPECT_EQ(keys.at("tasekirja.henkilosto.2026-12-31"), "3");
  EXPECT_EQ(tasekirjaDetailsFromKeys(keys, k2026), details);
}

TEST(TasekirjaDetailKeys, TheNextPeriodFindsLastYearsPersonnelAndNoneOfItsItemisations) {
  std::map<std::string, std::string> keys = tasekirjaDetailKeys(someDetails(), k2026);
  // Counts of 2024 and 2028 surround the stored 3 of 2026. Read for 2027, the previous count must
  // be the 3, neither the older 9 nor the later 7.
  keys["tasekirja.henkilosto.2024-12-31"] = "9";
  keys["tasekirja.henkilosto.2028-12-31"] = "7";
  const TasekirjaDetails next = tasekirjaDetailsFromKeys(keys, k2027);
  EXPECT_EQ(next.businessId, "1234567-8");
  EXPECT_EQ(next.previousPersonnel, 3);
  EXPECT_FALSE(next.personnel);
  EXPECT_TRUE(next.ownItemisations.empty());
}

// What another program or a hand may have left in the file reads as not given.
TEST(TasekirjaDetailKeys, ValuesThatDoNotReadAreNotGiven) {
  const auto noPersonnel = [](const TasekirjaDetails& d) { return !d.personnel; };
  // A bad amount does not drop its line: the first line of 1910, numbered 1 in the key and 0 in
  // the vector, stays and its 12000 becomes 0. A bad board count, in contrast, empties the whole
  // board.
  const struct Case {
    const char* key;
    const char* value;
    std::function<bool(const TasekirjaDetails&)> notGiven;
  } cases[] = {
      {"tasekirja.henkilosto.2026-12-31", "kolme", noPersonnel},
      {"tasekirja.henkilosto.2026-12-31", "-1", noPersonnel},
      {"tasekirja.henkilosto.2026-12-31", "99999999999999999999", noPersonnel},
      {"tasekirja.erittely.2026-12-31.1910.1.summa", "99999999999",
       [](const TasekirjaDetails& d) { return d.ownItemisations.at(1910)[0].amount == 0; }},
      {"tasekirja.hallitus.maara", "x", [](const TasekirjaDetails& d) { return d.board.empty(); }},
  };
  for (const Case& c : cases) {
    // A fresh map for each case keeps one bad value from affecting the next.
    std::map<std::string, std::string> keys = tasekirjaDetailKeys(someDetails(), k2026);
    keys[c.key] = c.value;
    EXPECT_TRUE(c.notGiven(tasekirjaDetailsFromKeys(keys, k2026))) << c.key << " " << c.value;
  }
}

}  // namespace
}  // namespace tilivakka
