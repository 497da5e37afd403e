#pragma once

#include <span>
#include <string_view>

#include "platform/window.h"

namespace tilivakka::platform {

/// The help page that explains a context: {1003, "tilit.html"}.
struct HelpTopic {
  int context;
  std::string_view page;
};

/// The program's help pages by name: the index, and the page of each context number.
struct HelpPages {
  std::string_view index;
  std::span<const HelpTopic> topics;
};

/// The program's help, shown beside the program; nothing it does gives a result.
class Help {
 public:
  virtual ~Help() = default;
  virtual void showIndex(Window& owner) = 0;
  /// The topic of a context number: 1002 general information, 1003 accounts, 1004 receipts.
  virtual void showTopic(Window& owner, int context) = 0;
  /// The program no longer needs the help: its window closes.
  virtual void quit() = 0;
};

}  // namespace tilivakka::platform
