/*
 * Suggests a counter-account for a bank transaction from the accounts that earlier transactions of
 * the same party were given, and keeps those choices as rules in a text file. A rule is a case
 * (party, reference, direction, word) with an account and a count. Rules enter through set, which
 * keeps the rule list and its three lookups in step; learn and the file parser both end there.
 * choicesInBook builds the same structure from the book's receipts, and suggestFor may consult it
 * ahead of the remembered rules. A suggestion is made where the earlier choices agree on one
 * account.
 */
#include "bankimport/import_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "file/atomic_file.h"
#include "file/file_system.h"
#include "file/utf8_path.h"
#include "model/blanks.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr std::string_view kRulesLine = "Tiliöintisääntöjen rivi "_w;
constexpr int kMostChoices = 1000000;  // a count beyond any association's years
// Bounds what one transaction can add: learn makes at most 7 rules of it, the bare case, the
// reference and five words.
constexpr std::size_t kMostWords = 5;

// "rf18 5390" becomes "RF185390". A second pass changes nothing, which matters because callers may
// normalise a reference that caseKeyOf then normalises again.
std::string normalizedReference(std::string_view reference) {
  std::string out;
  for (const char c : reference) {
    if (c == ' ') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// Parties are compared by this key, while the rule keeps the spelling it was first stored with.
std::string partyKey(std::string_view counterparty) {
  return lowerWindows1252(statementTextFromWindows1252(counterparty));
}

char directionKey(RuleDirection direction) {
  return direction == RuleDirection::In ? 'I' : direction == RuleDirection::Out ? 'O' : '*';
}

// A case's key from its counterparty's key (partyKey), which a row's lookups share.
std::string caseKeyOf(std::string_view party, std::string_view reference, RuleDirection direction,
                      std::string_view word) {
  // The control character 0x1F keeps the fields apart. Without it, party "oy 1" with reference
  // "23" and party "oy 12" with reference "3" would share a key.
  std::string key(party);
  key += '\x1F';
  key += normalizedReference(reference);
  key += '\x1F';
  key += directionKey(direction);
  key += '\x1F';
  key += word;
  return key;
}

std::string caseKey(std::string_view counterparty, std::string_view reference,
                    RuleDirection direction, std::string_view word) {
  return caseKeyOf(partyKey(counterparty), reference, direction, word);
}

// A row without a counterparty goes by its message. learn and suggestFor must both use this, or
// what one stores the other would not find. The view points into row and must not outlive it.
std::string_view partyOf(const BankTransaction& row) {
  return row.counterparty.empty() ? std::string_view(row.message)
                                  : std::string_view(row.counterparty);
}

RuleDirection directionOf(const BankTransaction& row) {
  // An amount of 0 counts as money in.
  return row.amount < 0 ? RuleDirection::Out : RuleDirection::In;
}

// The one account of a tally, with its count; none when it names none or several.
std::optional<std::pair<std::int16_t, int>> agreed(
    const std::vector<std::pair<std::int16_t, int>>& tally) {
  // There is no majority vote: 3000 chosen ten times and 3010 once leaves two entries, and so no
  // answer.
  if (tally.size() != 1) return std::nullopt;
  return tally.front();
}

bool isLetter(char c) {
  // Windows-1252 has its accented letters from 0xC0 up, such as ä at 0xE4. The cast is needed
  // because those bytes are negative where char is signed.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0xC0;
}

// In Windows-1252, because parseRules compares them with fields statementText has converted;
// formatImportRules turns them back into UTF-8.
constexpr std::string_view kIn = "sisään"_w;
constexpr std::string_view kOut = "ulos";

Refusal rulesRefusal(const std::string& caption, std::string text) {
  return {std::move(text), caption, MessageIcon::Stop};
}

// Refuses the whole text at the first line it cannot read, so a caller gets either the complete
// rules or none.
Result<ImportRules> parseRules(std::string_view utf8, const std::string& caption) {
  ImportRules rules;
  int line = 0;
  while (!utf8.empty()) {
    // Blank and comment lines are counted too, so the number in a refusal matches what a text
    // editor shows.
    ++line;
    const std::size_t end = utf8.find('\n');
    std::string_view text = utf8.substr(0, end);
    // The last line may lack its line feed; then the rest of the text is the line and nothing
    // remains.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (line == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (text.find_first_not_of(" \t") == std::string_view::npos || text.starts_with('#')) {
      continue;
    }
    const std::size_t tab = text.find('\t');
    const std::string_view number = text.substr(0, tab);
    int account = 0;
    const std::from_chars_result read =
        std::from_chars(number.data(), number.data() + number.size(), account);
    const std::string where = std::string(kRulesLine) + std::to_string(line) + ": ";
    // The number must fill its field, so "3000 " with a blank before the tab is refused. A line
    // with no tab passes here if it is a number, and is refused below for its missing
    // counterparty.
    if (read.ec != std::errc() || read.ptr != number.data() + number.size() || account < 1000 ||
        account > 9999) {
      return rulesRefusal(caption, where + std::string("tilin numero on 1000 - 9999, ja sen "
                                                       "jälkeen sarkain."_w));
    }
    std::vector<std::string_view> fields;
    std::string_view rest = tab == std::string_view::npos ? "" : text.substr(tab + 1);
    // Empty fields are kept, because a field's meaning is its place: counterparty, reference,
    // direction, word, count. A line without a reference still has its direction third.
    while (true) {
      const std::size_t next = rest.find('\t');
      fields.push_back(rest.substr(0, next));
      if (next == std::string_view::npos) break;
      rest.remove_prefix(next + 1);
    }
    // Short lines are allowed: a missing field reads as empty, and an empty direction leaves the
    // rule's default.
    const auto field = [&fields](std::size_t k) {
      return k < fields.size() ? fields[k] : std::string_view();
    };
    const std::string counterparty = statementText(field(0));
    const std::string reference = statementText(field(1));
    if (counterparty.empty()) {
      return rulesRefusal(caption, where + "saaja tai maksaja puuttuu.");
    }
    ImportRule rule{counterparty, normalizedReference(reference),
                    static_cast<std::int16_t>(account)};
    const std::string direction = statementText(field(2));
    if (direction == kIn) {
      rule.direction = RuleDirection::In;
    } else if (direction == kOut) {
      rule.direction = RuleDirection::Out;
    } else if (!direction.empty()) {
      return rulesRefusal(caption, where + std::string("suunta on \"sisään\" tai \"ulos\"."_w));
    }
    rule.word = lowerWindows1252(statementText(field(3)));
    // The count may be left out, but a fifth field that is there must hold a number; an empty one
    // is refused.
    if (fields.size() > 4) {
      const std::string_view count = field(4);
      const std::from_chars_result counted =
          std::from_chars(count.data(), count.data() + count.size(), rule.count);
      if (counted.ec != std::errc() || counted.ptr != count.data() + count.size() ||
          rule.count < 1 || rule.count > kMostChoices) {
        return rulesRefusal(caption, where + std::string("kertojen määrä on 1 - 1000000."_w));
      }
    }
    // When two lines have the same case and account, set keeps the count of the later one.
    rules.set(std::move(rule));
  }
  return rules;
}

}  // namespace

