#pragma once

// What the tasekirja needs beyond the book: the association's details, the people who sign,
// the notes' answers and the treasurer's own itemisations. A plain value, kept by whoever
// stores it; every text is Windows-1252 as the book's are.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/money.h"

namespace tilivakka {

/// One board member who signs the statements.
struct BoardMember {
  std::string name;
  std::string role;  // "puheenjohtaja", "rahastonhoitaja"...

  friend bool operator==(const BoardMember&, const BoardMember&) = default;
};

/// Who audits the period: almost every association has a toiminnantarkastaja.
enum class AuditorKind { Toiminnantarkastaja, Tilintarkastaja };

/// The size class of the small-undertakings decree: almost every association is a micro one.
enum class SizeClass { Micro, Small };

/// A note of the liitetiedot: a heading and the treasurer's answer.
struct FreeNote {
  std::string heading;  // "Vakuudet ja vastuusitoumukset"
  std::string text;

  friend bool operator==(const FreeNote&, const FreeNote&) = default;
};

/// One line of an itemisation: what it is and its amount in cents, on the account's own side.
struct ItemisationLine {
  std::string text;
  std::int64_t amount = 0;

  friend bool operator==(const ItemisationLine&, const ItemisationLine&) = default;
};

/// The details of the tasekirja. Empty texts and absent figures are details not given.
struct TasekirjaDetails {
  std::string businessId;  // Y-tunnus, "1234567-8"
  std::string homeTown;    // kotipaikka
  std::vector<BoardMember> board;
  AuditorKind auditorKind = AuditorKind::Toiminnantarkastaja;
  std::string auditorName;
  SizeClass sizeClass = SizeClass::Micro;
  std::optional<int> personnel;          // the period's average number of personnel
  std::optional<int> previousPersonnel;  // the previous period's
  std::vector<FreeNote> notes;           // the first is the securities and commitments
  std::string booksKeptAt;               // where the books are kept
  std::map<std::int16_t, std::vector<ItemisationLine>> ownItemisations;  // by account number

  friend bool operator==(const TasekirjaDetails&, const TasekirjaDetails&) = default;
};

/// The details for a new association: the notes' first question asked, nothing answered.
TasekirjaDetails newTasekirjaDetails();

/// The details the treasurer has not given, by their names in the dialog ("Y-tunnus",
/// "Kotipaikka", "Hallituksen jäsenet", "Toiminnantarkastaja" or "Tilintarkastaja",
/// "Henkilöstön määrä", "Kirjanpidon säilytyspaikka"), in that order, Windows-1252; a board
/// member without a name counts as missing.
std::vector<std::string> missingDetails(const TasekirjaDetails& details);

/// The details carried to the next period: everything but the itemisations, and this
/// period's personnel as the previous one's.
TasekirjaDetails detailsForNextPeriod(const TasekirjaDetails& details);

}  // namespace tilivakka
