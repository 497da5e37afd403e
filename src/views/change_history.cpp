/*
 * Filters a copy of the change log by the user's search and shows the matching lines, the last
 * logged first. setLog() and setSearch() each replace one input and keep the other, then have
 * refilter() rebuild shown_, the indexes into log_ that the rows and the foot are read from.
 */
#include "views/change_history.h"

#include <array>
#include <ctime>

#include "file/file_system.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

// cell() answers by position, so a column moved here must move there too.
constexpr std::array kColumns{
    ViewColumn{"Aika"},  ViewColumn{"Käyttäjä"_w}, ViewColumn{"Muutos"},
    ViewColumn{"Kohde"}, ViewColumn{"Ennen"},      ViewColumn{"Jälkeen"_w},
};

// The number in "Kuitti 12" or "Tili 1910"; none for the others.
std::optional<std::int16_t> subjectNumber(const std::string& subject) {
  const auto blank = subject.rfind(' ');
  // The length includes the blank, so at most five digits pass and value cannot overflow: "Tili
  // 1910" gives 5 and is read as 1910, while a five-digit 40000 is turned down by the last test.
  if (blank == std::string::npos || blank + 1 == subject.size() || subject.size() - blank > 6) {
    return std::nullopt;
  }
  int value = 0;
  for (std::size_t i = blank + 1; i < subject.size(); ++i) {
    if (subject[i] < '0' || subject[i] > '9') return std::nullopt;
    value = value * 10 + (subject[i] - '0');
  }
  return value <= 32767 ? std::optional<std::int16_t>(static_cast<std::int16_t>(value))
                        : std::nullopt;
}

std::optional<PackedDate> localDate(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  const std::tm local = localTimeOf(time);
  const int year = local.tm_year + 1900;
  // A time outside these years has no date here, so it matches no date search.
  if (year < 1980 || year > 2107) return std::nullopt;
  return packDate(local.tm_mday, local.tm_mon + 1, year);
}

// One term may be read as text, a number and a span of dates at once; a match in any of these
// readings is enough.
bool lineMatches(const ChangeLogEntry& line, const SearchTerm& term) {
  if (!term.folded.empty()) {
    for (const std::string* text : {&line.user, &line.subject, &line.before, &line.after}) {
      if (containsFolded(*text, term.folded)) return true;
    }
    if (containsFolded(std::string(changeKindText(line.kind)), term.folded)) return true;
  }
  // term.number is tested first because two empty optionals compare equal, which would match every
  // line without a number.
  if (term.number && subjectNumber(line.subject) == term.number) return true;
  if (term.from && term.to) {
    const std::optional<PackedDate> date = localDate(line.time);
    if (date && *date >= *term.from && *date <= *term.to) return true;
  }
  return false;
}

}  // namespace

void ChangeHistory::setLog(std::span<const ChangeLogEntry> log) {
  log_.assign(log.begin(), log.end());
  // The old indexes may point past the end of the new log, so they must be rebuilt before any row
  // is read.
  refilter();
}

void ChangeHistory::setSearch(std::string_view utf8) {
  terms_ = parseReceiptSearch(utf8);
  refilter();
}

void ChangeHistory::refilter() {
  shown_.clear();
  // The index is tested before it is lowered, so an empty log ends the loop at once without
  // wrapping. A line must match every term, and with no terms every line is shown.
  for (std::size_t i = log_.size(); i-- > 0;) {
    bool all = true;
    for (const SearchTerm& term : terms_) {
      if (!lineMatches(log_[i], term)) {
        all = false;
        break;
      }
    }
    if (all) shown_.push_back(i);
  }
}

std::span<const ViewColumn> ChangeHistory::columns() const {
  return kColumns;
}

std::string ChangeHistory::cell(int row, int column) const {
  const ChangeLogEntry& shown = line(row);
  switch (column) {
    case 0:
      return changeTimeText(shown.time);
    case 1:
      return shown.user;
    case 2:
      return std::string(changeKindText(shown.kind));
    case 3:
      return shown.subject;
    case 4:
      return shown.before;
    default:
      return shown.after;
  }
}

std::string ChangeHistory::foot() const {
  // The count is of the lines shown, not of the whole log; one has a wording of its own in
  // Finnish.
  if (shown_.empty()) return "Ei muutoksia";
  if (shown_.size() == 1) return "1 muutos";
  return std::to_string(shown_.size()) + " muutosta";
}

}  // namespace tilivakka
