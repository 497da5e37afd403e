#pragma once

// The dialog manager's rules over a template, for every backend to follow: where the focus
// goes, what Enter presses, which changes a control tells. Both the Qt and the script backend
// ask these, so that tests through the script see what a user sees on the screen.

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/dialog_template.h"

namespace tilivakka::platform {

/// A control by its place in the template's list of controls; none where no control is meant.
using ControlIndex = std::optional<std::size_t>;

/// Whether the control at a place in the template is enabled now.
using ControlEnabled = std::function<bool(std::size_t index)>;

enum class TabDirection {
  Forward,   // Tab
  Backward,  // Shift+Tab
};

/// Whether a control of this kind can hold the input focus: edits, push buttons and lists. A
/// click gives such a control the focus whether or not it is a tab stop.
bool takesFocus(ControlKind kind);

/// The place of the control with this ID; none for kNoControlId and for an ID not in the
/// template.
ControlIndex controlIndex(const DialogTemplate& dialog, int id);

/// Whether the focus may go to the control now: it takes the focus and is enabled. Giving the
/// focus to one that may not leaves the focus where it was.
bool mayHoldFocus(const DialogTemplate& dialog, std::size_t index, const ControlEnabled& enabled);

/// Where Tab moves the focus from the control at from: to the next enabled tab stop after it
/// in the template's order (before it, going Backward), round past the end. From a control
/// that is no tab stop too, as a dialog manager does: Tab from "Kopioi selitys", which follows
/// "Selitys" in its template, goes on to "Päiväys". The only tab stop keeps the focus. From
/// none, the first (Backward the last) enabled tab stop; none when there is no enabled tab stop.
ControlIndex nextTabStop(const DialogTemplate& dialog, ControlIndex from, TabDirection direction,
                         const ControlEnabled& enabled);

/// The control that gets the focus when the dialog shows and its procedure gave the focus to
/// none: the first enabled tab stop, or none.
ControlIndex initialFocus(const DialogTemplate& dialog, const ControlEnabled& enabled);

/// Where the focus goes when the control that holds it is disabled: on to the next enabled tab
/// stop, as Tab would take it; none when there is no other.
ControlIndex focusAfterDisabling(const DialogTemplate& dialog, std::size_t disabled,
                                 const ControlEnabled& enabled);

/// The ID whose Clicked Enter sends, the focus being at focused. A push button with the focus
/// is the default one while it has it (Enter on "Peruuta" cancels); otherwise the template's
/// default button, or kOkCommand in a dialog without one. None when that button is disabled:
/// Enter then does nothing.
std::optional<int> enterCommand(const DialogTemplate& dialog, ControlIndex focused,
                                const ControlEnabled& enabled);

/// Whether setText on a control of this kind notifies TextChanged: an edit's does, every time,
/// whether or not the text differs, so a procedure filling its own fields must tell those
/// changes from the user's. Labels, buttons and frames only show the text.
bool setTextNotifies(ControlKind kind);

/// Whether a control of this kind notifies FocusLost when the focus leaves it: edits only,
/// and only once the dialog shows; what moves the focus while the procedure sets the dialog up
/// tells nothing. A message box or another dialog opening over the dialog takes the focus from
/// its field too, which gets it back untold once that has closed.
bool notifiesFocusLost(ControlKind kind);

}  // namespace tilivakka::platform
