/*
 * Answers focus and Enter questions from a dialog template and a callback that tells which
 * controls are enabled now; nothing is kept between calls. Tab, the first focus and the move away
 * from a disabled control all go through one circular search in template order, which differs only
 * in where it starts.
 */
#include "platform/dialog_rules.h"

namespace tilivakka::platform {

namespace {

// The style is read before mayHoldFocus checks the range, so index must already be inside the
// list; nextTabStop's modulo sees to that.
bool isTabStop(const DialogTemplate& dialog, std::size_t index, const ControlEnabled& enabled) {
  return (dialog.controls[index].style & kTabStop) != 0 && mayHoldFocus(dialog, index, enabled);
}

}  // namespace

bool takesFocus(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::PushButton ||
         kind == ControlKind::ListBox || kind == ControlKind::DropDownList;
}

ControlIndex controlIndex(const DialogTemplate& dialog, int id) {
  // Several controls may carry kNoControlId, so a search for it would give the first of them.
  if (id == kNoControlId) return std::nullopt;
  for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
    if (dialog.controls[index].id == id) return index;
  }
  return std::nullopt;
}

bool mayHoldFocus(const DialogTemplate& dialog, std::size_t index, const ControlEnabled& enabled) {
  return index < dialog.controls.size() && takesFocus(dialog.controls[index].kind) &&
         enabled(index);
}

ControlIndex nextTabStop(const DialogTemplate& dialog, ControlIndex from, TabDirection direction,
                         const ControlEnabled& enabled) {
  const std::size_t count = dialog.controls.size();
  if (count == 0) return std::nullopt;
  const bool forward = direction == TabDirection::Forward;
  // From none the search starts as if from the last control, so that the first step lands on
  // the first (Backward the other way round). Each control is looked at once, the one it
  // starts from last: the only tab stop keeps the focus.
  std::size_t at = from.has_value() && *from < count ? *from : (forward ? count - 1 : 0);
  for (std::size_t step = 0; step < count; ++step) {
    // Adding count before taking 1 keeps the unsigned index from wrapping below zero: of 5
    // controls, Backward from 0 gives (0 + 5 - 1) % 5 = 4.
    at = forward ? (at + 1) % count : (at + count - 1) % count;
    if (isTabStop(dialog, at, enabled)) return at;
  }
  return std::nullopt;
}

ControlIndex initialFocus(const DialogTemplate& dialog, const ControlEnabled& enabled) {
  return nextTabStop(dialog, std::nullopt, TabDirection::Forward, enabled);
}

ControlIndex focusAfterDisabling(const DialogTemplate& dialog, std::size_t disabled,
                                 const ControlEnabled& enabled) {
  // The search comes back to the disabled control last, so enabled must already give false for it;
  // otherwise a lone tab stop would be returned again.
  return nextTabStop(dialog, disabled, TabDirection::Forward, enabled);
}

std::optional<int> enterCommand(const DialogTemplate& dialog, ControlIndex focused,
                                const ControlEnabled& enabled) {
  if (focused.has_value() && *focused < dialog.controls.size() &&
      dialog.controls[*focused].kind == ControlKind::PushButton) {
    if (!enabled(*focused)) return std::nullopt;
    return dialog.controls[*focused].id;
  }
  for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
    const ControlTemplate& control = dialog.controls[index];
    if (control.kind != ControlKind::PushButton || (control.style & kDefaultButton) == 0) continue;
    // The first default button decides even when disabled: neither a later one nor kOkCommand
    // takes its place.
    if (!enabled(index)) return std::nullopt;
    return control.id;
  }
  return kOkCommand;
}

bool setTextNotifies(ControlKind kind) {
  return kind == ControlKind::Edit;
}

bool notifiesFocusLost(ControlKind kind) {
  return kind == ControlKind::Edit;
}

}  // namespace tilivakka::platform
