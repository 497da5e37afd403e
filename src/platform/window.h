#pragma once

// What the program needs of a window system, whichever backend provides it: Qt for the real
// program, the console for batch commands, a script for tests. Texts are Windows-1252 bytes, as
// everywhere in the program; a backend converts them where it meets Unicode.

#include <string_view>

#include "model/refusal.h"

namespace tilivakka::platform {

using tilivakka::MessageIcon;
enum class MessageButtons {
  Ok,
  OkCancel,
  OkCancelDefaultCancel,  // Enter chooses Peruuta: for a question the user did not bring on
  YesNo,
};
enum class MessageAnswer { Ok, Cancel, Yes, No };
enum class CursorShape { Arrow, Wait };

/// A window that owns modal message boxes: the main window or a running dialog.
class Window {
 public:
  virtual ~Window() = default;

  /// Shows a modal message box over this window; "\n" in the text breaks the line. Gives the
  /// button the user chose.
  virtual MessageAnswer messageBox(std::string_view text, std::string_view caption,
                                   MessageIcon icon, MessageButtons buttons) = 0;

  /// The mouse cursor shown over the program from now on (the wait cursor during long commands).
  virtual void setCursor(CursorShape shape) = 0;
};

/// Tells the user of a refusal in an Ok box over owner.
inline void showRefusal(Window& owner, const Refusal& refusal) {
  owner.messageBox(refusal.text, refusal.caption, refusal.icon, MessageButtons::Ok);
}

/// True when the result is done; otherwise tells the user why over owner and gives false:
/// `if (passes(window, commandGuard(book, kNeedAccounts))) ...`.
template <class T>
bool passes(Window& owner, const Result<T>& result) {
  if (!result.ok()) showRefusal(owner, result.refusal());
  return result.ok();
}

/// The answer a user who declines gives to these buttons: Cancel, No, or Ok when Ok is all.
constexpr MessageAnswer negativeAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::OkCancelDefaultCancel:
      return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    case MessageButtons::Ok:
      break;
  }
  return MessageAnswer::Ok;
}

}  // namespace tilivakka::platform
