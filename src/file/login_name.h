#pragma once

#include <string>

namespace tilivakka {

/// The name the user logged in with, as the system knows the process's user; the number
/// ("1000") when it has no name.
std::string loginName();

}  // namespace tilivakka
