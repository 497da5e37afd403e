/*
 * Turns the program's arguments into one CommandLine and carries out the action it names. The
 * parser reads the arguments from left to right, then tests the combinations once the whole line
 * is known, and turns any problem into the Usage action with its text. Before the action starts,
 * an output that would replace one of the files to be read is turned into the same Usage action.
 * Batch actions end with their own exit code and get a console on a stream that keeps messages
 * apart from the output. Only opening the window or a review goes on to the instance lock and the
 * socket for later starts.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/commands/attachment_commands.h"
#include "app/commands/audit_command.h"
#include "app/commands/audit_pack_command.h"
#include "app/commands/audit_pack_zip.h"
#include "app/commands/budget_command.h"
#include "app/commands/check_command.h"
#include "app/commands/companion_commands.h"
#include "app/commands/export_command.h"
#include "app/commands/fee_requests_command.h"
#include "app/commands/import_command.h"
#include "app/commands/next_period_command.h"
#include "app/commands/print_command.h"
#include "app/commands/reference_command.h"
#include "app/instance_lock.h"
#include "app/second_start.h"
#include "app/shared/batch_output.h"
#include "bankimport/import_rules.h"
#include "companion/companion_store.h"
#include "export/csv_export.h"
#include "file/utf8_path.h"
#include "model/book.h"
#include "model/money.h"
#include "model/packed_date.h"
#include "model/windows1252.h"
#include "platform/console/console_window.h"

namespace tilivakka {

namespace {

constexpr int kExitUsage = 64;  // EX_USAGE
constexpr const char* kOneAction = "anna vain yksi valitsimista --check, --print ja --export";
// Shown when --next-period is one of the two clashing actions, either already chosen or the one
// being added; the other clashes show kOneAction.
constexpr const char* kOneActionOfFour =
    "anna vain yksi valitsimista --check, --print, --export ja --next-period";

// An account number as the account dialog takes it, 1000 to 9999; 0 for anything else.
std::int16_t accountNumberOf(const std::string& text) {
  // Four characters at most keep the number at 9999 or below, so it fits 16 bits and the sum
  // cannot overflow. "0999" passes this test but reads as 999 and gives 0 at the end. Signs and
  // spaces fail in the loop.
  if (text.empty() || text.size() > 4) return 0;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 1000 ? static_cast<std::int16_t>(number) : std::int16_t{0};
}

// A period text from the command line, as the general information keeps it.
std::optional<std::string> periodTextOf(const std::string& utf8) {
  // The length is measured after the conversion, where each character takes one byte: an "ä", two
  // bytes in UTF-8, counts once. A character that Windows-1252 lacks gives no text at all, the
  // same answer as a text that is too long.
  std::optional<std::string> text = utf8ToWindows1252(utf8);
  if (!text || text->size() > kPeriodTextLength) return std::nullopt;
  return text;
}

// Written by length and without a format string, so a percent sign in an argument that a message
// quotes comes out as it was typed.
void writeTo(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// The book as the Open dialog would give it: the whole path.
std::string wholePath(const std::string& path) {
  // An empty path means that no book was given, and it has to stay empty for the window to open
  // without one.
  if (path.empty()) return path;
  std::error_code error;
  // The path may be handed to a program already running in another current directory, where a
  // relative name would mean another file. The normalising works on the text alone, so
  // "/a/./b/../k.tvk" becomes "/a/k.tvk" and links are not followed. When no whole path can be
  // made, the name goes on as typed.
  const std::filesystem::path whole = std::filesystem::absolute(pathOfUtf8(path), error);
  if (error) return path;
  return genericUtf8OfPath(whole.lexically_normal());
}

// "500", "500,00" or "500.5" in cents, whatever the locale's separator; -1 for anything else.
std::int64_t roundLimitOf(const std::string& text) {
  // Without a separator the position is npos, so whole takes the entire text and decimals stays
  // empty. Only the first separator splits the text: "1.000,00" becomes "1" and "000,00", which
  // the length test on the decimals then refuses.
  const std::size_t point = text.find_first_of(",.");
  const std::string whole = text.substr(0, point);
  const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& part) {
    return part.find_first_not_of("0123456789") == std::string::npos;
  };
  // Eight digits at most keep std::stoll from failing and the cents far inside 64 bits. An empty
  // part counts as digits, so the empty whole and the bare separator of "500," need tests of their
  // own. A minus sign is no digit, which leaves -1 free to mean a refusal.
  if (whole.empty() || whole.size() > 8 || decimals.size() > 2 || !digits(whole) ||
      !digits(decimals) || (point != std::string::npos && decimals.empty())) {
    return -1;
  }
  std::int64_t cents = std::stoll(whole) * 100;
  // A single decimal means tens of cents: "500.5" gives 50000 + 5 * 10 = 50050, while "500,05"
  // gives 50000 + 5 * 1 = 50005.
  if (!decimals.empty()) cents += std::stoll(decimals) * (decimals.size() == 1 ? 10 : 1);
  return cents;
}

// Printing and exporting both take their choice from here, so the two treat zero lines alike.
AssociationStatementOptions zeroLinesOf(const CommandLine& line) {
  return {line.keepZeroLines ? ZeroLines::Keep : ZeroLines::LeaveOut};
}

}  // namespace

// Works in two passes. The loop takes each option with its value and checks what can be judged
// from that value alone; the tests after it judge which options belong together, so options may
// come in any order around the action. The first problem found ends the parsing. A new option
// needs its branch in the loop and, unless every action takes it, a test below that refuses it
// elsewhere, since an option is otherwise accepted and silently ignored.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // The parsed dates serve only to compare start with end after the loop; the line itself carries
  // the texts, which go into the next book.
  std::optional<PackedDate> periodStart;
  std::optional<PackedDate> periodEnd;
  // Gives back a copy of the line with the action overwritten, so callers must return it at once;
  // going on would let a later option change the action again.
  const auto usage = [&line](std::string problem) {
    line.action = CommandLine::Action::Usage;
    line.problem = std::move(problem);
    return line;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Ends the parsing on the spot, so neither the later arguments nor the tests after the loop
    // matter: "--check --help" shows the help although the book is absent. A problem in an earlier
    // argument has already returned and wins over the help.
    if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (argument == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    const char* oneAction =
        line.action == CommandLine::Action::NextPeriod ? kOneActionOfFour : kOneAction;
    if (argument == "--check") {
      // OpenWindow doubles as "no action chosen yet". Any other value means that an action came
      // earlier, so a repeated --check is refused just like --check after --print.
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      line.action = CommandLine::Action::Check;
    } else if (argument == "--print") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      if (i + 1 >= arguments.size()) return usage("--print tarvitsee tulosteen nimen");
      line.action = CommandLine::Action::Print;
      // The next argument is taken as the value whatever it looks like: in "--print --output
      // x.pdf" the name becomes "--output", which is then refused as an unknown report.
      line.report = arguments[++i];
      if (!isReportName(line.report)) return usage("tuntematon tuloste: " + line.report);
    } else if (argument == "--export") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      if (i + 1 >= arguments.size()) return usage("--export tarvitsee tulosteen nimen");
      line.action = CommandLine::Action::Export;
      line.report = arguments[++i];
      // Export has a list of names of its own, because the two commands do not offer quite the
      // same reports; a name that --print knows may be refused here.
      if (!isExportName(line.report)) {
        return usage("tuntematon tuloste: " + line.report);
      }
    } else if (argument == "--next-period") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(kOneActionOfFour);
      line.action = CommandLine::Action::NextPeriod;
    } else if (argument == "--result-account") {
      if (i + 1 >= arguments.size()) return usage("--result-account tarvitsee tilin numeron");
      // Zero is both the answer for a bad number and the mark of an option not given. It has to be
      // refused right here, or the tests after the loop would take a mistyped number for an absent
      // one.
      line.resultAccount = accountNumberOf(arguments[++i]);
      if (line.resultAccount == 0) {
        return usage("--result-account: tilin numeron on oltava 1000 - 9999: " + arguments[i]);
      }
    } else if (argument == "--start" || argument == "--end") {
      if (i + 1 >= arguments.size()) return usage(argument + " tarvitsee päivämäärän");
      std::optional<std::string> text = periodTextOf(arguments[++i]);
      if (!text) {
        return usage(argument +
                     ": enintään 13 merkkiä, ja vain Windows-1252-merkkejä: " + arguments[i]);
      }
      // The period's texts become the next book's dates, so they are dates as a receipt takes
      // them, and days the calendar has.
      const std::optional<PackedDate> date = parseDate(*text);
      if (!date || !isCalendarDay(*date)) {
        return usage(argument +
                     ": päivämäärän on oltava kalenterin päivä vuosilta 1980 - 2030, "
                     "esimerkiksi 31.12.2027: " +
                     arguments[i]);
      }
      (argument == "--start" ? periodStart : periodEnd) = date;
      (argument == "--start" ? line.periodStart : line.periodEnd) = std::move(text);
    } else if (argument == "--compare") {
      // An empty value is refused because an empty comparePath later means that no comparison was
      // asked for; letting it through would print without the previous period and say nothing. The
      // same reasoning holds for --from, --class, --rules and --csv-columns.
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return usage("--compare tarvitsee kirjanpitotiedoston");
      }
      line.comparePath = arguments[++i];
    } else if (argument == "--history" || argument == "--export-rules") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      line.action =
          argument == "--history" ? CommandLine::Action::History : CommandLine::Action::ExportRules;
    } else if (argument == "--keep-zero-lines") {
      // Flags like this one are only noted in the loop. Whether they fit the action is tested
      // after it, since the action may still be to come.
      line.keepZeroLines = true;
    } else if (argument == "--zip") {
      line.auditZip = true;
    } else if (argument == "--import") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      if (i + 1 >= arguments.size()) return usage("--import tarvitsee tiliotteen");
      line.action = CommandLine::Action::Import;
      line.statementPath = arguments[++i];
    } else if (argument == "--reference") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      if (i + 1 >= arguments.size()) return usage("--reference tarvitsee viitenumeron perusosan");
      line.action = CommandLine::Action::Reference;
      // Taken as typed: the parser does not look at its length or digits, and the text goes
      // unchanged to runReference.
      line.referenceBase = arguments[++i];
    } else if (argument == "--fee-requests") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      line.action = CommandLine::Action::FeeRequests;
    } else if (argument == "--attach" || argument == "--detach") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      const bool attach = argument == "--attach";
      line.action = attach ? CommandLine::Action::Attach : CommandLine::Action::Detach;
      // Takes names until the arguments end, an empty one comes or the next looks like an option;
      // a lone "-" counts as a name. In "--attach a.pdf b.pdf --book K.tvk" the documents are
      // a.pdf and b.pdf. A book named without --book would be swallowed as one more document.
      // --detach stops after its first name, so a second one is left to the branches for a book.
      while (i + 1 < arguments.size() && !arguments[i + 1].empty() &&
             !(arguments[i + 1].starts_with("-") && arguments[i + 1] != "-") &&
             (attach || line.documents.empty())) {
        line.documents.push_back(arguments[++i]);
      }
      if (line.documents.empty()) {
        return usage(attach ? "--attach tarvitsee liitettävät tiedostot"
                            : "--detach tarvitsee tositteen nimen");
      }
    } else if (argument == "--review") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      line.action = CommandLine::Action::Review;
    } else if (argument == "--audit" || argument == "--audit-pack") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      line.action =
          argument == "--audit" ? CommandLine::Action::Audit : CommandLine::Action::AuditPack;
    } else if (argument == "--after") {
      if (i + 1 >= arguments.size()) return usage("--after tarvitsee päivämäärän");
      const std::optional<PackedDate> date = parseDate(arguments[++i]);
      if (!date) return usage("--after: päivämäärä kuten 31.12.2026: " + arguments[i]);
      line.auditAfter = *date;
      // Noted separately because the value cannot tell whether it was given: "--sample 20" equals
      // the default. The flag lets the test after the loop refuse the three audit options with any
      // other action.
      line.auditOptionGiven = true;
    } else if (argument == "--round-limit") {
      if (i + 1 >= arguments.size()) return usage("--round-limit tarvitsee summan");
      const std::string& text = arguments[++i];
      const std::int64_t cents = roundLimitOf(text);
      // A negative answer means the text was no sum. A sum that was read must also fit Money,
      // which the eight digits roundLimitOf accepts do not settle by themselves. Zero is let
      // through.
      if (cents < 0 || !fitsMoney(cents)) {
        return usage("--round-limit: summa kuten 500,00: " + text);
      }
      line.roundLimit = cents;
      line.auditOptionGiven = true;
    } else if (argument == "--sample") {
      if (i + 1 >= arguments.size()) return usage("--sample tarvitsee kuittien määrän");
      const std::string& number = arguments[++i];
      // Five digits at most keep std::stoi from failing, and whatever is not plain digits becomes
      // 0, so the one range test below refuses both kinds of mistake. "00020" reads as 20; "99999"
      // is read and then refused as too large.
      const bool digits = !number.empty() && number.size() <= 5 &&
                          number.find_first_not_of("0123456789") == std::string::npos;
      const int value = digits ? std::stoi(number) : 0;
      if (value < 1 || value > 32767) {
        return usage("--sample: kuittien määrän on oltava 1 - 32767: " + number);
      }
      line.sampleSize = value;
      line.auditOptionGiven = true;
    } else if (argument == "--attachments") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      line.action = CommandLine::Action::Attachments;
    } else if (argument == "--receipt") {
      if (i + 1 >= arguments.size()) return usage("--receipt tarvitsee kuitin numeron");
      const std::string& number = arguments[++i];
      const bool digits = !number.empty() && number.size() <= 5 &&
                          number.find_first_not_of("0123456789") == std::string::npos;
      const int value = digits ? std::stoi(number) : 0;
      if (value < 1 || value > 32767) {
        return usage("--receipt: kuitin numeron on oltava 1 - 32767: " + number);
      }
      // At least 1 by now, so a receiptNumber of 0 can stand for an option not given in the tests
      // after the loop.
      line.receiptNumber = value;
    } else if (argument == "--set-budget") {
      if (line.action != CommandLine::Action::OpenWindow) return usage(oneAction);
      line.action = CommandLine::Action::SetBudget;
    } else if (argument == "--from") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return usage("--from tarvitsee talousarvion CSV-tiedoston");
      }
      line.budgetPath = arguments[++i];
    } else if (argument == "--with-budget") {
      line.withBudget = true;
    } else if (argument == "--date") {
      if (i + 1 >= arguments.size()) return usage("--date tarvitsee päivämäärän");
      const std::optional<PackedDate> date = parseDate(arguments[++i]);
      if (!date) return usage("--date: päivämäärä kuten 31.3.2026: " + arguments[i]);
      line.budgetDate = *date;
    } else if (argument == "--due") {
      if (i + 1 >= arguments.size()) return usage("--due tarvitsee eräpäivän");
      const std::optional<PackedDate> due = parseDate(arguments[++i]);
      if (!due) return usage("--due: eräpäivä kuten 31.3.2026: " + arguments[i]);
      line.due = *due;
    } else if (argument == "--class") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return usage("--class tarvitsee jäsenmaksuluokan nimen");
      }
      line.feeClass = arguments[++i];
    } else if (argument == "--reminders") {
      line.reminders = true;
    } else if (argument == "--book") {
      if (i + 1 >= arguments.size()) return usage("--book tarvitsee kirjanpitotiedoston");
      // The book can be given with --book or as a bare argument, and both fill bookPath. "A.tvk
      // --book B.tvk" is refused here, and "--book B.tvk A.tvk" in the last branch of the chain,
      // so one never silently replaces the other.
      if (!line.bookPath.empty()) return usage("ylimääräinen argumentti: " + arguments[i + 1]);
      line.bookPath = arguments[++i];
      // Remembers how the book was given: the import and the attachment actions insist on --book,
      // while the others refuse it and take the bare argument.
      line.bookOption = true;
    } else if (argument == "--bank-account" || argument == "--default-account") {
      if (i + 1 >= arguments.size()) return usage(argument + " tarvitsee tilin numeron");
      const std::int16_t number = accountNumberOf(arguments[++i]);
      if (number == 0) {
        return usage(argument + ": tilin numeron on oltava 1000 - 9999: " + arguments[i]);
      }
      (argument == "--bank-account" ? line.bankAccount : line.defaultAccount) = number;
    } else if (argument == "--rules" || argument == "--csv-columns") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return usage(argument + (argument == "--rules" ? " tarvitsee tiedoston nimen"
                                                       : " tarvitsee sarakkeiden numerot"));
      }
      (argument == "--rules" ? line.rulesPath : line.csvColumns) = arguments[++i];
    } else if (argument == "--csv-separator" || argument == "--csv-decimal") {
      const bool separator = argument == "--csv-separator";
      // Looks at the value without stepping onto it; an absent value becomes an empty text, which
      // falls under the same refusal as a wrong character.
      const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : "";
      const std::string_view allowed = separator ? ";,|\t" : ",.";
      // The word "tab" spares the user from typing a real tab in the shell, though a real one is
      // accepted too. Any other text must be a single character: ";;" gives the zero character and
      // is refused. For --csv-decimal, "tab" also becomes a tab but fails against the allowed
      // comma and point.
      const char given = value == "tab" ? '\t' : value.size() == 1 ? value[0] : '\0';
      if (given == '\0' || allowed.find(given) == std::string_view::npos) {
        return usage(separator ? "--csv-separator on ; , | tai tab" : "--csv-decimal on , tai .");
      }
      ++i;
      (separator ? line.csvSeparator : line.csvDecimal) = given;
    } else if (argument == "--include-matches") {
      line.includeMatches = true;
    } else if (argument == "--output") {
      if (i + 1 >= arguments.size()) return usage("--output tarvitsee tiedoston nimen");
      line.output = arguments[++i];
    } else if (argument.starts_with("-") && argument != "-") {
      // Has to follow the branches of all known options, as it refuses whatever still starts with
      // a dash. A lone "-" is let past and treated as a bare argument.
      return usage("tuntematon valitsin: " + argument);
    } else if (line.bookPath.empty()) {
      // The first bare argument is the book, wherever it stands among the options; a second one is
      // refused below.
      line.bookPath = argument;
    } else {
      return usage("ylimääräinen argumentti: " + argument);
    }
  }
  // The tests from here on see the whole line. --reference works without a book, so a bare
  // argument beside it, as in "--reference 1234 K.tvk", is surplus.
  if (line.action == CommandLine::Action::Reference && !line.bookPath.empty()) {
    return usage("ylimääräinen argumentti: " + line.bookPath);
  }
  const bool feeRequests = line.action == CommandLine::Action::FeeRequests;
  // Two tests work as a pair, here and for several actions below: the action must have what it
  // needs, and the options that belong to it are refused with every other action instead of being
  // ignored. A due date of 0 means that --due was not given.
  if (feeRequests && (line.bookPath.empty() || line.output.empty() || line.due == 0)) {
    return usage("--fee-requests tarvitsee kirjanpitotiedoston ja valitsimet --due ja --output");
  }
  if (!feeRequests && (line.due != 0 || !line.feeClass.empty() || line.reminders)) {
    return usage("--due, --class ja --reminders kuuluvat valitsimelle --fee-requests");
  }
  const bool setBudget = line.action == CommandLine::Action::SetBudget;
  if (setBudget && (line.bookPath.empty() || line.budgetPath.empty())) {
    return usage("--set-budget tarvitsee kirjanpitotiedoston ja valitsimen --from");
  }
  if (!setBudget && !line.budgetPath.empty()) {
    return usage("--from kuuluu valitsimelle --set-budget");
  }
  // The report name counts only together with the action, since --export fills the same field; the
  // budget part is available in the printed tasekirja alone.
  if (line.withBudget &&
      !(line.action == CommandLine::Action::Print && line.report == kTasekirjaName)) {
    return usage("--with-budget kuuluu tulosteelle tasekirja");
  }
  // Zero stands for a date not given. The name test comes last because report is filled only by
  // --print and --export.
  if (line.budgetDate != 0 &&
      !((line.action == CommandLine::Action::Print || line.action == CommandLine::Action::Export) &&
        isBudgetReportName(line.report))) {
    return usage("--date kuuluu tulosteille talousarvio ja talousarvioehdotus");
  }
  if (line.action == CommandLine::Action::Check && line.bookPath.empty()) {
    return usage("--check tarvitsee kirjanpitotiedoston");
  }
  if (line.action == CommandLine::Action::Print && (line.bookPath.empty() || line.output.empty())) {
    return usage("--print tarvitsee kirjanpitotiedoston ja valitsimen --output");
  }
  if (line.action == CommandLine::Action::Export &&
      (line.bookPath.empty() || line.output.empty())) {
    return usage("--export tarvitsee kirjanpitotiedoston ja valitsimen --output");
  }
  if (line.action == CommandLine::Action::History && line.bookPath.empty()) {
    return usage("--history tarvitsee kirjanpitotiedoston");
  }
  const bool exportRules = line.action == CommandLine::Action::ExportRules;
  if (exportRules && (line.bookPath.empty() || line.output.empty())) {
    return usage("--export-rules tarvitsee kirjanpitotiedoston ja valitsimen --output");
  }
  const bool nextPeriod = line.action == CommandLine::Action::NextPeriod;
  // The result account is required, whereas --start and --end are optional; without them the next
  // period's dates are left to runNextPeriod.
  if (nextPeriod && (line.bookPath.empty() || line.output.empty() || line.resultAccount == 0)) {
    return usage(
        "--next-period tarvitsee kirjanpitotiedoston ja valitsimet --result-account ja --output");
  }
  if (!nextPeriod && (line.resultAccount != 0 || line.periodStart || line.periodEnd)) {
    return usage("--result-account, --start ja --end kuuluvat valitsimelle --next-period");
  }
  // Compared as dates, because the texts would not sort by time: "2.1.2027" comes after
  // "10.1.2027" as text. The test needs both ends, and equal days pass as a period of one day. The
  // texts quoted below are set whenever the dates are, so they can be read without a further test.
  if (periodStart && periodEnd && *periodStart > *periodEnd) {
    return usage("--start: tilikausi ei voi alkaa valitsimen --end päivän jälkeen: " +
                 windows1252ToUtf8(*line.periodStart) + " - " + windows1252ToUtf8(*line.periodEnd));
  }
  const bool import = line.action == CommandLine::Action::Import;
  // A book given as a bare argument is not enough here: the command reads two files, and --book
  // tells which of them is the book.
  if (import && (!line.bookOption || line.bankAccount == 0 || line.output.empty())) {
    return usage("--import tarvitsee valitsimet --book, --bank-account ja --output");
  }
  const bool linking =
      line.action == CommandLine::Action::Attach || line.action == CommandLine::Action::Detach;
  if (linking && (!line.bookOption || line.receiptNumber == 0)) {
    return usage(std::string(line.action == CommandLine::Action::Attach ? "--attach" : "--detach") +
                 " tarvitsee valitsimet --book ja --receipt");
  }
  if (!linking && line.receiptNumber != 0) {
    return usage("--receipt kuuluu valitsimille --attach ja --detach");
  }
  const bool auditPack = line.action == CommandLine::Action::AuditPack;
  // Covers both audit actions for the options they share, namely --compare and the three audit
  // limits. What each requires is tested separately, since only the pack needs --output.
  const bool audit = line.action == CommandLine::Action::Audit || auditPack;
  if (line.action == CommandLine::Action::Audit && line.bookPath.empty()) {
    return usage("--audit tarvitsee kirjanpitotiedoston");
  }
  if (line.action == CommandLine::Action::Review && line.bookPath.empty()) {
    return usage("--review tarvitsee kirjanpitotiedoston");
  }
  if (auditPack && (line.bookPath.empty() || line.output.empty())) {
    return usage("--audit-pack tarvitsee kirjanpitotiedoston ja valitsimen --output");
  }
  if (!audit && line.auditOptionGiven) {
    return usage(
        "--after, --round-limit ja --sample kuuluvat valitsimille --audit ja --audit-pack");
  }
  if (line.action == CommandLine::Action::Attachments && line.bookPath.empty()) {
    return usage("--attachments tarvitsee kirjanpitotiedoston");
  }
  // Options left empty or zero count as not given. --book is the exception in this group: the
  // attachment actions use it as well, so it is refused only when neither they nor the import were
  // chosen.
  if (!import && ((line.bookOption && !linking) || line.bankAccount != 0 ||
                  line.defaultAccount != 0 || !line.rulesPath.empty() || !line.csvColumns.empty() ||
                  line.csvSeparator != 0 || line.csvDecimal != 0 || line.includeMatches)) {
    return usage(
        "--book, --bank-account, --default-account, --rules, --include-matches ja --csv-* "
        "kuuluvat valitsimelle --import");
  }
  // Parsed here only to catch a mistake as a usage problem before any file is read; the columns
  // themselves are thrown away and parsed again when the import starts. The refusal's text is
  // Windows-1252 and the rest of the message UTF-8, hence the conversion.
  if (import && !line.csvColumns.empty()) {
    const Result<CsvColumns> columns = parseCsvColumns(line.csvColumns);
    if (!columns) return usage("--csv-columns: " + windows1252ToUtf8(columns.refusal().text));
  }
  // Seven actions write to --output. With the others it is refused, so that nobody waits for a
  // file that will not be written. A new action that writes a file has to be added to this list.
  if (line.action != CommandLine::Action::Print && line.action != CommandLine::Action::Export &&
      !nextPeriod && !import && !exportRules && !feeRequests && !auditPack &&
      !line.output.empty()) {
    return usage("--output kuuluu valitsimille --print ja --export");
  }
  // Both audit actions take a previous book whatever else is given; printing and exporting take it
  // only for the reports that can show two periods side by side.
  if (!line.comparePath.empty() && !audit &&
      !((line.action == CommandLine::Action::Print || line.action == CommandLine::Action::Export) &&
        takesPreviousBook(line.report))) {
    return usage(
        "--compare kuuluu tulosteille tuloslaskelma-yhdistys, tase-yhdistys, kaikki, tasekirja ja "
        "tase-erittelyt");
  }
  if (line.auditZip && !auditPack) return usage("--zip kuuluu valitsimelle --audit-pack");
  if (line.keepZeroLines &&
      !((line.action == CommandLine::Action::Print || line.action == CommandLine::Action::Export) &&
        takesPreviousBook(line.report))) {
    return usage(
        "--keep-zero-lines kuuluu tulosteille tuloslaskelma-yhdistys, tase-yhdistys, kaikki, "
        "tasekirja ja tase-erittelyt");
  }
  return line;
}

// One text serves both --help and the usage problems. It is plain text tied to nothing: the report
// names, defaults, limits and exit codes it mentions have to be changed by hand along with the
// code that decides them. The neighbouring literals join without a break, so each line needs its
// own newline.
std::string usageText() {
  return "Käyttö:\n"
         "  tilivakka [KIRJA.tvk]        avaa ohjelman ikkunan ja siinä kirjanpidon\n"
         "  tilivakka --check KIRJA.tvk  tarkistaa alkusaldot, laskee saldot ja tulostaa tilit\n"
         "  tilivakka --print TULOSTE KIRJA.tvk --output TIEDOSTO.pdf\n"
         "                               tulostaa kirjanpidosta PDF-tiedoston; TULOSTE on\n"
         "                               alkutase, tilikartta, paivakirja, paakirja,\n"
         "                               tuloslaskelma tai tase, tai kaikki (nämä kaikki\n"
         "                               yhdessä tiedostossa kirjanmerkkeineen);\n"
         "                               --output - kirjoittaa vakiotulosteeseen\n"
         "  tilivakka --print tuloslaskelma-yhdistys KIRJA.tvk [--compare EDELLINEN.tvk]\n"
         "            --output TIEDOSTO.pdf\n"
         "                               yhdistyksen tuloslaskelma jaoteltuna tilikartan\n"
         "                               summatilien mukaan; --compare tuo edellisen\n"
         "                               tilikauden luvut rinnalle; samoin tase-yhdistys\n"
         "                               ja kaikki (joka päättyy näihin kahteen);\n"
         "                               nollarivit jätetään pois, ellei anneta\n"
         "                               --keep-zero-lines\n"
         "  tilivakka --print tasekirja KIRJA.tvk [--compare EDELLINEN.tvk]\n"
         "            [--keep-zero-lines] [--with-budget] --output TIEDOSTO.pdf\n"
         "                               tasekirja allekirjoitettavaksi kirjanpidon\n"
         "                               rinnalle talletetuin tiedoin (puuttuvat\n"
         "                               kerrotaan ja jätetään täytettäviksi);\n"
         "                               tase-erittelyt yksinään samoin;\n"
         "                               --with-budget lisää tasekirjaan talousarvion\n"
         "                               toteutuman tilikauden loppuun\n"
         "  tilivakka --export TULOSTE KIRJA.tvk --output TIEDOSTO.csv\n"
         "                               kirjoittaa tulosteen CSV-tiedostoksi\n"
         "                               taulukkolaskentaa varten; TULOSTE kuten yllä\n"
         "                               (ei kaikki, --compare kuten yllä) tai kuitit\n"
         "                               (kuitit vienteineen);\n"
         "                               --output - kirjoittaa vakiotulosteeseen\n"
         "  tilivakka --next-period KIRJA.tvk --result-account TILI --output UUSI.tvk\n"
         "            [--start PVM --end PVM]\n"
         "                               avaa seuraavan tilikauden kirjanpidon: omaisuus- ja\n"
         "                               pääomatilit alkavat loppusaldoillaan, tilikauden\n"
         "                               tulos siirtyy pääomatilille TILI; tilikausi vuotta\n"
         "                               myöhemmin, ellei --start ja --end anna toista\n"
         "  tilivakka --import TILIOTE --book KIRJA.tvk --bank-account TILI --output UUSI.tvk\n"
         "            [--rules SÄÄNNÖT] [--default-account TILI] [--csv-columns SARAKKEET]\n"
         "            [--csv-separator MERKKI] [--csv-decimal MERKKI] [--include-matches]\n"
         "                               tuo tiliotteen (camt.053 tai pankin CSV) kuiteiksi\n"
         "                               pankkitilille TILI: vastatili säännöistä (oletus\n"
         "                               kirjanpidon omat) tai --default-account; jo\n"
         "                               kirjanpidossa olevat ja mahdollisesti kirjatut\n"
         "                               (sama summa, päiväys enintään 5 päivän päässä)\n"
         "                               ohitetaan, ellei --include-matches; tilikauden\n"
         "                               ulkopuoliset ohitetaan aina; SARAKKEET kuten\n"
         "                               date=1,amount=2,party=3,message=4[,reference=5]\n"
         "                               (in=N,out=N summan sijaan, sign=N etumerkille)\n"
         "  tilivakka --history KIRJA.tvk\n"
         "                               tulostaa kirjanpidon muutoshistorian sarkaimin\n"
         "                               eroteltuina: aika, käyttäjä, laji, kuitti tai tili,\n"
         "                               ennen ja jälkeen\n"
         "  tilivakka --export-rules KIRJA.tvk --output SÄÄNNÖT\n"
         "                               kirjoittaa tiliotteiden tuonnin säännöt\n"
         "                               tekstitiedostoksi, jonka --rules lukee\n"
         "  tilivakka --fee-requests KIRJA.tvk --due PVM --output TIEDOSTO.pdf\n"
         "            [--class LUOKKA] [--reminders]\n"
         "                               jäsenmaksupyynnöt pankkiviivakoodein ja QR-koodein,\n"
         "                               sivu jäsentä kohden; --class vain luokan jäsenille,\n"
         "                               --reminders muistutukset avoimista maksuista\n"
         "  tilivakka --attach TIEDOSTO... --book KIRJA.tvk --receipt N\n"
         "                               liittää tiedostot kuitin N tositteiksi\n"
         "                               (KIRJA.tositteet-kansioon; kirjanpitotiedostoa\n"
         "                               ei kirjoiteta)\n"
         "  tilivakka --detach NIMI --book KIRJA.tvk --receipt N\n"
         "                               poistaa kuitin N tositteen NIMI liitoksen\n"
         "                               (tiedosto jää kansioon)\n"
         "  tilivakka --attachments KIRJA.tvk\n"
         "                               tulostaa kuittien tositteet sarkaimin eroteltuina:\n"
         "                               kuitti, päivämäärä, selite, tositteen nimi,\n"
         "                               SHA-256 ja tila (ok, missing, changed);\n"
         "                               irralliset tositteet kuittina 0\n"
         "  tilivakka --set-budget KIRJA.tvk --from TALOUSARVIO.csv\n"
         "                               tallettaa talousarvion kirjanpidon rinnalle\n"
         "                               liitetiedostoon (Tili;Talousarvio[;1/2026;...]);\n"
         "                               kirjanpitoa ei kirjoiteta\n"
         "  tilivakka --export talousarvio KIRJA.tvk [--date PVM] --output TIEDOSTO.csv\n"
         "                               talousarvio samassa muodossa, toteutuma\n"
         "                               päivään PVM (oletus tänään tai tilikauden\n"
         "                               loppu) rinnalla; --print talousarvio ja\n"
         "                               talousarvioehdotus samoin PDF-tiedostoksi\n"
         "  tilivakka --reference PERUSOSA\n"
         "                               tulostaa jäsenen viitenumeron perusosasta (3 - 19\n"
         "                               numeroa): kotimaisen viitteen ja RF-viitteen\n"
         "  tilivakka --audit KIRJA.tvk [--compare EDELLINEN.tvk] [--after PVM]\n"
         "            [--round-limit SUMMA] [--sample N]\n"
         "                               tilintarkastajan tarkastukset ja otos sarkaimin\n"
         "                               eroteltuina: tarkastus, kohde, havainto; muutokset\n"
         "                               päivän PVM (oletus tilikauden loppu) jälkeen,\n"
         "                               tasasummat rajasta SUMMA (oletus 500,00) ylöspäin,\n"
         "                               otoksessa N kuittia (oletus 20); paluuarvo 0 kun\n"
         "                               mitään ei löytynyt, 1 kun löytyi, 2 kun tiedostoa\n"
         "                               ei voi lukea\n"
         "  tilivakka --audit-pack KIRJA.tvk [--compare EDELLINEN.tvk] --output KANSIO\n"
         "            [--zip]\n"
         "                               tarkastusaineisto uuteen tai tyhjään kansioon:\n"
         "                               kirjanpito ja liitetiedosto, tulosteet PDF- ja\n"
         "                               CSV-tiedostoina, tositteet kuiteittain,\n"
         "                               tarkastus.csv ja SHA256SUMS (sha256sum -c);\n"
         "                               --zip: myös zip-tiedosto KANSIO.zip kansion\n"
         "                               rinnalle\n"
         "  tilivakka --review KIRJA.tvk avaa kirjanpidon tarkastettavaksi: vain\n"
         "                               katseltavaksi, mitään ei kirjoiteta\n"
         "  tilivakka --help             näyttää tämän ohjeen\n"
         "  tilivakka --version          näyttää ohjelman version\n"
         "\n"
         "--check: tulostaa tilit riveittäin sarkaimin eroteltuina: numero, tyyppi,\n"
         "alkusaldo debet, alkusaldo kredit, saldo debet, saldo kredit ja nimi.\n"
         "Paluuarvo 0 onnistuessa, 1 kun tarkistus tai laskenta ei mene läpi,\n"
         "2 kun tiedostoa ei voi lukea, 64 kun valitsimet ovat väärin.\n"
         "--print, --export ja --next-period kirjoittavat tiedoston vain kokonaisena;\n"
         "paluuarvo 1 kun tulostus tai uusi tilikausi ei onnistu. --compare-kirjanpito\n"
         "luetaan, tarkistetaan ja lasketaan kuten KIRJA.tvk, samoin paluuarvoin.\n"
         "--import: paluuarvo 1 kun jollakin tapahtumalla ei ole vastatiliä (ne\n"
         "luetellaan) tai CSV-tiedoston sarakkeita ei tunneta tai ne eivät lue rivejä;\n"
         "tiedostoa ei kirjoiteta. Paluuarvo 3 kun tiliotteen alku- tai loppusaldo ei\n"
         "täsmää kirjanpitoon; kirjanpito kirjoitetaan silti. Paluuarvo 64 kun\n"
         "--default-account ei kelpaa vastatiliksi.\n"
         "CSV-tiedosto on UTF-8-muodossa, kentät puolipisteellä erotettuina ja summat\n"
         "desimaalipilkulla.\n";
}

// Says the same in Finnish and in English, so that the message is understood whatever the user's
// language. The list of commands that run without a display stands in both halves and must be
// changed in both.
std::string noDisplayText() {
  return "tilivakka: ikkuna tarvitsee näytön, eikä DISPLAY tai WAYLAND_DISPLAY ole asetettu.\n"
         "  --check, --print, --export, --next-period ja --import toimivat ilman näyttöä.\n"
         "tilivakka: the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
         "  --check, --print, --export, --next-period and --import run without one.\n";
}

// TILIVAKKA_VERSION must be defined as a string literal, because it is joined with its neighbours
// when the program is compiled.
std::string versionText() {
  return "tilivakka " TILIVAKKA_VERSION "\n";
}

namespace {

// Why the command's output would replace one of the files it reads; empty when it would not.
std::string outputOverAnInput(const CommandLine& line) {
  using Action = CommandLine::Action;
  // These six actions write a single file to --output. The pack's output is a folder and is not
  // compared here. A line that is already a usage problem also leaves by this return, so its first
  // problem is kept.
  if (line.action != Action::Print && line.action != Action::Export &&
      line.action != Action::NextPeriod && line.action != Action::Import &&
      line.action != Action::FeeRequests && line.action != Action::ExportRules) {
    return {};
  }
  // Files are compared rather than names, so a link to the book, another spelling of its path or a
  // standard output redirected into it is recognised too. The previous book is only read, but it
  // would be lost just the same.
  if (outputIsTheBook(line.bookPath, line.output) ||
      (!line.comparePath.empty() && outputIsTheBook(line.comparePath, line.output))) {
    return "tuloste ei voi korvata kirjanpitotiedostoa: " + line.output;
  }
  // Only builds the message; naming both paths shows the user why two different names count as one
  // file.
  const auto sameAs = [&line](const std::string& what, const std::string& input) {
    return "tuloste ei voi korvata " + what + ": " + line.output + " on sama tiedosto kuin " +
           input;
  };
  if (line.action == Action::Import && outputIsTheBook(line.statementPath, line.output)) {
    return sameAs("tiliotetta", line.statementPath);
  }
  // The companion's path is derived from the book's, so the user never typed it; the message
  // therefore names it. Replacing it would destroy what is stored beside the book.
  if (!line.bookPath.empty() && outputIsTheBook(companionPathOf(line.bookPath), line.output)) {
    return sameAs("liitetiedostoa", companionPathOf(line.bookPath));
  }
  // Both commands read the book's rules, the import those given in their place.
  if (line.action == Action::Import || line.action == Action::NextPeriod) {
    // With --rules given, that file is the one compared. --next-period comes here with an empty
    // rulesPath, as the parser refuses --rules outside the import, and so it gets the rules file
    // that belongs to the book.
    const std::string rules =
        !line.rulesPath.empty() ? line.rulesPath : rulesPathFor(line.bookPath);
    if (outputIsTheBook(rules, line.output)) return sameAs("tiliöintisääntöjä", rules);
  }
  return {};
}

}  // namespace

namespace {

// Returns the exit code of the whole run. The batch actions return from inside the switch; opening
// the window and the review leave it by break and continue to the lock, so a batch command works
// while the window is open elsewhere.
int runCommandLine(const std::vector<std::string>& arguments, const WindowProgram& openWindow) {
  // Done before any command runs, so that no amount is read or written under another separator.
  setDecimalSeparator(decimalSeparatorFromEnvironment());
  CommandLine line = parseCommandLine(arguments);
  // Checked before anything is read, so that nothing of the inputs is at stake.
  if (std::string problem = outputOverAnInput(line); !problem.empty()) {
    // Takes the same way out as a parsing mistake: the problem and the usage text on the error
    // stream and exit code 64.
    line.action = CommandLine::Action::Usage;
    line.problem = std::move(problem);
  }
  switch (line.action) {
    case CommandLine::Action::Help:
      writeTo(stdout, usageText());
      return 0;
    case CommandLine::Action::Version:
      writeTo(stdout, versionText());
      return 0;
    case CommandLine::Action::Usage:
      // Goes to the error stream, so that a command with its output piped onwards passes no help
      // text to the next program. Help asked for with --help is the output itself and goes to
      // standard output.
      writeTo(stderr, "tilivakka: " + line.problem + "\n" + usageText());
      return kExitUsage;
    case CommandLine::Action::Check: {
      platform::ConsoleWindow console;
      return runCheck(line.bookPath, console, stdout);
    }
    case CommandLine::Action::Print: {
      // "Laske"'s note of success must not land in the PDF.
      platform::ConsoleWindow console(writesToStandardOutput(line.output) ? stderr : stdout);
      return runPrint(line.report, line.bookPath, line.output, console, line.comparePath,
                      zeroLinesOf(line), line.budgetDate, line.withBudget);
    }
    case CommandLine::Action::Export: {
      // Chosen as for --print: messages move to the error stream only when the CSV itself goes to
      // standard output.
      platform::ConsoleWindow console(writesToStandardOutput(line.output) ? stderr : stdout);
      return runExport(line.report, line.bookPath, line.output, console, line.comparePath,
                       zeroLinesOf(line), line.budgetDate);
    }
    case CommandLine::Action::NextPeriod: {
      platform::ConsoleWindow console(writesToStandardOutput(line.output) ? stderr : stdout);
      return runNextPeriod(
          {line.bookPath, line.output, line.resultAccount, line.periodStart, line.periodEnd},
          console);
    }
    case CommandLine::Action::Import: {
      // The console and the import's own report share one stream, which gives way to the error
      // stream when the new book is written to standard output.
      std::FILE* report = writesToStandardOutput(line.output) ? stderr : stdout;
      platform::ConsoleWindow console(report);
      const SettingsFile settingsFile(SettingsFile::defaultPath());
      // Unreadable settings give a warning but do not stop the import, which goes on with what
      // settingsFile offers. The text is converted because it is kept in Windows-1252.
      if (settingsFile.unreadable()) {
        writeTo(stderr, "tilivakka: " + SettingsFile::defaultPath() + ": " +
                            windows1252ToUtf8(SettingsFile::unreadableText()) + "\n");
      }
      const SettingsFileImportSettings settings(settingsFile);
      std::optional<CsvColumns> columns;
      // Reading the value without a test relies on parseCommandLine having refused any text that
      // parseCsvColumns does not accept. Without --csv-columns the optional stays empty, which
      // tells runImport that none were given.
      if (!line.csvColumns.empty()) columns = parseCsvColumns(line.csvColumns).value();
      // The values are matched to the fields by position. Four paths and then two account numbers
      // stand side by side with equal types, so swapping two of them would still compile and the
      // import would work on the wrong file or account.
      return runImport(
          {line.statementPath, line.bookPath, line.output, line.rulesPath, line.bankAccount,
           line.defaultAccount, columns, line.csvSeparator, line.csvDecimal, line.includeMatches},
          settings, console, report);
    }
    case CommandLine::Action::History: {
      // Messages go to the error stream and the tab-separated rows to standard output, so another
      // program can read the rows undisturbed. --attachments and --audit divide their streams in
      // the same way.
      platform::ConsoleWindow console(stderr);
      return runHistory(line.bookPath, console, stdout);
    }
    case CommandLine::Action::ExportRules: {
      platform::ConsoleWindow console(writesToStandardOutput(line.output) ? stderr : stdout);
      return runExportRules(line.bookPath, line.output, console);
    }
    case CommandLine::Action::FeeRequests: {
      platform::ConsoleWindow console(writesToStandardOutput(line.output) ? stderr : stdout);
      return runFeeRequests({line.bookPath, line.output, line.due, line.feeClass, line.reminders},
                            console);
    }
    case CommandLine::Action::SetBudget: {
      platform::ConsoleWindow console;
      return runSetBudget(line.bookPath, line.budgetPath, console);
    }
    case CommandLine::Action::Attach:
    case CommandLine::Action::Detach: {
      platform::ConsoleWindow console;
      // Both actions use the same options: documents holds the files to attach for --attach, and
      // the single name of the attachment to remove for --detach.
      const AttachmentOptions options{line.documents, line.bookPath, line.receiptNumber};
      return line.action == CommandLine::Action::Attach ? runAttach(options, console)
                                                        : runDetach(options, console);
    }
    case CommandLine::Action::Audit: {
      platform::ConsoleWindow console(stderr);
      return runAudit(line.bookPath, line.comparePath,
                      {line.auditAfter, line.roundLimit, line.sampleSize}, console, stdout);
    }
    case CommandLine::Action::AuditPack: {
      platform::ConsoleWindow console(stderr);
      // An empty zip path means that no zip was asked for; otherwise the path is derived from the
      // folder's name and not given by the user.
      return runAuditPackWithZip(line.bookPath, line.comparePath, line.output,
                                 line.auditZip ? auditPackZipPathOf(line.output) : std::string(),
                                 {line.auditAfter, line.roundLimit, line.sampleSize}, console);
    }
    case CommandLine::Action::Attachments: {
      platform::ConsoleWindow console(stderr);
      return runAttachments(line.bookPath, console, stdout);
    }
    case CommandLine::Action::Reference:
      // Needs neither a book nor a console window, so it gets the two streams directly.
      return runReference(line.referenceBase, stdout, stderr);
    // The only two actions that break instead of returning; all the code after the switch is
    // theirs.
    case CommandLine::Action::OpenWindow:
    case CommandLine::Action::Review:
      break;
  }
  // A second start while the program runs ends silently, whatever came of its message; the
  // lock is held to the end.
  const std::string lockPath = InstanceLock::defaultPath();
  // Must be a named object that lives until the function returns: openWindow runs inside the
  // return statement, so the lock is kept for as long as the window is open.
  const InstanceLock lock(lockPath);
  const std::string bookPath = wholePath(line.bookPath);
  const std::string socketPath = secondStartSocketPath(lockPath);
  // Two answers of the lock are used. Without acquired() the program is taken to be running
  // already, and this start ends here. With acquired() but not held() the window still opens, only
  // without a socket: openWindow then gets -1 and later starts are not heard.
  if (!lock.acquired()) {
    // The running window would open the book as its own, for changes.
    if (line.action == CommandLine::Action::Review) {
      // Unlike an ordinary second start this one speaks up and gives 1, because the book the user
      // asked to review has not been opened anywhere.
      writeTo(stderr,
              "tilivakka: ohjelma on jo käynnissä; sulje se ja avaa kirjanpito tarkastettavaksi "
              "uudelleen.\n");
      return 1;
    }
    // Without a message nothing is sent. The time limit is passed along so that a running program
    // that does not answer cannot keep this start waiting.
    if (const auto message = secondStartMessage(bookPath)) {
      tellRunningProgram(socketPath, *message, std::chrono::seconds(2));
    }
    return 0;
  }
  // Listening before the window loads leaves a later start the least time to find nobody.
  return openWindow(bookPath, lock.held() ? listenForSecondStarts(socketPath) : -1,
                    line.action == CommandLine::Action::Review);
}

}  // namespace

// The outermost layer, which turns running out of memory into a message and an exit code. Any
// other exception goes on to the caller. The window runs inside the try as well, so an allocation
// failure that escapes from it ends here too.
int runProgram(const std::vector<std::string>& arguments, const WindowProgram& openWindow) {
  try {
    return runCommandLine(arguments, openWindow);
  } catch (const std::bad_alloc&) {
    // Nothing of a batch command's output is written before it is whole, so nothing is lost.
    writeTo(stderr, "tilivakka: Muisti ei riitä tähän toimintoon.\n");
    // The same code as for a refused command, so a script sees a failure and not an unreadable
    // file, which gives 2.
    return 1;
  }
}

}  // namespace tilivakka
