#pragma once

#include <cstdio>
#include <string>

namespace tilivakka {

/// `tilivakka --reference BASE`: the member's reference made of a base of 3 to 19 digits, as
/// two lines without blanks, the national reference and its RF form ("12345672\nRF8512345672\n").
/// Gives 0, or 64 with the reason on errors for any other base.
int runReference(const std::string& base, std::FILE* output, std::FILE* errors);

}  // namespace tilivakka
