/*
 * Makes the next period's book from a stored one without asking anything, and gives its bytes to
 * runBatchOutput or passes the refusal on.
 */
#include "app/next_period_command.h"

#include "app/batch_output.h"
#include "file/book_file.h"
#include "yearend/next_period.h"
#include "yearend/period_texts.h"

namespace tilivakka {

int runNextPeriod(const NextPeriodOptions& options, platform::Window& console) {
  return runBatchOutput(
      options.bookPath, options.output, console,
      [&options](Book& book, platform::Window&) -> Result<std::string> {
        const PeriodTexts prefilled = nextPeriodTexts(book.info);
        // Each date falls back on its own: with only periodEnd given, the start still comes from
        // nextPeriodTexts.
        const std::string start = options.periodStart.value_or(prefilled.start);
        const std::string end = options.periodEnd.value_or(prefilled.end);
        const Result<Book> next = nextPeriodBook(book, {start, end, options.resultAccount});
        if (!next) return next.refusal();
        return formatBookFile(next.value(), BookFileContent::WholeBook);
      });
}

}  // namespace tilivakka
