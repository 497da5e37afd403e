/*
 * Reads new members from a CSV table in two steps: proposeMemberColumns guesses the columns from
 * the first record, and readMemberCsv reads the rows by the columns it is given. Column numbers
 * start at 1, and 0 stands for a column not chosen. The import is all or nothing: the first faulty
 * row refuses the whole file. The register is only read, for its fee classes and the names it
 * already has.
 */
#include "members/member_csv.h"

#include "model/windows1252.h"

namespace tilivakka::members {

namespace {

Refusal csvRefusal(std::string_view text) {
  return {std::string(text), std::string("Jäsenten tuonti"_w), MessageIcon::Stop};
}

// The blank case is handled first because the length below needs both positions to be found.
std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

const FeeClass* classNamed(const MemberRegister& members, std::string_view name) {
  const std::string wanted = lowerWindows1252(trimmed(name));
  for (const FeeClass& feeClass : members.classes) {
    if (lowerWindows1252(feeClass.name) == wanted) return &feeClass;
  }
  return nullptr;
}

// Only the cell is put in lower case, so the names passed in must be in lower case already.
bool headerMatches(std::string_view cell, std::initializer_list<std::string_view> names) {
  const std::string lower = lowerWindows1252(trimmed(cell));
  for (const std::string_view name : names) {
    if (lower == name) return true;
  }
  return false;
}

}  // namespace

MemberCsvColumns proposeMemberColumns(const CsvTable& table) {
  MemberCsvColumns columns;
  if (table.records.empty()) return columns;
  const std::vector<std::string>& header = table.records.front();
  for (std::size_t i = 0; i < header.size(); ++i) {
    const int column = static_cast<int>(i) + 1;
    const std::string_view cell = header[i];
    // The first column that matches keeps its place, as the test for 0 shuts out later ones. A
    // header of "Nimi", "Luokka", "Nimi" gives name 1 and feeClass 2.
    if (columns.name == 0 && headerMatches(cell, {"nimi", "jäsen"_w, "jäsenen nimi"_w})) {
      columns.name = column;
    } else if (columns.feeClass == 0 && headerMatches(cell, {"luokka", "jäsenmaksuluokka"_w,
                                                             "jäsenlaji"_w, "maksuluokka"})) {
      columns.feeClass = column;
    } else if (columns.email == 0 &&
               headerMatches(cell, {"sähköposti"_w, "email", "e-mail", "sposti"})) {
      columns.email = column;
    } else if (columns.address == 0 && headerMatches(cell, {"osoite", "postiosoite"})) {
      columns.address = column;
    }
  }
  return columns;
}

Result<MemberCsvImport> readMemberCsv(const CsvTable& table, const MemberCsvColumns& columns,
                                      const MemberRegister& members) {
  if (columns.name <= 0 || columns.feeClass <= 0) {
    return csvRefusal("Valitse nimen ja jäsenmaksuluokan sarakkeet."_w);
  }
  MemberCsvImport imported;
  // An unchosen column or one past the record's end reads as empty, which lets the class be looked
  // up before the record's width is checked.
  const auto cellOf = [](const std::vector<std::string>& record, int column) {
    return column > 0 && static_cast<std::size_t>(column) <= record.size()
               ? trimmed(record[static_cast<std::size_t>(column - 1)])
               : std::string();
  };
  for (std::size_t i = 0; i < table.records.size(); ++i) {
    const std::vector<std::string>& record = table.records[i];
    // The refusals name the row by table.lines, whose entries run parallel to the records.
    const std::string row = "Rivi " + std::to_string(table.lines[i]) + ": ";
    const std::string className = cellOf(record, columns.feeClass);
    const FeeClass* feeClass = classNamed(members, className);
    // The first record is taken as a header when its class cell names no class of the register. A
    // file without a header thus keeps its first row, provided that row's class is known.
    if (i == 0 && feeClass == nullptr) continue;  // the header
    // Unchosen columns are 0 and do not widen the demand. With name 1, class 2 and email 4, a
    // record of three cells is refused instead of being read with an empty email.
    const int widest = std::max({columns.name, columns.feeClass, columns.email, columns.address});
    if (static_cast<int>(record.size()) < widest) {
      return csvRefusal(row + std::string("rivillä on vain "_w) + std::to_string(record.size()) +
                        " saraketta.");
    }
    Member member;
    member.name = cellOf(record, columns.name);
    member.email = cellOf(record, columns.email);
    member.address = cellOf(record, columns.address);
    if (member.name.empty()) return csvRefusal(row + "nimi puuttuu.");
    if (feeClass == nullptr) {
      return csvRefusal(row + std::string("jäsenmaksuluokkaa \""_w) + className + "\" ei ole.");
    }
    member.feeClass = feeClass->id;
    // The same length limits as in addMember, tested here so that the refusal can name the row.
    if (member.name.size() > kMemberNameLength || member.email.size() > kEmailLength ||
        member.address.size() > kAddressLength) {
      return csvRefusal(row + std::string("nimi, sähköposti tai osoite on liian pitkä."_w));
    }
    bool known = false;
    // Case is ignored but word order counts, unlike in sameName. The comparison is with the
    // register alone, so two rows of the file with the same new name are both kept.
    for (const Member& existing : members.members) {
      known = known || lowerWindows1252(existing.name) == lowerWindows1252(member.name);
    }
    if (known) {
      ++imported.skipped;
      continue;
    }
    imported.members.push_back(std::move(member));
  }
  // A file whose members are all in the register already is not refused; it gives an empty list
  // and the number skipped.
  if (imported.members.empty() && imported.skipped == 0) {
    return csvRefusal("Tiedostossa ei ole jäseniä."_w);
  }
  return imported;
}

}  // namespace tilivakka::members
