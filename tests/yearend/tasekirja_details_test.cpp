/*
 * Checks which details are reported as missing and what a record carries into the next period. The
 * first test fills a record until nothing is missing, then spoils copies of it one detail at a
 * time, so each expected list shows the effect of that change alone.
 */
#include "yearend/tasekirja_details.h"

#include <gtest/gtest.h>

#include "model/windows1252.h"

namespace tilivakka {
namespace {

// The texts come in Windows-1252 and the expected ones are UTF-8 literals, so they are converted
// before comparing.
std::vector<std::string> utf8(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const std::string& text : texts) out.push_back(windows1252ToUtf8(text));
  return out;
}

TEST(TasekirjaDetails, MissingDetailsAreNamedAsTheDialogNamesThem) {
  TasekirjaDetails whole = newTasekirjaDetails();
  whole.businessId = "1234567-8";
  whole.homeTown = "Mäntylä"_w;
  whole.board = {{"Aino Virtanen", "puheenjohtaja"}, {"Eero Laine", "rahastonhoitaja"}};
  whole.auditorName = "Liisa Koski";
  // Zero is an answer: a count of 0 is given, and only an unset one is missing.
  whole.personnel = 0;
  whole.booksKeptAt = "Rahastonhoitajalla";
  EXPECT_TRUE(missingDetails(whole).empty());

  TasekirjaDetails nameless = whole;
  // A name of spaces counts as none, and one such member is enough to report the board although
  // the other has a name.
  nameless.board[1].name = "  ";
  TasekirjaDetails withAccountant = whole;
  // The kind decides which title is reported, so the same empty name reads Tilintarkastaja here
  // and Toiminnantarkastaja in a new record.
  withAccountant.auditorKind = AuditorKind::Tilintarkastaja;
  withAccountant.auditorName.clear();
  const struct Case {
    const char* name;
    TasekirjaDetails details;
    std::vector<std::string> missing;
  } cases[] = {
      {"nothing given",
       newTasekirjaDetails(),
       {"Y-tunnus", "Kotipaikka", "Hallituksen jäsenet", "Toiminnantarkastaja", "Henkilöstön määrä",
        "Kirjanpidon säilytyspaikka"}},
      {"a board member without a name", nameless, {"Hallituksen jäsenet"}},
      {"an auditor of the other kind", withAccountant, {"Tilintarkastaja"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8(missingDetails(c.details)), c.missing) << c.name;
  }
}

TEST(TasekirjaDetails, TheNextPeriodKeepsAllButTheItemisationsAndTheYearsPersonnel) {
  TasekirjaDetails details = newTasekirjaDetails();
  details.businessId = "1234567-8";
  details.personnel = 2;
  // The older count must give way: 2 moves into its place and the 1 is lost.
  details.previousPersonnel = 1;
  details.ownItemisations[1910] = {{"Tiliote", 100}};
  const TasekirjaDetails next = detailsForNextPeriod(details);
  EXPECT_EQ(next.businessId, "1234567-8");
  EXPECT_EQ(next.notes, details.notes);
  EXPECT_EQ(next.previousPersonnel, 2);
  EXPECT_FALSE(next.personnel);
  EXPECT_TRUE(next.ownItemisations.empty());
}

}  // namespace
}  // namespace tilivakka
