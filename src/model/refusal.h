#pragma once

// Why something was not done, as a value: the core and the report logic return it, and whoever
// called them decides how the user hears of it (a message box in the window, a line on the error
// stream in batch, an assertion in a test).

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace tilivakka {

enum class MessageIcon { Stop, Question, Information };

/// The message box the user would be shown: Windows-1252 texts, "\n" breaking the text's lines.
struct Refusal {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::Stop;

  friend bool operator==(const Refusal&, const Refusal&) = default;
};

/// A message that refuses nothing (a note of success) has the same parts.
using Message = Refusal;

/// A value, or the refusal that stands in its place.
template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Refusal refusal) : refusal_(std::move(refusal)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  T& value() {
    assert(ok());
    return *value_;
  }
  const T& value() const {
    assert(ok());
    return *value_;
  }
  const Refusal& refusal() const {
    assert(!ok());
    return *refusal_;
  }

 private:
  std::optional<T> value_;
  std::optional<Refusal> refusal_;
};

/// Done, or why not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Refusal refusal) : refusal_(std::move(refusal)) {}

  bool ok() const { return !refusal_.has_value(); }
  explicit operator bool() const { return ok(); }

  const Refusal& refusal() const {
    assert(!ok());
    return *refusal_;
  }

 private:
  std::optional<Refusal> refusal_;
};

}  // namespace tilivakka
