#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/packed_date.h"

namespace tilivakka {

/// The program's options, as the user gave them.
struct CommandLine {
  enum class Action {
    OpenWindow,
    Check,
    Print,
    Export,
    NextPeriod,
    Import,
    History,
    ExportRules,
    Reference,
    FeeRequests,
    SetBudget,
    Attach,
    Detach,
    Attachments,
    Audit,
    Review,
    AuditPack,
    Help,
    Version,
    Usage
  };
  Action action = Action::OpenWindow;
  std::string bookPath;  // the book to open, check, print, export or close; empty for none
  std::string report;    // --print and --export: the report's name
  std::string output;    // --print, --export, --next-period, --import, --export-rules: the file
  std::string referenceBase;  // --reference: the base as given
  /// --fee-requests: the due date, the class as typed (UTF-8; empty for all) and whether only
  /// the open fees are reminded of.
  PackedDate due = 0;
  std::string feeClass;
  bool reminders = false;
  /// --set-budget: the budget's CSV file (--from); --print and --export of the budget: the day
  /// its realisation runs to (--date; 0 for the default).
  std::string budgetPath;
  PackedDate budgetDate = 0;
  bool withBudget = false;     // --with-budget: the tasekirja with the budget's realisation
  std::string comparePath;     // --compare: the previous period's book; empty for none
  bool keepZeroLines = false;  // --keep-zero-lines: the association statements' zero lines
  std::string problem;         // what was wrong with the options, for Action::Usage
  /// --next-period: the capital account that takes the result, 0 when not given, and the new
  /// period's texts as Windows-1252 (none: prefilled one year on).
  std::int16_t resultAccount = 0;
  std::optional<std::string> periodStart;
  std::optional<std::string> periodEnd;
  /// --import: the statement, the book given with --book (in bookPath) and the rest of the
  /// import's options.
  std::string statementPath;
  bool bookOption = false;
  std::int16_t bankAccount = 0;
  std::int16_t defaultAccount = 0;
  std::string rulesPath;
  std::string csvColumns;  // as given; checked when parsed
  char csvSeparator = 0;
  char csvDecimal = 0;
  bool includeMatches = false;  // --include-matches
  /// --attach: the files; --detach: the document's name; both with --book and --receipt.
  std::vector<std::string> documents;
  int receiptNumber = 0;
  /// --audit: the day after which the log's changes are listed (0: the period's end), the
  /// round sums' limit in cents and the sample's size.
  PackedDate auditAfter = 0;
  std::int64_t roundLimit = 50000;
  int sampleSize = 20;
  bool auditOptionGiven = false;  // --after, --round-limit or --sample
  bool auditZip = false;          // --zip: the pack also as FOLDER.zip beside it
};

/// Reads the arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// The usage text, UTF-8.
std::string usageText();

/// What --version prints: the program's name and version, "tilivakka 1.21.0\n".
std::string versionText();

/// What the program says, in Finnish and English, when the window has no display (UTF-8).
std::string noDisplayText();

/// Starts the program's window on a book (an absolute path; empty for a new book) and runs it
/// to its end; gives the exit code. secondStarts is a listening socket for the messages of the
/// program's later starts (app/second_start.h), which the window takes over; -1 for none. The
/// program entry passes the one of its window system, so that the batch commands need no
/// display.
/// review opens the book for the auditor (`--review`): read-only, nothing written.
using WindowProgram =
    std::function<int(const std::string& bookPath, int secondStarts, bool review)>;

/// Runs the program for these arguments and gives the exit code. The window opens only when no
/// other run of the program holds the instance lock; otherwise the running one is told to come
/// to the front and open the book given, and the exit code is 0.
int runProgram(const std::vector<std::string>& arguments, const WindowProgram& openWindow);

}  // namespace tilivakka
