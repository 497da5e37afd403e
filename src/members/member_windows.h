#pragma once

// The windows of "Jäsenmaksut": the list of members with its fee classes and bank account, and
// the questions it asks. The logic is in MemberList; the windows show it and forward what the
// user does, the printing and the CSV file through MemberActions.

#include <optional>
#include <string>
#include <string_view>

#include "bankimport/csv_statement.h"
#include "members/member_csv.h"
#include "members/member_list.h"
#include "members/payment_request.h"
#include "model/packed_date.h"

namespace tilivakka::members {

/// Where a document of requests goes.
enum class LetterOutput { Preview, Print, PdfFile };

/// What the list's buttons ask of the program.
class MemberActions {
 public:
  virtual ~MemberActions() = default;
  /// The requests (or reminders) of the chosen members (by id; empty for all) due on due, into
  /// output; a refusal is shown by the program.
  virtual void printLetters(const MemberList& list, LetterKind kind, PackedDate due,
                            const std::vector<std::int64_t>& chosen, LetterOutput output) = 0;
  /// "Tuo jäsenet...": asks for a CSV file and its columns and adds its members to the list.
  virtual void importMembers(MemberList& list) = 0;
};

/// What the CSV columns' question shows: the file's name and its table, and the columns
/// chosen when it opens.
struct MemberCsvQuestion {
  std::string fileName;  // UTF-8
  const CsvTable* table = nullptr;
  MemberCsvColumns proposed;
};

class MemberWindows {
 public:
  virtual ~MemberWindows() = default;
  /// Shows the list over the main window until the user closes it.
  virtual void showMembers(MemberList& list, MemberActions& actions) = 0;
  /// Asks which column is the name, the fee class, the e-mail and the address; none after
  /// "Peruuta".
  virtual std::optional<MemberCsvColumns> askMemberColumns(const MemberCsvQuestion& question) = 0;
};

}  // namespace tilivakka::members
