#pragma once

// A small association for the members' tests: two fee classes, three members and a book with the
// fee accounts and a bank account.

#include "members/member.h"
#include "model/book.h"
#include "model/windows1252.h"
#include "support/book_builder.h"

namespace tilivakka::members::testing {

inline constexpr std::int16_t kBank = 1910;
inline constexpr std::int16_t kFees = 3000;
inline constexpr std::int16_t kFamilyFees = 3010;

inline Book feeBook() {
  Book book;
  book.info.associationName = "Kylän Nuorisoseura ry"_w;
  book.info.periodStart = "1.1.2026";
  book.info.periodEnd = "31.12.2026";
  tilivakka::testing::addAccount(book, kBank, AccountType::Asset, "Pankkitili");
  tilivakka::testing::addAccount(book, 2000, AccountType::Capital, "Oma pääoma");
  tilivakka::testing::addAccount(book, 2900, AccountType::Result, "Tilikauden tulos");
  tilivakka::testing::addAccount(book, kFees, AccountType::Income, "Jäsenmaksut");
  tilivakka::testing::addAccount(book, kFamilyFees, AccountType::Income, "Perhejäsenmaksut");
  return book;
}

/// Matti (Varsinainen 30,00, reference 10003), Maija (Perhe 45,00, 10016) and Ville
/// (Varsinainen, 10029).
inline MemberRegister feeRegister() {
  MemberRegister members;
  members.classes = {{1, "Varsinainen", 3000, kFees}, {2, "Perhe", 4500, kFamilyFees}};
  members.bankAccounts = {{"FI2112345600000785", "NDEAFIHH"}};
  for (const auto& [name, feeClass] :
       {std::pair<std::string, std::int64_t>{"Matti Meikäläinen"_w, 1},
        {"Maija Virtanen", 2},
        {"Ville Vallaton", 1}}) {
    Member member;
    member.name = name;
    member.feeClass = feeClass;
    (void)addMember(members, member);
  }
  return members;
}

/// The receipt "Tuo" makes of a fee paid into the bank, and its payment as the register keeps it.
inline FeePayment bookFee(Book& book, MemberRegister& members, std::int64_t member, Money amount,
                          PackedDate date, std::int16_t account = kFees) {
  const std::string text = "Maksu " + std::to_string(member) + " " + std::to_string(amount);
  tilivakka::testing::addReceipt(book, {{kBank, amount, 0}, {account, 0, amount}}, text, date);
  FeePayment payment{member, date, amount, account, text};
  members.payments.push_back(payment);
  return payment;
}

}  // namespace tilivakka::members::testing
