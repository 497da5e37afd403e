#pragma once

// Members from a CSV file (a spreadsheet's export): which column is the name, the fee class,
// the e-mail and the address, proposed from the header names and asked of the user.

#include <string>
#include <string_view>
#include <vector>

#include "bankimport/csv_statement.h"
#include "members/member.h"
#include "model/refusal.h"

namespace tilivakka::members {

/// Which column (1-based; 0 for none) holds what; the name and the class are needed.
struct MemberCsvColumns {
  int name = 0;
  int feeClass = 0;
  int email = 0;
  int address = 0;
  friend bool operator==(const MemberCsvColumns&, const MemberCsvColumns&) = default;
};

/// The columns proposed from the first record's names ("Nimi", "Jäsen"; "Luokka",
/// "Jäsenmaksuluokka", "Jäsenlaji"; "Sähköposti", "Email"; "Osoite"), 0 where none fits.
MemberCsvColumns proposeMemberColumns(const CsvTable& table);

/// What the import would add: the members in the file's order.
struct MemberCsvImport {
  std::vector<Member> members;  // without ids and references: addMember gives them
  int skipped = 0;              // rows of members already in the register, by the same name
};

/// Reads the members of the table by the columns. The first record is a header when its class
/// column names no fee class. Refused whole, naming the row ("Rivi 4: ..."), for a row without a
/// name, with a class the register lacks, with a text too long, or too short for the columns;
/// refused when the name or class column is missing or the file has no members.
Result<MemberCsvImport> readMemberCsv(const CsvTable& table, const MemberCsvColumns& columns,
                                      const MemberRegister& members);

}  // namespace tilivakka::members
