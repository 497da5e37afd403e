#pragma once

#include "platform/window.h"

namespace tilivakka::platform {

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
