/*
 * Makes the next period's book from an old one and gives it a companion. The batch run writes the
 * book, while its callback leaves the new book and its bytes in outer variables. After a
 * successful write those fill the companion, and the members' register follows without the old
 * payments. Failures in this second half are told but do not change the exit code.
 */
#include "app/commands/next_period_command.h"

#include "app/shared/batch_output.h"
#include "app/shared/book_companion.h"
#include "app/shared/budget_file.h"
#include "app/shared/member_register_file.h"
#include "file/book_file.h"
#include "file/file_system.h"
#include "file/sha256.h"
#include "members/member.h"
#include "yearend/next_period.h"
#include "yearend/period_texts.h"

namespace tilivakka {

int runNextPeriod(const NextPeriodOptions& options, platform::Window& console) {
  std::optional<Book> written;
  std::string bytes;
  const int exitCode = runBatchOutput(
      options.bookPath, options.output, console,
      [&](Book& book, platform::Window&) -> Result<std::string> {
        const PeriodTexts prefilled = nextPeriodTexts(book.info);
        // Each end is filled in separately, so the user may give one date and leave the other to
        // the prefilled text.
        const std::string start = options.periodStart.value_or(prefilled.start);
        const std::string end = options.periodEnd.value_or(prefilled.end);
        Result<Book> next = nextPeriodBook(book, {start, end, options.resultAccount});
        if (!next) return next.refusal();
        // Formatted before the move below empties next; the same bytes are hashed later for the
        // companion.
        bytes = formatBookFile(next.value(), BookFileContent::WholeBook);
        written = std::move(next.value());
        return bytes;
      });
  if (exitCode != 0 || !written || !companionGoesBeside(options.output, options.bookPath)) {
    return exitCode;
  }
  // The next period's companion starts with what carries on: the rules, the details and the
  // proposal as the new budget.
  Book old;
  std::string oldSha256;
  const ChangeStamp stamp = changeStampNow();
  CompanionSession companion;
  // Read afresh from the file, since the callback's book is out of reach here and the companion
  // needs the file's hash. If this fails, the new companion starts from an empty session.
  if (readBookFile(old, options.bookPath, FileReading::Copied, &oldSha256)) {
    (void)readCompanion(companion, old, options.bookPath, oldSha256, stamp,
                        CompanionAccess::ReadOnly);
  }
  CompanionSession next;
  CompanionContents carried = nextPeriodContents(companion.contents);
  carryProposal(carried.details, options.bookPath, old.info, written->info);
  startCompanion(next, *written, std::move(carried));
  if (const auto message =
          writeCompanion(next, *written, options.output, sha256Hex(bytes), stamp)) {
    platform::showRefusal(console, *message);
  }
  // The members go on with their references; their payments were the old period's.
  if (const Result<members::MemberRegister> kept = readMembersOfBook(options.bookPath);
      kept && !members::isEmptyRegister(kept.value())) {
    if (const Result<> carried =
            writeMembersOfBook(options.output, members::nextPeriodRegister(kept.value()));
        !carried) {
      platform::showRefusal(console, carried.refusal());
    }
  }
  return exitCode;
}

}  // namespace tilivakka