std::string suggestionNote(const Suggestion& suggestion) {
  if (suggestion.ground == SuggestionGround::Reference) return "Ehdotus: viite";
  if (suggestion.ground == SuggestionGround::Earlier) {
    return "Ehdotus: " + std::to_string(suggestion.count) +
           (suggestion.count == 1 ? " aiempi sama" : " aiempaa samaa");
  }
  return {};
}

// "Vuokra 05 vuokra ja Sali-B" gives "vuokra" and "sali-b": "05" is no word, "ja" is under four
// letters and the second "vuokra" is a repeat. A word with a comma or digit in it is dropped
// whole, not trimmed.
std::vector<std::string> messageWords(std::string_view message) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < message.size() && words.size() < kMostWords) {
    while (i < message.size() && message[i] == ' ') ++i;
    const std::size_t start = i;
    bool letters = true;
    while (i < message.size() && message[i] != ' ') {
      if (!isLetter(message[i]) && message[i] != '-') letters = false;
      ++i;
    }
    if (!letters || i - start < 4) continue;
    std::string word = lowerWindows1252(message.substr(start, i - start));
    // Repeats have to go, since learn counts once for each word returned and one transaction would
    // otherwise count twice.
    if (std::find(words.begin(), words.end(), word) == words.end()) {
      words.push_back(std::move(word));
    }
  }
  return words;
}

