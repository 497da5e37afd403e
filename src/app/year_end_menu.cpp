/*
 * Answers false to every command and leaves the shell untouched.
 */
#include "app/year_end_menu.h"

namespace tilivakka {

bool runYearEndMenuCommand(Shell&, int) {
  return false;
}

}  // namespace tilivakka
