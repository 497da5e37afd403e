/*
 * Claims no menu command: the answer is false whatever the number.
 */
#include "app/export_menu.h"

namespace tilivakka {

bool runExportMenuCommand(Shell&, int) {
  return false;
}

}  // namespace tilivakka
