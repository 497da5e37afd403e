#pragma once

// The rules that learn which account a bank transaction goes to, kept in a small text file
// beside the book so that they carry over from one period's book to the next.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bankimport/statement.h"
#include "model/refusal.h"

namespace tilivakka {

/// Rows of this counterparty, and of this reference when it is not empty, go to account. The
/// texts are Windows-1252, as the rows'.
struct ImportRule {
  std::string counterparty;
  std::string reference;
  std::int16_t account = 0;

  friend bool operator==(const ImportRule&, const ImportRule&) = default;
};

/// The rules in the order they were first learnt; at most one per counterparty and reference,
/// compared without regard to case and blanks.
class ImportRules {
 public:
  /// The account for a row: the rule of its counterparty and reference, else the rule of its
  /// counterparty alone; 0 when neither is. A row without a counterparty is known by its
  /// message instead (a bank's own fees have only that).
  std::int16_t suggest(const BankTransaction& row) const;

  /// Remembers that the row went to account: its counterparty alone, and with its reference
  /// when it has one, so that the next invoice with another reference is suggested too and the
  /// same reference keeps its own account. A later choice replaces an earlier one.
  void learn(const BankTransaction& row, std::int16_t account);

  /// Sets one rule as it is; an equal key's account is replaced.
  void set(ImportRule rule);

  const std::vector<ImportRule>& rules() const { return rules_; }

 private:
  std::vector<ImportRule> rules_;
  std::unordered_map<std::string, std::size_t> index_;  // key of a rule -> its place
};

/// The name of a book's rules: the book's file name with ".saannot" in place of its suffix
/// ("kassa.tvk" gives "kassa.saannot").
std::string rulesPathFor(const std::string& bookPath);

/// The rules file's text (UTF-8): a comment that says how it reads, then one rule a line, the
/// account, a tab, the counterparty and, when there is one, a tab and the reference:
/// "3000\tJäsen Matti Meikäläinen\tRF18539007547034".
std::string formatImportRules(const ImportRules& rules);

/// The rules of formatImportRules's text. Lines that are empty or start with "#" are skipped.
/// Refused, naming the line, when a line's account is not 1000 to 9999 or it has no
/// counterparty.
Result<ImportRules> parseImportRules(std::string_view utf8);

/// The largest rules file read: a rule is a line, and no association learns tens of thousands.
inline constexpr std::size_t kLargestImportRulesBytes = 4 * 1024 * 1024;

/// The rules in the file at path; none (and no refusal) when there is no such file. Refused
/// when the file cannot be read (no regular file: a FIFO is refused at once; larger than
/// kLargestImportRulesBytes) or parseImportRules refuses it (the path is the caption).
Result<ImportRules> readImportRules(const std::string& path);

/// Writes the rules to path whole or not at all; false when it could not.
bool writeImportRules(const ImportRules& rules, const std::string& path);

}  // namespace tilivakka
