// The crash recovery of the real program: receipts entered from the keyboard survive a kill of
// the program and come back at its next start, under an X server of the test's own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "file/book_file.h"
#include "model/money.h"
#include "model/packed_date.h"
#include "receipts/receipt_date.h"
#include "support/background_process.h"
#include "support/process.h"
#include "support/scripted_ui.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"
#include "support/virtual_display.h"

namespace tilivakka {
namespace {

using testing::BackgroundProcess;
using testing::DisplayKeyboard;
using testing::programOnPath;
using testing::runProcess;
using testing::TemporaryFolder;
using testing::VirtualDisplay;

// Generous, for a sanitized program on a busy machine: a wait ends as soon as its condition
// holds, so only a failing run waits this long.
constexpr auto kWait = std::chrono::seconds(20);

constexpr const char* kBook =
    "Kerho ry.\r\n1.1.2026\r\n31.12.2026\r\n5\r\n"
    "1000 2       10000           0     0     0 Kassa\r\n"
    "2000 3           0       10000     0     0 Oma pääoma\r\n"
    "2900 4           0           0     0     0 Tilikauden tulos\r\n"
    "3000 0           0           0     0     0 Jäsenmaksut\r\n"
    "4000 1           0           0     0     0 Kahvikulut\r\n"
    "0\r\n#\r\n";

// A receipt as typed into the dialog: one debit line and one credit line of the same amount.
struct TypedReceipt {
  const char* text;
  const char* date;
  const char* debitAccount;
  const char* creditAccount;
  const char* amount;
  Money cents;
};

constexpr TypedReceipt kReceipts[] = {
    {"Jasenmaksu Virtanen", "15.1.2026", "1000", "3000", "25,00", 2500},
    {"Kahvitarjoilu", "200126", "4000", "1000", "7,50", 750},
};

std::string describe(const Book& book) {
  std::ostringstream text;
  text << book.receiptCount() << " receipt(s)";
  for (int i = 1; i <= book.receiptCount(); ++i) {
    const Kirjaus& receipt = book.receipts[i];
    text << "\n  " << receipt.entryNumber << "/" << receipt.receiptNumber << " \""
         << receipt.text.str() << "\" " << formatDate(receipt.date);
    for (int k = 0; k < kPostingLines; ++k) {
      if (receipt.account[k] == 0) continue;
      text << " | " << receipt.account[k] << " " << formatMoney(receipt.debit[k]) << " "
           << formatMoney(receipt.credit[k]);
    }
  }
  return text.str();
}

::testing::AssertionResult matches(const Kirjaus& receipt, const TypedReceipt& typed, int number) {
  const Money amount = typed.cents;
  const auto date = parseReceiptDate(typed.date);
  const bool same =
      receipt.receiptNumber == number && receipt.text.str() == typed.text && date.has_value() &&
      receipt.date == *date && receipt.account[0] == std::stoi(typed.debitAccount) &&
      receipt.debit[0] == amount && receipt.credit[0] == 0 &&
      receipt.account[1] == std::stoi(typed.creditAccount) && receipt.debit[1] == 0 &&
      receipt.credit[1] == amount && receipt.account[2] == 0 && receipt.account[3] == 0;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "receipt " << number << " is not \"" << typed.text << "\" as typed";
}

// Whether the book file at path holds the first count receipts as typed, and no others.
::testing::AssertionResult holdsTypedReceipts(const std::string& path, int count) {
  Book book;
  if (!readBookFile(book, path)) {
    return ::testing::AssertionFailure()
           << path << " cannot be read as a book: \"" << TemporaryFolder::read(path) << "\"";
  }
  if (book.receiptCount() != count) {
    return ::testing::AssertionFailure()
           << path << " holds " << describe(book) << ", not " << count << " as typed";
  }
  for (int i = 0; i < count; ++i) {
    if (auto result = matches(book.receipts[i + 1], kReceipts[i], i + 1); !result) {
      return result << "; " << path << " holds " << describe(book);
    }
  }
  return ::testing::AssertionSuccess();
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Polls the condition until it holds or timeout has passed; its last answer.
::testing::AssertionResult eventually(const std::function<::testing::AssertionResult()>& condition,
                                      std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto result = condition();
    if (result || std::chrono::steady_clock::now() >= deadline) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

class CrashRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    TILIVAKKA_UNIX_ONLY("the window program on an X server of the test's own");
    if (programOnPath("Xvfb").empty()) {
      GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the real window program "
                      "needs an X server of the test's own";
    }
    if (programOnPath("xdotool").empty()) {
      GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): nothing can type "
                      "into the real window program";
    }
    display_ = std::make_unique<VirtualDisplay>(kWait);
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start: " << display_->errors();
    keyboard_ = std::make_unique<DisplayKeyboard>(display_->name());
    for (const char* name : {"home", "state", "config", "runtime"}) {
      std::filesystem::create_directory(folder_.path() / name);
    }
    std::filesystem::permissions(folder_.path() / "runtime", std::filesystem::perms::owner_all);
    book_ = folder_.write("kirja.tvk", testing::ansi(kBook));
  }

