#pragma once

#include "model/money.h"

namespace tilivakka::testing {

/// Sets the decimal separator for one test and restores the previous one.
class DecimalSeparatorScope {
 public:
  explicit DecimalSeparatorScope(char separator) : previous_(decimalSeparator()) {
    setDecimalSeparator(separator);
  }
  ~DecimalSeparatorScope() { setDecimalSeparator(previous_); }
  DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
  DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

 private:
  char previous_;
};

}  // namespace tilivakka::testing
