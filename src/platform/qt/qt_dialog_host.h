#pragma once

#include <QFont>
#include <QLineEdit>
#include <QRect>
#include <QString>

#include "platform/dialog.h"

namespace tilivakka::platform {

/// The dialogs' font: Liberation Sans 8 pt stands in for the "MS Sans Serif" 8 of the old
/// dialogs, a sans serif of nearly the same base units (6 x 12 pixels at 96 dpi against 6 x 13).
QFont dialogFont();

/// A font's dialog base units as a dialog manager takes them: the average width of the letters
/// "A".."Z" and "a".."z" (the width of all 52 / 26, plus 1, halved) and the character height.
struct DialogBaseUnits {
  int x;
  int y;
};
DialogBaseUnits dialogBaseUnits(const QFont& font);

/// A template rectangle in dialog units as pixels: a quarter of the average width across, an
/// eighth of the height down, each rounded to the nearest pixel.
QRect dialogUnitsToPixels(DialogBaseUnits units, int x, int y, int width, int height);

/// The width in pixels that an edit field's text has: the field's less its frame and margins.
int textRoom(const QLineEdit& edit);

/// The narrowest a shown text is drawn, in per cent of its font's normal width (a condensed
/// face's), before it is left clipped.
inline constexpr int kNarrowestStretch = 75;

/// The object name a dialog's control carries: its ID, as "2903".
QString controlObjectName(int id);

/// Runs dialog templates as QDialogs, modal over the owner's window. Escape and the close
/// button notify kCancelCommand and close nothing; the dialog closes only through end().
class QtDialogHost final : public DialogHost {
 public:
  int run(const DialogTemplate& dialog, DialogProcedure& procedure, Window& owner) override;
};

}  // namespace tilivakka::platform
