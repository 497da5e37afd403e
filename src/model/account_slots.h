#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "model/book.h"

namespace tilivakka {

/// The slot findAccount gives for each account number, looked up at once: whatever walks every
/// posting line would otherwise cost lines × accounts. The first slot wins for a repeated
/// number, and number 0 names no account, as for findAccount. Holds the slots of the chart as it
/// was built; rebuild it after the chart changes.
class AccountSlots {
 public:
  explicit AccountSlots(const Book& book) : slots_(std::make_unique<Slots>()) {
    slots_->fill(0);
    for (int i = book.accountCount(); i >= 1; --i) {
      const std::int16_t number = book.accounts[i].number;
      if (number != 0) (*slots_)[key(number)] = static_cast<std::int16_t>(i);
    }
  }
  /// None yet: the accounts come with add, in slot order, from a walk over the chart that has
  /// other work to do, so that the chart is not read once more for the index alone.
  AccountSlots() : slots_(std::make_unique<Slots>()) { slots_->fill(0); }
  /// The account in this slot; slots come in ascending order, so the first slot of a number
  /// stays.
  void add(std::int16_t number, int slot) {
    std::int16_t& kept = (*slots_)[key(number)];
    if (number != 0 && kept == 0) kept = static_cast<std::int16_t>(slot);
  }
  /// The slot (1..accountCount) of the first account with this number; 0 for none.
  int find(std::int16_t number) const { return (*slots_)[key(number)]; }

 private:
  using Slots = std::array<std::int16_t, 1 << 16>;  // slots go up to 32767
  static std::size_t key(std::int16_t number) { return static_cast<std::uint16_t>(number); }
  std::unique_ptr<Slots> slots_;
};

}  // namespace tilivakka