// The party must already be a partyKey. Rules for either direction are added to those of the row's
// own direction.
std::vector<std::pair<std::int16_t, int>> ImportRules::tally(std::string_view party,
                                                             std::string_view reference,
                                                             RuleDirection direction,
                                                             std::string_view word) const {
  std::vector<std::pair<std::int16_t, int>> accounts;
  for (const RuleDirection way : {direction, RuleDirection::Either}) {
    const auto found = cases_.find(caseKeyOf(party, reference, way, word));
    if (found == cases_.end()) continue;
    for (const std::size_t place : found->second) {
      const ImportRule& rule = rules_[place];
      const auto same = std::find_if(accounts.begin(), accounts.end(),
                                     [&rule](const auto& a) { return a.first == rule.account; });
      if (same != accounts.end()) {
        // set keeps an account once per case, so this adds up the two directions' cases: 3 times
        // In and 1 Either make 4.
        same->second += rule.count;
      } else {
        accounts.emplace_back(rule.account, rule.count);
      }
    }
    // Asked for Either, the loop's second round would count the same case again.
    if (direction == RuleDirection::Either) break;
  }
  return accounts;
}

Suggestion ImportRules::suggestFor(const BankTransaction& row, const ImportRules* inBook) const {
  if (partyOf(row).empty() || (rules_.empty() && (inBook == nullptr || inBook->rules_.empty()))) {
    return {};
  }
  const std::string party = partyKey(partyOf(row));
  const RuleDirection direction = directionOf(row);
  // The book's own receipts, where it has some for the case, are the truer choices.
  const bool bookKnows = inBook != nullptr && inBook->parties_.contains(party);
  if (!bookKnows && !parties_.contains(party)) return {};
  // The two sources are not mixed within a case: the book's answer is used if it has one,
  // otherwise the remembered rules'. Choices from choicesInBook have no references, so for those
  // the remembered rules answer.
  const auto choices = [&](std::string_view reference, std::string_view word) {
    if (bookKnows) {
      auto book = inBook->tally(party, reference, direction, word);
      if (!book.empty()) return book;
    }
    return tally(party, reference, direction, word);
  };
  // The reference is tried first as the narrowest case. When its choices differ or there are none,
  // the search goes on to the counterparty as a whole.
  if (!row.reference.empty()) {
    if (const auto one = agreed(choices(normalizedReference(row.reference), ""))) {
      return {one->first, SuggestionGround::Reference, one->second};
    }
  }
  // Every word's choices are among the counterparty's: only where those differ can the words
  // tell more.
  const auto all = choices("", "");
  if (const auto one = agreed(all)) return {one->first, SuggestionGround::Earlier, one->second};
  // Without a counterparty the message has already served as the party, and learn stores no words
  // for such rows.
  if (all.empty() || row.counterparty.empty()) return {};
  // Words with no earlier choices are passed over, but one with several accounts, or with another
  // account than the words before it, ends the search. If "vuokra" has 3000 four times and "kevät"
  // has 3000 twice, the answer is 3000 with count 4, not 6.
  std::optional<std::pair<std::int16_t, int>> byWords;
  for (const std::string& word : messageWords(row.message)) {
    const auto accounts = choices("", word);
    if (accounts.empty()) continue;
    const auto one = agreed(accounts);
    if (!one || (byWords && byWords->first != one->first)) return {};
    // One earlier row counts once, whichever of its words are met.
    byWords = byWords ? std::pair{one->first, std::max(byWords->second, one->second)} : *one;
  }
  if (byWords) return {byWords->first, SuggestionGround::Earlier, byWords->second};
  return {};
}

