/*
 * Calculates a book and writes its chart of accounts as tab-separated text. Messages go to the
 * console, the one for success too, so output holds nothing but account lines.
 */
#include "app/commands/check_command.h"

#include "app/shared/calculated_book.h"
#include "calc/balance_calculation.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

void appendChartLine(std::string& out, const Tili& account) {
  out += std::to_string(account.number);
  out += '\t';
  out += std::to_string(account.type);
  for (const Money amount :
       {account.openingDebit, account.openingCredit, account.balanceDebit, account.balanceCredit}) {
    out += '\t';
    out += formatMoney(amount);
  }
  out += '\t';
  out += windows1252ToUtf8(account.name.view());
  out += '\n';
}

}  // namespace

int runCheck(const std::string& path, platform::Window& console, std::FILE* output) {
  CalculatedBook calculated = readCalculatedBook(path, FileReading::Mapped);
  if (!calculated.book) {
    platform::showRefusal(console, batchRefusal(calculated));
    return calculated.exitCode;
  }
  platform::showRefusal(console, calculationDoneMessage());
  const Book& book = calculated.book.value();

  std::string chart;
  // A guess of 64 bytes a line to save reallocations, not a limit; longer lines just make the
  // string grow.
  chart.reserve(64 * static_cast<std::size_t>(book.accountCount()));
  for (int i = 1; i <= book.accountCount(); ++i) appendChartLine(chart, book.accounts[i]);
  std::fwrite(chart.data(), 1, chart.size(), output);
  // The text may still be in the stream's buffer after fwrite; the flush brings out a write error,
  // such as a full disk, as exit code 1.
  return std::fflush(output) == 0 ? 0 : 1;
}

}  // namespace tilivakka
