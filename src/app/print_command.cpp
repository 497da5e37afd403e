#include "app/print_command.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/command_guard.h"
#include "calc/balance_calculation.h"
#include "file/book_file.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"
#include "reports/balance_sheet_report.h"
#include "reports/chart_of_accounts_report.h"
#include "reports/general_ledger_report.h"
#include "reports/income_statement_report.h"
#include "reports/journal_report.h"

namespace tilivakka {

namespace {

// The general ledger recounts the book's working counters as it prints, so a report takes the
// book as it is.
using ReportFunction = void (*)(Book&, platform::Printing&, platform::Window&);

struct Report {
  const char* name;
  unsigned needs;           // the guard of the menu command
  ReportFunction print;
};

constexpr Report kReports[] = {
    {"alkutase", kNeedBalances | kNeedAccounts,
     [](Book& book, platform::Printing& printing, platform::Window& owner) {
       printBalanceSheet(book, printing, owner, BalanceSheet::Opening);
     }},
    {"tilikartta", kNeedBalances | kNeedAccounts,
     [](Book& book, platform::Printing& printing, platform::Window& owner) {
       printChartOfAccounts(book, printing, owner);
     }},
    {"paivakirja", kNeedBalances | kNeedAccounts | kNeedReceipts,
     [](Book& book, platform::Printing& printing, platform::Window& owner) {
       printJournal(book, printing, owner);
     }},
    {"paakirja", kNeedBalances | kNeedAccounts | kNeedReceipts, printGeneralLedger},
    {"tuloslaskelma", kNeedBalances | kNeedAccounts | kNeedReceipts,
     [](Book& book, platform::Printing& printing, platform::Window& owner) {
       printIncomeStatement(book, printing, owner);
     }},
    {"tase", kNeedBalances | kNeedAccounts | kNeedReceipts,
     [](Book& book, platform::Printing& printing, platform::Window& owner) {
       printBalanceSheet(book, printing, owner, BalanceSheet::Closing);
     }},
};

const Report* findReport(const std::string& name) {
  for (const Report& report : kReports) {
    if (name == report.name) return &report;
  }
  return nullptr;
}

// Passes every box on and remembers whether one was a refusal: a report tells of a failure
// only so.
class RefusalWatch final : public platform::Window {
 public:
  explicit RefusalWatch(platform::Window& console) : console_(console) {}
  platform::MessageAnswer messageBox(std::string_view text, std::string_view caption,
                                     platform::MessageIcon icon,
                                     platform::MessageButtons buttons) override {
    if (icon == platform::MessageIcon::Stop) refused_ = true;
    return console_.messageBox(text, caption, icon, buttons);
  }
  void setCursor(platform::CursorShape shape) override { console_.setCursor(shape); }
  bool refused() const { return refused_; }

 private:
  platform::Window& console_;
  bool refused_ = false;
};

}  // namespace

bool isReportName(const std::string& name) { return findReport(name) != nullptr; }

int runPrint(const std::string& reportName, const std::string& bookPath,
             const std::string& output, platform::Window& console) {
  const Report* report = findReport(reportName);
  if (report == nullptr) return 1;
  Book book;
  if (!readBookFile(book, bookPath)) {
    console.messageBox("Tiedoston lukeminen epäonnistui!!!"_w, bookPath,
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return 2;
  }
  if (!checkOpeningBalances(book, console) || !calculateBalances(book, console) ||
      !commandGuard(book, console, report->needs)) {
    return 1;
  }

  // The report goes to a file beside the output, which takes the output's name only when the
  // whole report is in it.
  std::string temporary = output + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(output),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return 1;
  }
  // A new file gets the permissions any file the user makes would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  RefusalWatch watch(console);
  platform::PdfPrinting printing(temporary);
  report->print(book, printing, watch);
  if (watch.refused() || ::access(temporary.c_str(), F_OK) != 0 ||
      std::rename(temporary.c_str(), output.c_str()) != 0) {
    ::unlink(temporary.c_str());
    if (!watch.refused()) {
      console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(output),
                         platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    }
    return 1;
  }
  return 0;
}

}  // namespace tilivakka