// Records the choice under several cases at once, so that a later row can match by reference, by
// party alone or by a word. The direction stored is In or Out; Either comes from elsewhere, such
// as a rules file.
void ImportRules::learn(const BankTransaction& row, std::int16_t account) {
  const std::string_view party = partyOf(row);
  if (party.empty() || account == 0) return;
  const RuleDirection direction = directionOf(row);
  const auto once = [&](std::string reference, std::string word) {
    // Must be built exactly as set builds its key. If the two differed, a known choice would go on
    // to set, which would put its count back to 1.
    const std::string key =
        caseKey(party, reference, direction, word) + '\x1F' + std::to_string(account);
    if (const auto found = index_.find(key); found != index_.end()) {
      int& count = rules_[found->second].count;
      // Stops at the limit because parseRules refuses a larger count, and the file written would
      // then not read back.
      if (count < kMostChoices) ++count;
      return;
    }
    set({std::string(party), std::move(reference), account, direction, std::move(word), 1});
  };
  once("", "");
  if (!row.reference.empty()) once(normalizedReference(row.reference), "");
  if (!row.counterparty.empty()) {
    for (std::string& word : messageWords(row.message)) once("", std::move(word));
  }
}

// Replaces the count of a rule already there and does not add to it; counting up is learn's work.
void ImportRules::set(ImportRule rule) {
  const std::string at = caseKey(rule.counterparty, rule.reference, rule.direction, rule.word);
  const std::string key = at + '\x1F' + std::to_string(rule.account);
  if (const auto found = index_.find(key); found != index_.end()) {
    rules_[found->second].count = rule.count;
    return;
  }
  // The size before push_back is the place the rule is about to get, so the lookups are filled
  // first. They hold places in rules_, which stay right as long as rules are neither removed nor
  // reordered.
  index_.emplace(key, rules_.size());
  cases_[at].push_back(rules_.size());
  // Has to come before the move below, which empties the rule's texts.
  parties_.insert(partyKey(rule.counterparty));
  rules_.push_back(std::move(rule));
}

ImportRules choicesInBook(const Book& book, std::int16_t bankAccount, const Statement& statement) {
  // The statement's counterparties by their key: a receipt's text is looked up by its first
  // words, not compared with every row.
  std::unordered_map<std::string, std::string> parties;
  for (const BankTransaction& row : statement.rows) {
    const std::string_view party = partyOf(row);
    // emplace keeps the first spelling when several rows share a key.
    if (!party.empty()) parties.emplace(partyKey(party), std::string(party));
  }
  ImportRules choices;
  if (parties.empty()) return choices;
  // Most receipts start otherwise than any counterparty: told by their first letter at once.
  std::array<bool, 256> firstLetters{};
  for (const auto& [key, party] : parties) {
    if (!key.empty()) firstLetters[static_cast<unsigned char>(key.front())] = true;
  }
  for (const Kirjaus& receipt : book.receipts.all()) {
    const std::string_view start = withoutBlanksAround(receipt.text.view());
    if (start.empty() ||
        !firstLetters[static_cast<unsigned char>(lowerWindows1252(start.front()))]) {
      continue;
    }
    std::int64_t net = 0;
    int bankLines = 0;
    std::int16_t other = 0;
    int others = 0;
    // Sums the bank account's lines, debit minus credit, so the sign agrees with a statement
    // amount: a debit of 5000 is money in. Consecutive lines on one counter-account count once; a
    // return to an earlier account counts again, which is harmless as anything but 1 is refused.
    for (int k = 0; k < kPostingLines; ++k) {
      if (receipt.account[k] == 0) continue;
      if (receipt.account[k] == bankAccount) {
        ++bankLines;
        net += std::int64_t{receipt.debit[k]} - receipt.credit[k];
      } else if (receipt.account[k] != other) {
        other = receipt.account[k];
        ++others;
      }
    }
    // Other receipts teach nothing: with several counter-accounts none is the choice, and a net of
    // 0 has no direction.
    if (bankLines == 0 || others != 1 || net == 0) continue;
    const std::string text = partyKey(receipt.text.view());
    // Tries the text's beginning one word longer at a time: "matti oy vuokra" is looked up as
    // "matti", then "matti oy", which leaves "vuokra" as the message. The shortest known
    // counterparty wins. The last round, with no blank left, tries the whole text.
    for (std::size_t end = text.find(' ');; end = text.find(' ', end + 1)) {
      const auto found = parties.find(text.substr(0, end));
      if (found != parties.end()) {
        // The receipt is put in the form of a transaction so that learn makes the same cases of it
        // as of an imported row.
        BankTransaction row;
        row.counterparty = found->second;
        row.amount = net;
        row.message = end == std::string::npos ? std::string() : text.substr(end + 1);
        choices.learn(row, other);
        break;
      }
      if (end == std::string::npos) break;
    }
  }
  return choices;
}

