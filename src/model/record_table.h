#pragma once

#include <cassert>
#include <span>
#include <utility>
#include <vector>

namespace tilivakka {

/// A table of records addressed from 1 to count(), as the book file and the dialogs number
/// them. There is no slot 0, and no begin()/end(): walk the slots with
/// `for (int i = 1; i <= table.count(); ++i)`, or hand all() to an algorithm.
template <class Record>
class RecordTable {
 public:
  int count() const { return static_cast<int>(records_.size()); }

  /// The record at slot index, 1..count().
  Record& operator[](int index) {
    assert(index >= 1 && index <= count());
    return records_[static_cast<std::size_t>(index - 1)];
  }
  const Record& operator[](int index) const {
    assert(index >= 1 && index <= count());
    return records_[static_cast<std::size_t>(index - 1)];
  }

  /// Every record, slot 1 first and slot count() last.
  std::span<Record> all() { return records_; }
  std::span<const Record> all() const { return records_; }

  /// Adds a record at slot count() + 1 and gives it.
  template <class... Arguments>
  Record& append(Arguments&&... arguments) {
    return records_.emplace_back(std::forward<Arguments>(arguments)...);
  }
  /// Removes the record at slot index; the records behind it move down one slot, in order.
  void remove(int index) {
    assert(index >= 1 && index <= count());
    records_.erase(records_.begin() + (index - 1));
  }
  /// Removes the record at slot count().
  void removeLast() {
    assert(count() > 0);
    records_.pop_back();
  }
  /// No records, and the memory they took is given back.
  void clear() {
    records_.clear();
    records_.shrink_to_fit();
  }

  /// Room for this many records before the table grows again.
  void reserve(std::size_t records) { records_.reserve(records); }
  std::size_t capacity() const { return records_.capacity(); }

 private:
  std::vector<Record> records_;
};

}  // namespace tilivakka
