#pragma once

// What a screen reader calls a dialog's fields: the names that the template's static texts
// give them, read off the template as a sighted user reads the dialog.

#include <string>
#include <vector>

#include "platform/dialog_rules.h"
#include "platform/dialog_template.h"

namespace tilivakka::platform {

/// A field's name and the static text that labels it.
struct ControlLabel {
  std::string name;  // Windows-1252; empty for a control that is not a field
  /// The static text that stands just left of the field on its row; none when there is none,
  /// or when it stands before another field of the row, which it labels.
  ControlIndex label = {};
};

/// For each control in the template's order, the label of an edit, list or drop-down list.
/// The name is the static text nearest left of the field on its row ("Numero:" before the
/// number), then the text nearest above it in its column ("DEBET" over a column of amounts),
/// each without its colon or "&". A text above counts only from the field's own frame (group
/// box), and beside a row's label only inside a frame; two fields outside any frame that would
/// share their row's name take the text above them wherever it is ("Summa DEBET" and
/// "Summa KREDIT"). A field with neither is named as the field nearest left of it on its row:
/// a line's account name and type are the line's "Tili".
std::vector<ControlLabel> controlLabels(const DialogTemplate& dialog);

}  // namespace tilivakka::platform
