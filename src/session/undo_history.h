#pragma once

// "Kumoa" and "Tee uudelleen": the book as it stood before each command that changed it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/book.h"

namespace tilivakka {

/// What a step gives back: the general information, the chart and the receipts; never the
/// book's file, its flags or the counters of the run. The tables are kept in blocks that a
/// content shares with the one it was made beside wherever they hold the same records, so
/// that storing one receipt of a large book costs one block, not another book.
class BookContent {
 public:
  BookContent() = default;
  /// The content of book, sharing the blocks that are equal to those of like (none: nothing
  /// shared).
  BookContent(const Book& book, const BookContent* like);

  /// The book's texts and records become these; its flags and file are left as they were.
  void restoreInto(Book& book) const;

  /// Adds the blocks not in counted to it and gives their bytes.
  std::size_t bytesNotIn(std::unordered_set<const void*>& counted) const;

 private:
  template <class Record>
  using Block = std::shared_ptr<const std::vector<Record>>;

  BookInfo info_;
  std::vector<Block<Tili>> accounts_;
  std::vector<Block<Kirjaus>> receipts_;
};

/// How much history is kept: the oldest steps go first once either limit is passed.
struct UndoLimits {
  std::size_t steps = 100;
  std::size_t bytes = std::size_t{200} << 20;
};

/// The undo and redo steps of the open book. A step holds the book as it was on the other side
/// of a command, and its name as the menu shows it ("Tuo tiliote (12 kuittia)"). The history
/// knows which state was saved last, so that undoing back to it leaves nothing unsaved.
class UndoHistory {
 public:
  explicit UndoHistory(UndoLimits limits = {}) : limits_(limits) {}

  /// The book as it stood before a command that may change it.
  class Before {
   public:
    Before(Before&&) = default;
    Before& operator=(Before&&) = default;

   private:
    friend class UndoHistory;
    Before(BookContent content, std::uint64_t storedChanges)
        : content_(std::move(content)), storedChanges_(storedChanges) {}
    BookContent content_;
    std::uint64_t storedChanges_;
  };
  Before before(const Book& book) const;

  /// After the command: when it stored a change (book's storedChanges moved since before), the
  /// step named name, which replaces the steps that could be redone.
  void record(Before before, const Book& book, std::string name);

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  /// The names of the steps undo and redo would take; empty when there is none.
  std::string undoName() const { return undo_.empty() ? std::string() : undo_.back().name; }
  std::string redoName() const { return redo_.empty() ? std::string() : redo_.back().name; }

  /// Takes the book back over the last step, or forward over the last step undone. As a step
  /// itself does, the book is then unsaved and its balances uncalculated, except that reaching
  /// the state last saved leaves it saved. Nothing happens when there is no such step.
  void undo(Book& book);
  void redo(Book& book);

  /// The book was saved as it stands now.
  void saved() { saved_ = current_; }
  /// Another book is open: no steps, and saved unless the book has unsaved changes.
  void restart(const Book& book);

  /// The memory the steps take, blocks shared between them counted once.
  std::size_t bytes() const;
  std::size_t stepCount() const { return undo_.size() + redo_.size(); }

 private:
  struct Step {
    BookContent content;
    std::string name;
    std::uint64_t state;  // the state the content is
  };
  void takeOver(std::deque<Step>& from, std::deque<Step>& to, Book& book);
  void keepWithinLimits();

  UndoLimits limits_;
  std::deque<Step> undo_;  // oldest first
  std::deque<Step> redo_;  // the next one to redo last
  // Each state of the book the history has seen gets a number of its own; 0 is none.
  std::uint64_t current_ = 1;
  std::uint64_t saved_ = 1;
  std::uint64_t nextState_ = 2;
};

}  // namespace tilivakka
