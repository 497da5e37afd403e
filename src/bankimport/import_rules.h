#pragma once

// The rules that learn which account a bank transaction goes to, kept in a small text file
// beside the book so that they carry over from one period's book to the next.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bankimport/statement.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka {

/// Which way the money of a rule's rows goes; Either for a rule that does not say (the rules
/// file's older lines).
enum class RuleDirection { Either, In, Out };

/// Rows of this counterparty went to account count times: those of this reference when it is
/// not empty, of this direction unless Either, and with this word of the message when it is
/// not empty. The texts are Windows-1252, as the rows'; the word in lower case.
struct ImportRule {
  std::string counterparty;
  std::string reference;
  std::int16_t account = 0;
  RuleDirection direction = RuleDirection::Either;
  std::string word{};
  int count = 1;

  friend bool operator==(const ImportRule&, const ImportRule&) = default;
};

/// Why a row's account was suggested.
enum class SuggestionGround {
  None,
  Reference,  // every earlier row of its counterparty and reference went there
  Earlier,    // every earlier row of its counterparty and direction, or with its words, did
};

/// The account the earlier choices give a row, and how many of them agree on it.
struct Suggestion {
  std::int16_t account = 0;
  SuggestionGround ground = SuggestionGround::None;
  int count = 0;

  friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

/// "Ehdotus: viite" or "Ehdotus: 3 aiempaa samaa", as the import list shows why (Windows-1252).
std::string suggestionNote(const Suggestion& suggestion);

/// The words of a message that tell its cases apart: lower case, four letters or more, no
/// digits, at most five, each once.
std::vector<std::string> messageWords(std::string_view message);

/// The earlier choices, in the order they were first made; one rule per counterparty,
/// reference, direction, word and account, the texts compared without regard to case and
/// blanks.
class ImportRules {
 public:
  /// The account for a row where the earlier choices agree, most telling first: those of its
  /// counterparty and reference; else those of the words of its message (of its counterparty
  /// and direction), when every word that has earlier choices agrees and the words agree among
  /// themselves; else those of its counterparty and direction. None where the choices differ:
  /// a member who paid a fee and gave a donation is suggested by the message's words or not at
  /// all. A row without a counterparty is known by its message instead (a bank's own fees have
  /// only that). The choices of inBook, where it has some for a case, stand in place of these
  /// rules' own for it: the book's receipts as they now are, corrections by hand included.
  Suggestion suggestFor(const BankTransaction& row, const ImportRules* inBook = nullptr) const;
  /// suggestFor's account alone.
  std::int16_t suggest(const BankTransaction& row) const { return suggestFor(row).account; }

  /// Remembers that the row went to account, once more: for its counterparty and direction,
  /// with its reference when it has one, and with each of its message's words.
  void learn(const BankTransaction& row, std::int16_t account);

  /// Sets one rule as it is; the count of an equal one is replaced.
  void set(ImportRule rule);

  const std::vector<ImportRule>& rules() const { return rules_; }

 private:
  // The accounts the choices of one case went to, and how often; party is the counterparty's
  // key, reference already without blanks and in capitals.
  std::vector<std::pair<std::int16_t, int>> tally(std::string_view party,
                                                  std::string_view reference,
                                                  RuleDirection direction,
                                                  std::string_view word) const;

  std::vector<ImportRule> rules_;
  std::unordered_map<std::string, std::size_t> index_;               // a rule's key -> its place
  std::unordered_map<std::string, std::vector<std::size_t>> cases_;  // a case -> its rules
  std::unordered_set<std::string> parties_;                          // the counterparties' keys
};

/// The choices the book's receipts on the bank account already hold for the statement's
/// counterparties: a receipt of the bank account and one other account whose text starts with
/// a row's counterparty went to that account, its direction by its net on the bank account and
/// the rest of its text as the message.
ImportRules choicesInBook(const Book& book, std::int16_t bankAccount, const Statement& statement);

/// The name of a book's rules: the book's file name with ".saannot" in place of its suffix
/// ("kassa.tvk" gives "kassa.saannot").
std::string rulesPathFor(const std::string& bookPath);

/// The rules file's text (UTF-8): a comment that says how it reads, then one rule a line, the
/// account, a tab, the counterparty and, when there is one, a tab and the reference:
/// "3000\tJäsen Matti Meikäläinen\tRF18539007547034"; a rule of one direction, a word or more
/// than one choice has all six fields: account, counterparty, reference (maybe empty),
/// "sisään" or "ulos", the word (maybe empty) and the count.
std::string formatImportRules(const ImportRules& rules);

/// The rules of formatImportRules's text, the older lines of three fields at most too. Lines
/// that are empty or start with "#" are skipped. Refused, naming the line, when a line's account
/// is not 1000 to 9999, it has no counterparty, or its direction or count is not one written.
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
