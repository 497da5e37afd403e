// The receipts' documents: the receipt list of the largest book opened with 32767 documents
// beside it, against the list without any, and the attach of a 20 MB PDF:
// tilivakka_documents_benchmark FOLDER
// FOLDER is where the book, its companion and its documents are written. The attach is timed as
// the process's own work (its CPU time), apart from the disk's sync, and on the wall clock.
// Prints the medians, the ratio and the attach against their targets with PASS or MISS.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shared/book_companion.h"
#include "app/shared/document_companion.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "documents/receipt_documents.h"
#include "file/book_file.h"
#include "support/book_generator.h"
#include "views/receipt_list.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 15;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

const char* verdict(bool met) {
  return met ? "PASS" : "MISS";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tilivakka;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  const std::string folder = argv[1];
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Book book = testing::generateBook(testing::BookGeneratorSettings{
      .seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = kMaxRecords});
  book.filePath = folder + "/max.tvk";
  book.untitled = false;
  std::string sha256;
  if (!writeBookFile(book, book.filePath, BookFileContent::WholeBook, Durability::Synced, 0666,
                     &sha256)) {
    std::fprintf(stderr, "cannot write %s\n", book.filePath.c_str());
    return 1;
  }
  CompanionSession session;
  (void)readCompanion(session, book, book.filePath, sha256, changeStampNow());
  (void)writeCompanion(session, book, book.filePath, sha256, changeStampNow());

  // The window reads the counts when the companion changed, else from what it read last.
  DocumentCountCache cache;
  const auto listOpened = [&](bool withDocuments, bool readAgain) {
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
      if (readAgain) cache = {};
      const auto start = Clock::now();
      ReceiptList list;
      list.setRows(receiptRows(book));
      if (withDocuments) list.setDocumentCounts(documentCountsOf(session, book, cache));
      runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (list.rowCount() != book.receiptCount()) return -1.0;
    }
    return median(runs);
  };
  const double without = listOpened(false, false);

  // A document for every receipt, as records; the files themselves are not read by the list.
  {
    CompanionOpening opening =
        openCompanion(session.path, CompanionAccess::ReadWrite, std::time(nullptr));
    const Result<> stored = opening.store->transaction([&](CompanionStore& store) {
      for (std::size_t i = 0; i < session.identities.size(); ++i) {
        char digits[65];
        std::snprintf(digits, sizeof digits, "%064zx", i);
        DocumentRecord record{0, digits, "kuitti.jpg", "image/jpeg", 1, 0};
        bool added = false;
        if (!storeDocumentRecord(store, record) ||
            !linkDocument(store, {session.identities[i], record.id}, added)) {
          return false;
        }
      }
      return true;
    });
    if (!stored) {
      std::fprintf(stderr, "cannot store the documents\n");
      return 1;
    }
  }
  const double first = listOpened(true, true);
  const double with = listOpened(true, false);
  const double ratio = with / without;
  std::printf("receipt list of max without documents: %.2f ms\n", without);
  std::printf("receipt list of max with %zu documents, counts read from the companion: %.2f ms\n",
              session.identities.size(), first);
  std::printf("receipt list of max with %zu documents, counts as last read: %.2f ms\n",
              session.identities.size(), with);
  std::printf("ratio with / without: %.2f (target below 1.2) %s; %.2f when the counts are read\n",
              ratio, verdict(ratio < 1.2), first / without);

  // A 20 MB PDF, each run of other bytes so that each is a new file.
  std::string pdf = "%PDF-1.7\n";
  pdf.resize(20 * 1024 * 1024, 'x');
  const std::string source = folder + "/lasku.pdf";
  CompanionOpening opening =
      openCompanion(session.path, CompanionAccess::ReadWrite, std::time(nullptr));
  std::vector<double> own;
  std::vector<double> wall;
  for (int run = 0; run < kRuns; ++run) {
    pdf[100] = static_cast<char>('a' + run);
    std::ofstream(source, std::ios::binary | std::ios::trunc) << pdf;
    const double cpuStart = processSeconds();
    const auto start = Clock::now();
    const Result<AttachOutcome> attached = attachDocuments(
        *opening.store, documentFolderOf(book.filePath), {session.identities[0], "Kuitti 1"},
        std::vector{source}, changeStampNow(), nullptr, FileReading::Mapped);
    wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    own.push_back(processSeconds() - cpuStart);
    if (!attached || attached.value().attached.size() != 1) {
      std::fprintf(stderr, "the attach failed\n");
      return 1;
    }
  }
  const double ownMedian = median(own);
  std::printf(
      "attach of a 20 MB PDF: %.3f s of the program's own work, %.3f s on the clock "
      "(target below 0.3 s of its own) %s\n",
      ownMedian, median(wall), verdict(ownMedian < 0.3));
  return 0;
}
