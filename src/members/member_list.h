#pragma once

// "Jäsenmaksut": the members with their fee, reference and state, the totals under them, the
// fee classes and the bank account, as the window shows them. The window draws it and forwards
// what the user does; nothing here is kept until the caller keeps members().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "members/member.h"
#include "members/member_csv.h"
#include "model/book.h"
#include "model/refusal.h"

namespace tilivakka::members {

enum class MemberColumn { Name, FeeClass, Fee, Reference, RfReference, State };
inline constexpr int kMemberColumnCount = 6;

/// The column's title (Windows-1252): "Nimi", "Jäsenmaksuluokka", "Maksu", "Viitenumero",
/// "RF-viite", "Tila".
std::string_view memberColumnTitle(MemberColumn column);

class MemberList {
 public:
  /// The register over the book whose receipts pay the fees; lastStatementIban is the account of
  /// the last statement imported (empty for none), proposed while no bank account is given.
  MemberList(const Book& book, MemberRegister members, std::string lastStatementIban);

  const MemberRegister& members() const { return members_; }
  /// True once anything was changed.
  bool changed() const { return changed_; }

  int rowCount() const { return static_cast<int>(members_.members.size()); }
  const Member& member(int row) const { return members_.members[static_cast<std::size_t>(row)]; }
  /// The cell's text (Windows-1252).
  std::string cell(int row, MemberColumn column) const;
  /// The line under the list: "Jäseniä 3, joista maksanut 1. Maksuja 105,00, maksettu 30,00,
  /// avoinna 75,00."
  std::string totals() const;

  /// A new member with the next reference; its row. Refused as addMember refuses.
  Result<int> addMember(Member member);
  /// The member at row with these fields; its id and reference stay.
  Result<void> changeMember(int row, Member member);
  void removeMember(int row);

  /// A new fee class from the typed name, amount ("30,00") and account number; refused, naming
  /// the field, for an empty or too long name, one already there, an amount that is not above 0
  /// or too large, or an account that is not an income account of the chart.
  Result<void> addFeeClass(std::string_view name, std::string_view amount,
                           std::string_view account);
  /// The class at index with these fields; refused as addFeeClass.
  Result<void> changeFeeClass(int index, std::string_view name, std::string_view amount,
                              std::string_view account);
  /// Refused while a member is in the class.
  Result<void> removeFeeClass(int index);

  /// The bank account the requests name, from the typed IBAN and BIC (the BIC may be empty);
  /// refused for an IBAN that does not check or a BIC of the wrong shape.
  Result<void> setBankAccount(std::string_view iban, std::string_view bic);
  /// The IBAN to show in the field: the kept one, else the last statement's.
  std::string shownIban() const;
  std::string shownBic() const;

  /// Adds the members that a CSV import read; gives how many were added.
  Result<int> addImported(const MemberCsvImport& imported);

 private:
  Result<FeeClass> checkedFeeClass(std::string_view name, std::string_view amount,
                                   std::string_view account, int skipIndex) const;

  const Book& book_;
  MemberRegister members_;
  std::string lastStatementIban_;
  bool changed_ = false;
};

}  // namespace tilivakka::members
