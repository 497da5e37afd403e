#pragma once

#include <string>
#include <string_view>

#include "platform/dialog_template.h"
#include "platform/window.h"

namespace tilivakka::platform {

/// What a control tells its dialog.
enum class Notification {
  Clicked,           // a button, or Enter (the default button) and Escape (kCancelCommand)
  TextChanged,       // an edit's text changed, by the user or by setText
  FocusLost,         // an edit lost the input focus
  SelectionChanged,  // a list's selection changed by the user
  DoubleClicked,     // a list line was double-clicked
};

/// A running modal dialog, its controls addressed by ID. Also the owner of the message boxes
/// that the dialog's procedure shows.
class Dialog : public Window {
 public:
  /// Sets an edit's or label's text; an edit then notifies TextChanged, as a dialog manager
  /// does, so a procedure filling its own fields must tell those changes from the user's.
  virtual void setText(int id, std::string_view text) = 0;
  virtual std::string text(int id) const = 0;
  virtual void enable(int id, bool enabled) = 0;
  virtual bool isEnabled(int id) const = 0;
  virtual void setFocus(int id) = 0;

  virtual void clearList(int id) = 0;
  virtual void addListLine(int id, std::string_view line) = 0;
  /// Selects a line of a list box or drop-down list; -1 selects none.
  virtual void setSelection(int id, int index) = 0;
  /// The selected line, -1 for none.
  virtual int selection(int id) const = 0;

  /// Closes the dialog once the current notification has been handled; run gives result.
  virtual void end(int result) = 0;
};

/// The logic of one dialog: what happens when it opens and when a control notifies.
class DialogProcedure {
 public:
  virtual ~DialogProcedure() = default;
  virtual void initialize(Dialog& dialog) = 0;
  virtual void notify(Dialog& dialog, int controlId, Notification notification) = 0;
};

/// Runs dialog templates modally, with the focus, Enter and the notifications as
/// platform/dialog_rules.h says.
class DialogHost {
 public:
  virtual ~DialogHost() = default;
  /// Shows the dialog over owner and returns the result given to Dialog::end once it closed.
  virtual int run(const DialogTemplate& dialog, DialogProcedure& procedure, Window& owner) = 0;
};

}  // namespace tilivakka::platform
