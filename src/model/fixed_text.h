#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilivakka {

/// A text field of a record: at most Capacity Windows-1252 bytes, kept in place so that a record
/// stays one flat value. Longer texts are cut to their first Capacity bytes on assignment, which
/// is how the file reader and the dialogs enforce the format's limits.
template <std::size_t Capacity>
class FixedText {
  static_assert(Capacity < 256);

 public:
  static constexpr std::size_t capacity = Capacity;

  constexpr FixedText() = default;
  constexpr FixedText(std::string_view text) { assign(text); }

  constexpr void assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
    std::copy_n(text.data(), length_, bytes_.data());
  }
  constexpr FixedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  constexpr std::string_view view() const { return {bytes_.data(), length_}; }
  std::string str() const { return std::string(view()); }
  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }

  friend constexpr bool operator==(const FixedText& a, const FixedText& b) {
    return a.view() == b.view();
  }
  friend constexpr bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, Capacity> bytes_{};
  std::uint8_t length_ = 0;
};

}  // namespace tilivakka
