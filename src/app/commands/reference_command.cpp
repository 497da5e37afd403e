/*
 * Turns a reference base into its national form, derives the RF form from that result and writes
 * both with a single call; a refused base puts nothing on output.
 */
#include "app/commands/reference_command.h"

#include "members/reference.h"

namespace tilivakka {

int runReference(const std::string& base, std::FILE* output, std::FILE* errors) {
  const std::optional<std::string> reference = members::finnishReference(base);
  if (!reference) {
    std::fprintf(errors, "tilivakka: viitenumeron perusosa on 3 - 19 numeroa: %s\n", base.c_str());
    return 64;  // EX_USAGE, as for any wrong option
  }
  const std::string lines = *reference + "\n" + members::rfReference(*reference) + "\n";
  std::fwrite(lines.data(), 1, lines.size(), output);
  return 0;
}

}  // namespace tilivakka