  void TearDown() override {
    // The program goes before its display.
    program_.reset();
    keyboard_.reset();
    display_.reset();
  }

  void startProgram() {
    program_ = std::make_unique<BackgroundProcess>(TILIVAKKA_BINARY,
                                                   std::vector<std::string>{book_}, environment());
  }

  std::vector<std::string> environment() const {
    return {"HOME=" + folder_.file("home"), "XDG_STATE_HOME=" + folder_.file("state"),
            "XDG_CONFIG_HOME=" + folder_.file("config"),
            "XDG_RUNTIME_DIR=" + folder_.file("runtime"), "LC_ALL=C", "DISPLAY=" + display_->name(),
            "QT_QPA_PLATFORM=xcb",
            // No session bus: without an address libdbus would try to start one through the X
            // server, which could outlive the test, and its failed try leaks in libdbus.
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_.file("no-session-bus")};
  }

  // What a failure message needs: what the keyboard saw last, the windows and what the
  // program said.
  std::string situation() {
    std::string text = keyboard_->lastError() + "\nshown windows:\n" + keyboard_->shownWindowList();
    if (program_) {
      const bool runs = program_->running();
      text += "program " + std::string(runs ? "runs" : "ended") +
              (runs ? ""
                    : ", exit " + std::to_string(program_->exitCode()) + ", signal " +
                          std::to_string(program_->endSignal())) +
              "; its errors:\n" + program_->errors();
    }
    return text;
  }

  // The run's recovery copy and its owner's path, each running program's of its own: the one
  // file of the kind there is; empty when there is none.
  std::string stateFile(const std::string& extension) const {
    const std::filesystem::path folder = folder_.path() / "state" / "tilivakka";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("palautus-") && name.ends_with(extension)) return entry.path().string();
    }
    return {};
  }
  std::string copyPath() const { return stateFile(".tvk"); }
  std::string ownerPath() const { return stateFile(".polku"); }

  TemporaryFolder folder_;
  std::string book_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<DisplayKeyboard> keyboard_;
  std::unique_ptr<BackgroundProcess> program_;
};

