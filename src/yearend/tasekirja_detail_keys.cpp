/*
 * Turns the details of a tasekirja into a flat map of texts and back again. A list is stored as a
 * count under ".maara" followed by its items numbered from 1, and the reader goes by the count, so
 * numbered keys beyond it are ignored. Writer and reader spell the same key names separately: a
 * name changed on one side alone reads back as not given. Texts are converted between Windows-1252
 * and UTF-8 at this border.
 */
#include "yearend/tasekirja_detail_keys.h"

#include <charconv>
#include <cstdio>

#include "model/windows1252.h"

namespace tilivakka {

namespace {

std::string key(std::string_view name) {
  return std::string(kTasekirjaKeyPrefix) + std::string(name);
}

// The ISO date of a key, "2026-12-31": it sorts as the dates do.
std::string isoDate(PackedDate date) {
  // Room for ten characters and the closing zero with a four-digit year. The zero padding makes
  // text order date order: "2026-09-30" sorts before "2026-12-31", where "2026-9-30" would sort
  // after it.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", dateYear(date), dateMonth(date),
                dateDay(date));
  return text;
}

std::optional<std::int64_t> number(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: an empty text, "12x", " 12", "+12" and a value beyond 64
  // bits all give none.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string utf8(const std::string& windows1252) {
  return windows1252ToUtf8(windows1252);
}

std::string ansi(const std::string& utf8Text) {
  return utf8ToWindows1252Lossy(utf8Text);
}

std::string find(const std::map<std::string, std::string>& keys, const std::string& name) {
  const auto found = keys.find(name);
  return found == keys.end() ? std::string() : ansi(found->second);
}

// A count of people: from 0 to what an association may employ, never one that wraps.
std::optional<int> count(const std::map<std::string, std::string>& keys, const std::string& name) {
  const auto found = keys.find(name);
  if (found == keys.end()) return std::nullopt;
  const std::optional<std::int64_t> value = number(found->second);
  // Tested in 64 bits before the cast, so 4294967297 is refused instead of turning into 1.
  if (!value || *value < 0 || *value > 1000000) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

std::string tasekirjaItemisationPrefix(const PeriodDates& period) {
  return key("erittely." + isoDate(period.end) + ".");
}

std::map<std::string, std::string> tasekirjaDetailKeys(const TasekirjaDetails& details,
                                                       const PeriodDates& period) {
  std::map<std::string, std::string> keys;
  keys[key("y-tunnus")] = utf8(details.businessId);
  keys[key("kotipaikka")] = utf8(details.homeTown);
  keys[key("hallitus.maara")] = std::to_string(details.board.size());
  for (std::size_t i = 0; i < details.board.size(); ++i) {
    const std::string at = "hallitus." + std::to_string(i + 1);
    keys[key(at + ".nimi")] = utf8(details.board[i].name);
    keys[key(at + ".rooli")] = utf8(details.board[i].role);
  }
  keys[key("tarkastaja.laji")] = details.auditorKind == AuditorKind::Tilintarkastaja
                                     ? "tilintarkastaja"
                                     : "toiminnantarkastaja";
  keys[key("tarkastaja.nimi")] = utf8(details.auditorName);
  keys[key("kokoluokka")] = details.sizeClass == SizeClass::Small ? "pieni" : "mikro";
  keys[key("liite.maara")] = std::to_string(details.notes.size());
  for (std::size_t i = 0; i < details.notes.size(); ++i) {
    const std::string at = "liite." + std::to_string(i + 1);
    keys[key(at + ".otsikko")] = utf8(details.notes[i].heading);
    keys[key(at + ".teksti")] = utf8(details.notes[i].text);
  }
  keys[key("sailytys")] = utf8(details.booksKeptAt);
  const std::string end = isoDate(period.end);
  // No key is written for a figure not given, while a given 0 is written as "0". previousPersonnel
  // is left out, as the reader finds it under the earlier period's own end date.
  if (details.personnel) keys[key("henkilosto." + end)] = std::to_string(*details.personnel);
  for (const auto& [account, lines] : details.ownItemisations) {
    // The itemisation prefix is already a full key, so passing these through key would double
    // "tasekirja.".
    const std::string at = tasekirjaItemisationPrefix(period) + std::to_string(account);
    keys[at + ".maara"] = std::to_string(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      keys[at + "." + std::to_string(i + 1) + ".teksti"] = utf8(lines[i].text);
      keys[at + "." + std::to_string(i + 1) + ".summa"] = std::to_string(lines[i].amount);
    }
  }
  return keys;
}

TasekirjaDetails tasekirjaDetailsFromKeys(const std::map<std::string, std::string>& keys,
                                          const PeriodDates& period) {
  TasekirjaDetails details = newTasekirjaDetails();
  details.businessId = find(keys, key("y-tunnus"));
  details.homeTown = find(keys, key("kotipaikka"));
  const int boardSize = count(keys, key("hallitus.maara")).value_or(0);
  // The second bound keeps a stored count as high as 1000000 from adding that many empty members.
  for (int i = 1; i <= boardSize && i <= 100; ++i) {
    const std::string at = "hallitus." + std::to_string(i);
    details.board.push_back({find(keys, key(at + ".nimi")), find(keys, key(at + ".rooli"))});
  }
  details.auditorKind = find(keys, key("tarkastaja.laji")) == "tilintarkastaja"
                            ? AuditorKind::Tilintarkastaja
                            : AuditorKind::Toiminnantarkastaja;
  details.auditorName = find(keys, key("tarkastaja.nimi"));
  details.sizeClass =
      find(keys, key("kokoluokka")) == "pieni" ? SizeClass::Small : SizeClass::Micro;
  // The list is replaced only when its count reads: a stored 0 gives an empty list, while an
  // absent or unreadable count keeps the question that newTasekirjaDetails put there.
  if (const std::optional<int> notes = count(keys, key("liite.maara"))) {
    details.notes.clear();
    for (int i = 1; i <= *notes && i <= 100; ++i) {
      const std::string at = "liite." + std::to_string(i);
      details.notes.push_back({find(keys, key(at + ".otsikko")), find(keys, key(at + ".teksti"))});
    }
  }
  details.booksKeptAt = find(keys, key("sailytys"));

  const std::string end = isoDate(period.end);
  const std::string start = isoDate(period.start);
  const std::string personnel = key("henkilosto.");
  details.personnel = count(keys, personnel + end);
  // The latest period that ended before this one started: the keys sort by their dates.
  for (auto at = keys.lower_bound(personnel + start); at != keys.begin();) {
    // lower_bound gives the first key not before the start date, so the key ahead of it has the
    // latest earlier end date: for a start of 2027-01-01, the one ending in 2026-12-31 if it is
    // stored.
    --at;
    // Without an earlier figure the key found belongs to another group, such as "hallitus", which
    // sorts ahead of "henkilosto".
    if (!at->first.starts_with(personnel)) break;
    details.previousPersonnel = count(keys, at->first);
    break;
  }

  const std::string itemisations = tasekirjaItemisationPrefix(period);
  for (auto at = keys.lower_bound(itemisations);
       at != keys.end() && at->first.starts_with(itemisations); ++at) {
    const std::string rest = at->first.substr(itemisations.size());
    // An account is found by its count key: "1910.maara" less the six characters of ".maara"
    // leaves 1910. Keys such as "1910.1.teksti" are passed over here and looked up by number
    // below.
    if (!rest.ends_with(".maara")) continue;
    const std::optional<std::int64_t> account = number(rest.substr(0, rest.size() - 6));
    const std::optional<int> lines = count(keys, at->first);
    if (!account || *account < 1 || *account > 9999 || !lines) continue;
    // The range check above makes the cast to 16 bits exact. A count of 0 still makes the entry,
    // so an empty list is kept.
    std::vector<ItemisationLine>& own =
        details.ownItemisations[static_cast<std::int16_t>(*account)];
    const std::string prefix = itemisations + std::to_string(*account) + ".";
    for (int i = 1; i <= *lines && i <= 1000; ++i) {
      const auto amount = keys.find(prefix + std::to_string(i) + ".summa");
      const std::optional<std::int64_t> cents =
          amount == keys.end() ? std::nullopt : number(amount->second);
      // An amount beyond what the book's figures can hold is not one the dialog stored.
      const bool fits = cents && *cents >= -2147483647 && *cents <= 2147483647;
      // A line whose amount is missing, unreadable or out of range keeps its text and gets 0.
      own.push_back({find(keys, prefix + std::to_string(i) + ".teksti"), fits ? *cents : 0});
    }
  }
  return details;
}

}  // namespace tilivakka
