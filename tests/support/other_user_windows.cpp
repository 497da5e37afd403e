/*
 * Answers without ever calling the work, so a caller sees nullopt, not a result.
 */
#include "support/other_user.h"

namespace tilivakka::testing {

OtherUser otherUser() {
  return {-1, -1};
}

std::optional<int> runAsNormalUser(const std::function<int()>&) {
  return std::nullopt;
}

}  // namespace tilivakka::testing
