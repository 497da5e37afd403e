#include "app/commands/next_period_command.h"

#include "app/shared/batch_output.h"
#include "bankimport/import_rules.h"
#include "file/book_file.h"
#include "file/file_system.h"
#include "yearend/next_period.h"
#include "yearend/period_texts.h"

namespace tilivakka {

namespace {

// The bank import's rules go on with the book: "kassa-2026.saannot" beside "kassa-2027.tvk", unless
// the new book has rules of its own already.
void carryImportRules(const std::string& bookPath, const std::string& output) {
  // A device, a pipe or a standard stream has no folder of books beside it.
  if (!takesCompanionFiles(output)) return;
  const std::string target = rulesPathFor(output);
  if (nameIsTaken(target)) return;
  const Result<ImportRules> rules = readImportRules(rulesPathFor(bookPath));
  if (rules && !rules.value().rules().empty()) (void)writeImportRules(rules.value(), target);
}

}  // namespace

int runNextPeriod(const NextPeriodOptions& options, platform::Window& console) {
  const int exitCode = runBatchOutput(
      options.bookPath, options.output, console,
      [&options](Book& book, platform::Window&) -> Result<std::string> {
        const PeriodTexts prefilled = nextPeriodTexts(book.info);
        const std::string start = options.periodStart.value_or(prefilled.start);
        const std::string end = options.periodEnd.value_or(prefilled.end);
        const Result<Book> next = nextPeriodBook(book, {start, end, options.resultAccount});
        if (!next) return next.refusal();
        return formatBookFile(next.value(), BookFileContent::WholeBook);
      });
  if (exitCode == 0) carryImportRules(options.bookPath, options.output);
  return exitCode;
}

}  // namespace tilivakka
