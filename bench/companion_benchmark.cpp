// The save of the largest book with its companion and a change log of 1000 lines, beside the save
// of the book's file alone as it was before the companion:
// tilivakka_companion_benchmark FOLDER
// FOLDER is where the books are written (on the disk the user's books would be on: the syncs are
// most of a save). Each save follows one changed receipt, as a save after an edit does. Prints
// the medians and the ratio with its target and PASS or MISS.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shared/book_companion.h"
#include "companion/companion_store.h"
#include "file/book_file.h"
#include "support/book_generator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 15;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void changeOneReceipt(tilivakka::Book& book, int run) {
  tilivakka::Kirjaus& receipt = book.receipts[1 + run * 997 % book.receiptCount()];
  receipt.text = "Muutettu " + std::to_string(run);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tilivakka;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);
  Book book = testing::generateBook(testing::BookGeneratorSettings{
      .seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = kMaxRecords});

  const std::string plain = folder + "/tallennus.tvk";
  std::vector<double> bookOnly;
  for (int run = 0; run < kRuns; ++run) {
    changeOneReceipt(book, run);
    const auto start = Clock::now();
    if (!writeBookFile(book, plain, BookFileContent::WholeBook)) return 1;
    bookOnly.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }

  const std::string paired = folder + "/pari.tvk";
  std::filesystem::remove(companionPathOf(paired));
  CompanionSession session;
  startCompanion(session, book);
  const ChangeStamp stamp{1767225600, "kirjanpitaja"};
  for (int line = 0; line < 1000; ++line) {
    session.contents.log.push_back({0, stamp.time, stamp.user, ChangeKind::ReceiptChanged,
                                    "Kuitti " + std::to_string(line + 1), line + 1,
                                    receiptLogText(book.receipts[line + 1]),
                                    receiptLogText(book.receipts[line + 2])});
  }
  std::string sha256;
  if (!writeBookFile(book, paired, BookFileContent::WholeBook, Durability::Synced, 0666, &sha256) ||
      writeCompanion(session, book, paired, sha256, stamp)) {
    std::fprintf(stderr, "cannot write the first pair in %s\n", folder.c_str());
    return 1;
  }
  std::vector<double> withCompanion;
  for (int run = 0; run < kRuns; ++run) {
    changeOneReceipt(book, kRuns + run);
    const auto start = Clock::now();
    if (!writeBookFile(book, paired, BookFileContent::WholeBook, Durability::Synced, 0666,
                       &sha256) ||
        writeCompanion(session, book, paired, sha256, stamp)) {
      return 1;
    }
    withCompanion.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }

  const double before = median(bookOnly);
  const double after = median(withCompanion);
  const double ratio = after / before;
  std::printf("median ms: save of max %.1f, with its companion and a log of %zu lines %.1f\n",
              before, session.contents.log.size(), after);
  std::printf("%-40s %8.2f   target at most 1.5    %s\n", "save with companion / save", ratio,
              ratio <= 1.5 ? "PASS" : "MISS");
  return 0;
}
