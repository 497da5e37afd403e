#pragma once

// Dialog templates as a dialog manager reads them: controls by numeric ID, with positions and
// sizes in dialog units (a quarter of the dialog font's average character width across, an
// eighth of its height down).

#include <cstdint>
#include <span>
#include <string_view>

namespace tilivakka::platform {

enum class ControlKind {
  StaticText,
  Edit,
  PushButton,
  ListBox,
  DropDownList,
  GroupBox,
  Icon,
};

/// Style bits of a control; combine with |.
enum ControlStyle : std::uint32_t {
  kNoStyle = 0,
  kBorder = 1u << 0,          // edit: framed
  kTabStop = 1u << 1,         // reached with Tab
  kReadOnly = 1u << 2,        // edit: shows text, takes no typing
  kAlignRight = 1u << 3,      // text and edit
  kAlignCenter = 1u << 4,     // text
  kDisabled = 1u << 5,        // starts disabled
  kDefaultButton = 1u << 6,   // pressed by Enter
  kVerticalScroll = 1u << 7,  // list box: the scroll bar is always shown
  kExpandTabs = 1u << 8,      // list box: tab characters align at the default stops
};

/// No ID: a label, frame or picture the dialog never addresses.
inline constexpr int kNoControlId = -1;

struct ControlTemplate {
  int id;
  ControlKind kind;
  std::string_view text;  // Windows-1252; for an icon, the icon's resource number as text
  int x, y, width, height;
  std::uint32_t style = kNoStyle;
  /// Edit fields: the most characters that can be typed (what fits in the field); 0 for none.
  int maxLength = 0;
};

struct DialogTemplate {
  int id;
  std::string_view caption;  // Windows-1252
  int x, y, width, height;
  /// With a system menu the dialog has a close button, which sends the cancel command.
  bool systemMenu;
  /// In tab order.
  std::span<const ControlTemplate> controls;
};

/// The command that Escape and the window's close button send, as a dialog manager does.
inline constexpr int kCancelCommand = 2;
/// The command Enter sends when the dialog has no default button.
inline constexpr int kOkCommand = 1;

}  // namespace tilivakka::platform
