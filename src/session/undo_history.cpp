/*
 * Stores the contents of a book as lists of shared record blocks and moves the book back and forth
 * over them. A command is framed by before(), which takes the content ahead of it, and record(),
 * which makes that content a step if a change was stored. undo() and redo() both go through
 * takeOver(), which exchanges the book's present content for the step's and puts the present one
 * on the other stack. States are told apart by number, and comparing current_ with saved_ decides
 * whether the book counts as modified.
 */
#include "session/undo_history.h"

#include <algorithm>

namespace tilivakka {

namespace {

// About 100 kB of receipts: a store costs one such block, a restore copies them all.
constexpr int kBlockRecords = 1024;

// Blocks are matched by position, so appending to 2500 records (1024, 1024 and 452) copies the
// third block only, while a record inserted or removed early shifts those after it and the blocks
// from there on are made anew.
template <class Record>
std::vector<std::shared_ptr<const std::vector<Record>>> blocksOf(
    const RecordTable<Record>& table,
    const std::vector<std::shared_ptr<const std::vector<Record>>>* like) {
  std::vector<std::shared_ptr<const std::vector<Record>>> blocks;
  const auto records = table.all();
  for (std::size_t start = 0, index = 0; start < records.size(); start += kBlockRecords, ++index) {
    const auto part =
        records.subspan(start, std::min<std::size_t>(kBlockRecords, records.size() - start));
    if (like != nullptr && index < like->size()) {
      const auto& candidate = (*like)[index];
      // With both ends given, ranges of unequal length compare unequal, so a last block that grew
      // or shrank is never shared by mistake.
      if (std::equal(part.begin(), part.end(), candidate->begin(), candidate->end())) {
        blocks.push_back(candidate);
        continue;
      }
    }
    blocks.push_back(std::make_shared<const std::vector<Record>>(part.begin(), part.end()));
  }
  return blocks;
}

template <class Record>
RecordTable<Record> tableOf(const std::vector<std::shared_ptr<const std::vector<Record>>>& blocks) {
  RecordTable<Record> table;
  std::size_t count = 0;
  for (const auto& block : blocks) count += block->size();
  table.reserve(count);
  for (const auto& block : blocks) {
    for (const Record& record : *block) table.append(record);
  }
  return table;
}

template <class Record>
std::size_t blockBytesNotIn(const std::vector<std::shared_ptr<const std::vector<Record>>>& blocks,
                            std::unordered_set<const void*>& counted) {
  // The list of pointers belongs to each content alone and is counted every time. sizeof does not
  // evaluate front(), so an empty list is allowed.
  std::size_t bytes = blocks.capacity() * sizeof(blocks.front());
  for (const auto& block : blocks) {
    if (!counted.insert(block.get()).second) continue;
    bytes += sizeof(*block) + block->capacity() * sizeof(Record);
  }
  return bytes;
}

}  // namespace

BookContent::BookContent(const Book& book, const BookContent* like)
    : info_(book.info),
      accounts_(blocksOf(book.accounts, like != nullptr ? &like->accounts_ : nullptr)),
      receipts_(blocksOf(book.receipts, like != nullptr ? &like->receipts_ : nullptr)) {}

void BookContent::restoreInto(Book& book) const {
  book.info = info_;
  book.accounts = tableOf(accounts_);
  book.receipts = tableOf(receipts_);
}

std::size_t BookContent::bytesNotIn(std::unordered_set<const void*>& counted) const {
  return sizeof(*this) + blockBytesNotIn(accounts_, counted) + blockBytesNotIn(receipts_, counted);
}

UndoHistory::Before UndoHistory::before(const Book& book) const {
  // The last step's content differs from the book by that step alone: the rest is shared.
  const BookContent* like = undo_.empty() ? nullptr : &undo_.back().content;
  return Before(BookContent(book, like), book.storedChanges);
}

void UndoHistory::record(Before before, const Book& book, std::string name) {
  // Returning before redo_ is cleared lets a command that stored nothing keep the steps that could
  // be redone.
  if (book.storedChanges == before.storedChanges_) return;
  redo_.clear();
  // The step takes the number of the state before the command, and only then does the book get a
  // new one. In a fresh history the step gets 1 and current_ becomes 2; undoing brings back 1,
  // which equals saved_, so the book is unmodified.
  undo_.push_back({std::move(before.content_), std::move(name), current_});
  current_ = nextState_++;
  keepWithinLimits();
}

void UndoHistory::undo(Book& book) {
  takeOver(undo_, redo_, book);
}

void UndoHistory::redo(Book& book) {
  takeOver(redo_, undo_, book);
}

void UndoHistory::takeOver(std::deque<Step>& from, std::deque<Step>& to, Book& book) {
  if (from.empty()) return;
  Step step = std::move(from.back());
  from.pop_back();
  // The present content must be taken before restoreInto() overwrites the book. Comparing it with
  // the step's content shares the blocks the two have in common.
  to.push_back({BookContent(book, &step.content), step.name, current_});
  step.content.restoreInto(book);
  current_ = step.state;
  book.modified = current_ != saved_;
  book.balancesCalculated = false;
  // Going back counts as a stored change too: the counter only rises, so whoever compares it with
  // an earlier value notices.
  ++book.storedChanges;
  keepWithinLimits();
}

void UndoHistory::restart(const Book& book) {
  undo_.clear();
  redo_.clear();
  current_ = nextState_++;
  // No state ever gets the number 0, so a book opened with unsaved changes stays modified through
  // every undo and redo until saved() is called.
  saved_ = book.modified ? 0 : current_;
}

std::size_t UndoHistory::bytes() const {
  std::unordered_set<const void*> counted;
  std::size_t bytes = 0;
  for (const Step& step : undo_) bytes += step.content.bytesNotIn(counted) + step.name.capacity();
  for (const Step& step : redo_) bytes += step.content.bytesNotIn(counted) + step.name.capacity();
  return bytes;
}

void UndoHistory::keepWithinLimits() {
  // The steps farthest from the book go first: the oldest undo, then the last redo.
  while (!undo_.empty() || !redo_.empty()) {
    // The step count is tested first because bytes() walks every block. A single step larger than
    // the byte limit is dropped as well, which leaves the history empty.
    if (stepCount() <= limits_.steps && bytes() <= limits_.bytes) return;
    if (!undo_.empty()) {
      undo_.pop_front();
    } else {
      redo_.pop_front();
    }
  }
}

}  // namespace tilivakka
