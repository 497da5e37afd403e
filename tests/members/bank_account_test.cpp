/*
 * Pins down which typed bank account numbers and bank codes are accepted, and the compact and
 * grouped forms an accepted IBAN takes.
 */
#include "members/bank_account.h"

#include <gtest/gtest.h>

namespace tilivakka::members {
namespace {

// Spaces and lower case are forgiven and normalised away, while hyphens are refused.
TEST(Iban, TakesTypedIbansThatCheckAndRefusesTheRest) {
  struct Case {
    const char* typed;
    std::optional<std::string> compact;
  } cases[] = {
      {"FI21 1234 5600 0007 85", "FI2112345600000785"},
      {"fi2112345600000785", "FI2112345600000785"},
      {"DE89 3704 0044 0532 0130 00", "DE89370400440532013000"},
      {"FI21 1234 5600 0007 86", std::nullopt},  // one digit wrong
      {"FI2112345600000785X", std::nullopt},
      {"1121 1234 5600 0007 85", std::nullopt},
      {"FI21-1234-5600-0007-85", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(compactIban(c.typed), c.compact) << c.typed;
  EXPECT_EQ(groupedIban("FI2112345600000785"), "FI21 1234 5600 0007 85");
}

TEST(Bic, IsEightOrElevenCharactersWithTheBankAndCountryInLetters) {
  // Lower case is refused here, so a caller taking typed codes must raise them to capitals first.
  // A digit may stand after the country letters, as in "DABAFIH1".
  for (const char* bic : {"NDEAFIHH", "OKOYFIHHXXX", "DABAFIH1"}) EXPECT_TRUE(isBic(bic)) << bic;
  for (const char* bic : {"", "NDEAFI", "NDEAFIHHX", "ND3AFIHH", "ndeafihh"}) {
    EXPECT_FALSE(isBic(bic)) << bic;
  }
}

}  // namespace
}  // namespace tilivakka::members