TEST_F(CrashRecovery, ReceiptsTypedBeforeAKillComeBackAtTheNextStartAndAreSaved) {
  startProgram();
  const std::string mainWindow = keyboard_->waitForWindow("^Tilivakka-ohjelma", kWait);
  ASSERT_FALSE(mainWindow.empty()) << situation();
  // Kirjaukset, whose first item is "Uusi kuitti".
  ASSERT_TRUE(keyboard_->focus(mainWindow) && keyboard_->press({"alt+k", "Return"})) << situation();

  std::vector<std::string> dialogs;
  for (int i = 0; i < static_cast<int>(std::size(kReceipts)); ++i) {
    const TypedReceipt& typed = kReceipts[i];
    // "OK, seuraava" opens a new dialog; the one before may not have gone from the screen yet.
    const std::string dialog = keyboard_->waitForWindow("^Kuitin sy", kWait, dialogs);
    ASSERT_FALSE(dialog.empty()) << "receipt " << i + 1 << ": " << situation();
    dialogs.push_back(dialog);
    // Text, date, then account, debit and credit of each line; a field reached by Tab is
    // selected, so the date the dialog proposes is typed over. Enter presses "OK, seuraava".
    const bool typedIn = keyboard_->focus(dialog) && keyboard_->type(typed.text) &&
                         keyboard_->press({"Tab"}) && keyboard_->type(typed.date) &&
                         keyboard_->press({"Tab"}) && keyboard_->type(typed.debitAccount) &&
                         keyboard_->press({"Tab"}) && keyboard_->type(typed.amount) &&
                         keyboard_->press({"Tab", "Tab"}) && keyboard_->type(typed.creditAccount) &&
                         keyboard_->press({"Tab", "Tab"}) && keyboard_->type(typed.amount) &&
                         keyboard_->press({"Return"});
    ASSERT_TRUE(typedIn) << "receipt " << i + 1 << ": " << situation();
    ASSERT_TRUE(eventually([&] { return holdsTypedReceipts(copyPath(), i + 1); }, kWait))
        << "the recovery copy after receipt " << i + 1 << "\n"
        << situation();
  }
  // The next empty dialog: "Peruuta" is two back from the text field, behind "Ohjeet".
  const std::string emptyDialog = keyboard_->waitForWindow("^Kuitin sy", kWait, dialogs);
  ASSERT_FALSE(emptyDialog.empty()) << situation();
  ASSERT_TRUE(keyboard_->focus(emptyDialog) &&
              keyboard_->press({"shift+Tab", "shift+Tab", "space"}))
      << situation();
  ASSERT_TRUE(keyboard_->waitUntilNoWindow("^Kuitin sy", kWait)) << situation();
  EXPECT_TRUE(holdsTypedReceipts(copyPath(), 2));
  EXPECT_EQ(TemporaryFolder::read(ownerPath()), book_);
  // Nothing was saved: the book on disk has none of them.
  EXPECT_TRUE(holdsTypedReceipts(book_, 0));

  program_->kill();
  ASSERT_EQ(program_->endSignal(), SIGKILL) << situation();
  ASSERT_TRUE(holdsTypedReceipts(copyPath(), 2)) << "the copy the killed run left";

  startProgram();
  // The question comes before the main window shows, captioned with the book's name.
  const std::string question = keyboard_->waitForWindow("^kirja\\.tvk$", kWait);
  ASSERT_FALSE(question.empty()) << "no question about the copy: " << situation();
  // Enter presses the default button, "Kyllä".
  ASSERT_TRUE(keyboard_->focus(question) && keyboard_->press({"Return"})) << situation();
  const std::string recovered =
      keyboard_->waitForWindow("^Tilivakka-ohjelma  -  kirja\\.tvk$", kWait);
  ASSERT_FALSE(recovered.empty()) << situation();
  ASSERT_TRUE(keyboard_->waitUntilNoWindow("^kirja\\.tvk$", kWait)) << situation();
  // Answering put nothing on disk yet.
  EXPECT_TRUE(holdsTypedReceipts(book_, 0));

  // Tiedosto: "Uusi", "Hae levyltä", "Talleta".
  ASSERT_TRUE(keyboard_->focus(recovered) && keyboard_->press({"alt+d", "Down", "Down", "Return"}))
      << situation();
  EXPECT_TRUE(eventually([&] { return holdsTypedReceipts(book_, 2); }, kWait))
      << "the book after Talleta\n"
      << situation();
  EXPECT_TRUE(eventually(
      [&] {
        return exists(copyPath()) || exists(ownerPath())
                   ? ::testing::AssertionFailure() << "the recovery copy is still there"
                   : ::testing::AssertionSuccess();
      },
      kWait))
      << situation();

  // "Lopeta", the last item of Tiedosto.
  ASSERT_TRUE(keyboard_->focus(recovered) && keyboard_->press({"alt+d", "Up", "Return"}))
      << situation();
  ASSERT_TRUE(program_->waitForEnd(kWait)) << "Lopeta did not end the program\n" << situation();
  EXPECT_EQ(program_->exitCode(), 0) << situation();
  EXPECT_TRUE(holdsTypedReceipts(book_, 2));
}

// The same real program, for the windows beside the main one: their keys open them, and they
// go with the program, their places written to the settings file.
using ViewWindowsOfTheRealProgram = CrashRecovery;

TEST_F(ViewWindowsOfTheRealProgram, EachKeyOpensItsWindowAndTheirPlacesOutliveTheRun) {
  startProgram();
  const std::string mainWindow = keyboard_->waitForWindow("^Tilivakka-ohjelma", kWait);
  ASSERT_FALSE(mainWindow.empty()) << situation();
  for (const auto& [key, title] :
       {std::pair{"ctrl+b", "^Saldot$"}, std::pair{"ctrl+l", "^Kuittiluettelo$"},
        std::pair{"ctrl+t", "^Tilin tapahtumat"}}) {
    ASSERT_TRUE(keyboard_->focus(mainWindow) && keyboard_->press({key})) << situation();
    EXPECT_FALSE(keyboard_->waitForWindow(title, kWait).empty()) << key << ": " << situation();
  }
  // "Lopeta", the last item of Tiedosto: the book is unchanged, so nothing is asked.
  ASSERT_TRUE(keyboard_->focus(mainWindow) && keyboard_->press({"alt+d", "Up", "Return"}))
      << situation();
  ASSERT_TRUE(program_->waitForEnd(kWait)) << "Lopeta did not end the program\n" << situation();
  EXPECT_EQ(program_->exitCode(), 0) << situation();
  const std::string settings = TemporaryFolder::read(folder_.file("config") + "/KOLMU.INI");
  for (const char* section : {"[Saldot]", "[Kuittiluettelo]", "[Tilin tapahtumat]"}) {
    EXPECT_NE(settings.find(section), std::string::npos) << section << " in:\n" << settings;
  }
}

