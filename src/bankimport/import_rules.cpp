#include "bankimport/import_rules.h"

#include <charconv>
#include <filesystem>
#include <new>
#include <system_error>

#include "file/atomic_file.h"
#include "file/file_system.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr std::string_view kRulesLine = "Tiliöintisääntöjen rivi "_w;

std::string normalizedReference(std::string_view reference) {
  std::string out;
  for (const char c : reference) {
    if (c == ' ') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

std::string keyOf(std::string_view counterparty, std::string_view reference) {
  return lowerWindows1252(statementTextFromWindows1252(counterparty)) + '\x1F' +
         normalizedReference(reference);
}

std::string_view partyOf(const BankTransaction& row) {
  return row.counterparty.empty() ? std::string_view(row.message)
                                  : std::string_view(row.counterparty);
}

Refusal rulesRefusal(const std::string& caption, std::string text) {
  return {std::move(text), caption, MessageIcon::Stop};
}

Result<ImportRules> parseRules(std::string_view utf8, const std::string& caption) {
  ImportRules rules;
  int line = 0;
  while (!utf8.empty()) {
    ++line;
    const std::size_t end = utf8.find('\n');
    std::string_view text = utf8.substr(0, end);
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
    if (read.ec != std::errc() || read.ptr != number.data() + number.size() || account < 1000 ||
        account > 9999) {
      return rulesRefusal(caption, where + std::string("tilin numero on 1000 - 9999, ja sen "
                                                       "jälkeen sarkain."_w));
    }
    std::string_view rest = tab == std::string_view::npos ? "" : text.substr(tab + 1);
    const std::size_t secondTab = rest.find('\t');
    const std::string counterparty = statementText(rest.substr(0, secondTab));
    const std::string reference =
        secondTab == std::string_view::npos ? "" : statementText(rest.substr(secondTab + 1));
    if (counterparty.empty()) {
      return rulesRefusal(caption, where + "saaja tai maksaja puuttuu.");
    }
    rules.set({counterparty, normalizedReference(reference), static_cast<std::int16_t>(account)});
  }
  return rules;
}

}  // namespace

std::int16_t ImportRules::suggest(const BankTransaction& row) const {
  const std::string_view party = partyOf(row);
  if (party.empty()) return 0;
  if (!row.reference.empty()) {
    if (const auto found = index_.find(keyOf(party, row.reference)); found != index_.end()) {
      return rules_[found->second].account;
    }
  }
  const auto found = index_.find(keyOf(party, ""));
  return found != index_.end() ? rules_[found->second].account : std::int16_t{0};
}

void ImportRules::learn(const BankTransaction& row, std::int16_t account) {
  const std::string_view party = partyOf(row);
  if (party.empty() || account == 0) return;
  set({std::string(party), "", account});
  if (!row.reference.empty())
    set({std::string(party), normalizedReference(row.reference), account});
}

void ImportRules::set(ImportRule rule) {
  const std::string key = keyOf(rule.counterparty, rule.reference);
  if (const auto found = index_.find(key); found != index_.end()) {
    rules_[found->second].account = rule.account;
    return;
  }
  index_.emplace(key, rules_.size());
  rules_.push_back(std::move(rule));
}

std::string rulesPathFor(const std::string& bookPath) {
  // As UTF-8 both ways: a plain string would pass through Windows' ANSI code page.
  const std::u8string path = std::filesystem::path(std::u8string(bookPath.begin(), bookPath.end()))
                                 .replace_extension(".saannot")
                                 .u8string();
  return std::string(path.begin(), path.end());
}

std::string formatImportRules(const ImportRules& rules) {
  std::string text = windows1252ToUtf8(
      "# Tilivakan tiliöintisäännöt tiliotteen tuontiin: tilin numero, sarkain, saaja tai\n"_w
      "# maksaja, ja kun tapahtumalla on viite, sarkain ja viite. Tuonti lisää ja päivittää\n"_w
      "# näitä; rivejä voi myös muokata ja poistaa.\n"_w);
  for (const ImportRule& rule : rules.rules()) {
    text += std::to_string(rule.account) + '\t' + windows1252ToUtf8(rule.counterparty);
    if (!rule.reference.empty()) text += '\t' + windows1252ToUtf8(rule.reference);
    text += '\n';
  }
  return text;
}

Result<ImportRules> parseImportRules(std::string_view utf8) {
  return parseRules(utf8, "Tiliotteen tuonti");
}

Result<ImportRules> readImportRules(const std::string& path) {
  if (pathIsMissing(path)) return ImportRules();
  const std::string caption = utf8ToWindows1252Lossy(path);
  FileBytes bytes;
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
  return replaceFileAtomically(path, formatImportRules(rules));
}

}  // namespace tilivakka
