// Writes the benchmarks' books and their ledger-cli journals: tilivakka_generate_books OUTDIR
//   max    300 accounts (10 of them sums) and 32767 receipts: the most receipts a book holds
//   wide   32767 accounts numbered 1 to 32767 (1000 of them sums) and 32767 receipts
//   empty  the result account alone, no receipts: the smallest book that calculates
//   max-1024 ... max-16384  max's chart with the first 1024 ... 16384 of its receipts' kind: the
//          same report in growing sizes, whose peak memory must not grow with its pages

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "file/book_file.h"
#include "support/book_generator.h"

namespace {

using tilivakka::Book;
using tilivakka::testing::AccountNumbering;
using tilivakka::testing::BookGeneratorSettings;

bool writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

bool writeBook(const std::filesystem::path& folder, const std::string& name, const Book& book) {
  const auto bookFile = folder / (name + ".tvk");
  const auto journal = folder / (name + ".ledger");
  if (!tilivakka::writeBookFile(book, bookFile.string(), tilivakka::BookFileContent::WholeBook) ||
      !writeText(journal, tilivakka::testing::ledgerJournal(book))) {
    std::fprintf(stderr, "cannot write %s or %s\n", bookFile.c_str(), journal.c_str());
    return false;
  }
  std::printf("%s: %d accounts, %d receipts, %ju bytes; %ju bytes of journal\n", bookFile.c_str(),
              book.accountCount(), book.receiptCount(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(bookFile)),
              static_cast<std::uintmax_t>(std::filesystem::file_size(journal)));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 64;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }

  const Book max = tilivakka::testing::generateBook(BookGeneratorSettings{
      .seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = tilivakka::kMaxRecords});
  const Book wide = tilivakka::testing::generateBook(
      BookGeneratorSettings{.seed = 2,
                            .accounts = tilivakka::kMaxRecords,
                            .sumAccounts = 1000,
                            .receipts = tilivakka::kMaxRecords,
                            .numbering = AccountNumbering::Consecutive});
  Book empty;
  tilivakka::Tili& result = empty.accounts.append();
  result.number = 2900;
  result.type = static_cast<std::int16_t>(tilivakka::AccountType::Result);
  result.name = "Tilikauden tulos";

  bool written = writeBook(folder, "max", max) && writeBook(folder, "wide", wide) &&
                 writeBook(folder, "empty", empty);
  for (const int receipts : {1024, 4096, 16384}) {
    const Book smaller = tilivakka::testing::generateBook(
        BookGeneratorSettings{.seed = 1, .accounts = 300, .sumAccounts = 10, .receipts = receipts});
    written = written && writeBook(folder, "max-" + std::to_string(receipts), smaller);
  }
  return written ? 0 : 1;
}