// A later start of the same real program, as a double click on a book file while it runs.
using SecondStartOfTheRealProgram = CrashRecovery;

TEST_F(SecondStartOfTheRealProgram, EndsAtOnceAndTheRunningWindowOpensItsBookAfterTheQuestion) {
  startProgram();
  const std::string first = keyboard_->waitForWindow("^Tilivakka-ohjelma  -  kirja\\.tvk$", kWait);
  ASSERT_FALSE(first.empty()) << situation();
  const std::string other = folder_.write("toinen.tvk", testing::ansi(kBook));
  const auto second = runProcess(TILIVAKKA_BINARY, {other}, environment());
  EXPECT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_EQ(second.output + second.errors, "");
  const std::string opened =
      keyboard_->waitForWindow("^Tilivakka-ohjelma  -  toinen\\.tvk$", kWait);
  ASSERT_FALSE(opened.empty()) << situation();

  // A receipt typed in and stored with Enter ("OK, seuraava"); the next, empty dialog is
  // cancelled: "Peruuta" is two back from the text field.
  const TypedReceipt& typed = kReceipts[0];
  ASSERT_TRUE(keyboard_->focus(opened) && keyboard_->press({"alt+k", "Return"})) << situation();
  const std::string dialog = keyboard_->waitForWindow("^Kuitin sy", kWait);
  ASSERT_FALSE(dialog.empty()) << situation();
  ASSERT_TRUE(keyboard_->focus(dialog) && keyboard_->type(typed.text) &&
              keyboard_->press({"Tab"}) && keyboard_->type(typed.date) &&
              keyboard_->press({"Tab"}) && keyboard_->type(typed.debitAccount) &&
              keyboard_->press({"Tab"}) && keyboard_->type(typed.amount) &&
              keyboard_->press({"Tab", "Tab"}) && keyboard_->type(typed.creditAccount) &&
              keyboard_->press({"Tab", "Tab"}) && keyboard_->type(typed.amount) &&
              keyboard_->press({"Return"}))
      << situation();
  const std::string empty = keyboard_->waitForWindow("^Kuitin sy", kWait, {dialog});
  ASSERT_FALSE(empty.empty()) << situation();
  ASSERT_TRUE(keyboard_->focus(empty) && keyboard_->press({"shift+Tab", "shift+Tab", "space"}))
      << situation();
  ASSERT_TRUE(keyboard_->waitUntilNoWindow("^Kuitin sy", kWait)) << situation();

  // With the receipt unsaved, the next start's book waits for the question, captioned with
  // the book's name. A keystroke meant for the window, Enter, presses "Peruuta": the receipt and
  // its recovery copy stay.
  const auto third = runProcess(TILIVAKKA_BINARY, {book_}, environment());
  EXPECT_EQ(third.exitCode, 0) << third.errors;
  const std::string question = keyboard_->waitForWindow("^toinen\\.tvk$", kWait);
  ASSERT_FALSE(question.empty()) << "no question about the unsaved receipt: " << situation();
  ASSERT_TRUE(keyboard_->focus(question) && keyboard_->press({"Return"})) << situation();
  ASSERT_TRUE(keyboard_->waitUntilNoWindow("^toinen\\.tvk$", kWait)) << situation();
  EXPECT_FALSE(keyboard_->waitForWindow("^Tilivakka-ohjelma  -  toinen\\.tvk$", kWait).empty())
      << situation();
  EXPECT_TRUE(holdsTypedReceipts(copyPath(), 1));
  EXPECT_TRUE(holdsTypedReceipts(other, 0));
  EXPECT_TRUE(program_->running()) << situation();
}

}  // namespace
}  // namespace tilivakka