std::string rulesPathFor(const std::string& bookPath) {
  // Books that differ by extension alone share one rules file.
  return utf8OfPath(pathOfUtf8(bookPath).replace_extension(".saannot"));
}

std::string formatImportRules(const ImportRules& rules) {
  std::string text = windows1252ToUtf8(
      "# Tilivakan tiliöintisäännöt tiliotteen tuontiin: tilin numero, sarkain, saaja tai\n"_w
      "# maksaja, ja kun tapahtumalla on viite, sarkain ja viite. Pidemmällä rivillä on\n"_w
      "# vielä suunta (sisään tai ulos), viestin sana ja kuinka monta kertaa tapahtuma on\n"_w
      "# mennyt tälle tilille. Ehdotus tehdään vain, kun aiemmat valinnat ovat samat.\n"_w
      "# Tuonti lisää ja päivittää näitä; rivejä voi myös muokata ja poistaa.\n"_w);
  for (const ImportRule& rule : rules.rules()) {
    text += std::to_string(rule.account) + '\t' + windows1252ToUtf8(rule.counterparty);
    // A rule with nothing beyond party and reference is written in the short form. Others get all
    // their fields, empty ones included, so that the places hold: account, party, an empty
    // reference, "ulos", "vuokra" and 4.
    const bool older =
        rule.direction == RuleDirection::Either && rule.word.empty() && rule.count == 1;
    if (older) {
      if (!rule.reference.empty()) text += '\t' + windows1252ToUtf8(rule.reference);
    } else {
      text += '\t' + windows1252ToUtf8(rule.reference) + '\t' +
              windows1252ToUtf8(rule.direction == RuleDirection::In    ? kIn
                                : rule.direction == RuleDirection::Out ? kOut
                                                                       : std::string_view()) +
              '\t' + windows1252ToUtf8(rule.word) + '\t' + std::to_string(rule.count);
    }
    text += '\n';
  }
  return text;
}

Result<ImportRules> parseImportRules(std::string_view utf8) {
  return parseRules(utf8, "Tiliotteen tuonti");
}

Result<ImportRules> readImportRules(const std::string& path) {
  // A missing file means no rules yet. One that exists but cannot be read is refused instead:
  // taken as empty, it could be overwritten by the next write.
  if (pathIsMissing(path)) return ImportRules();
  const std::string caption = utf8ToWindows1252Lossy(path);
  FileBytes bytes;
  // Covers the parsing as well as the reading, so running out of memory in either becomes a
  // refusal.
  try {
    if (!readWholeFile(path, bytes, kLargestImportRulesBytes)) {
      return rulesRefusal(caption, std::string("Tiliöintisääntöjen tiedostoa ei voi lukea."_w));
    }
    return parseRules(bytes.view(), caption);
  } catch (const std::bad_alloc&) {
    return rulesRefusal(caption, std::string("Muisti ei riitä tähän toimintoon."_w));
  }
}

bool writeImportRules(const ImportRules& rules, const std::string& path) {
  // The full text is made before the file is touched. Failure comes back as false, so the caller
  // has to tell the user.
  return replaceFileAtomically(path, formatImportRules(rules));
}

}  // namespace tilivakka
