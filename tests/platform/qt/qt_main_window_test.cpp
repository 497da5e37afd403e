/*
 * Drives real Qt main windows and checks both what Qt shows and what the window reports back. Most
 * tests open a window through the fixture's create(), act on the QMainWindow beneath it, and
 * compare what the recording Procedure collected. Tests that need a real book, undo or the
 * settings file use the program's own MainWindowProcedure instead: it is constructed first, the
 * window is created on it, and only then is it attached to that window. Boxes and dialogs hold up
 * the call that opens them, so a WhenShown with the answer is set up before that call.
 */
#include "platform/qt/qt_main_window.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/menus/file_commands.h"
#include "app/menus/main_window_procedure.h"
#include "app/shared/settings_file.h"
#include "model/windows1252.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_test_application.h"
#include "platform/qt/qt_text.h"
#include "resources/resources.h"
#include "support/temporary_folder.h"
#include "support/unix_only.h"

namespace tilivakka::platform {
namespace {

using testing::WhenShown;

// The fixed-size test compares the central widget's colour with these numbers written out again,
// so the two places change together.
constexpr Rgb kBackground{255, 251, 240};

// What the window told its procedure, in order.
class Procedure final : public MainWindowProcedure {
 public:
  // Commands, close questions and the destruction share one list, so their order across kinds can
  // be checked. Paints and moves stay out of it, because how many arrive is up to the window
  // system.
  std::vector<std::string> heard;
  std::vector<std::string> positions;  // "x y width height"
  // Lets a test do work inside a command, such as running a dialog. Left empty, a command is only
  // recorded.
  std::function<void(int)> onCommand;
  // The answer to the close question; with false, Qt's close() on the widget returns false and the
  // window stays.
  bool allowClose = true;
  // Compared for growth, not for an exact number.
  int paints = 0;

  void command(int id) override {
    // Recorded before onCommand runs, so whatever that call causes stands after its command in the
    // list.
    heard.push_back("command " + std::to_string(id));
    if (onCommand) onCommand(id);
  }
  void paint(Painter&) override { ++paints; }
  void positionChanged(int x, int y, int width, int height) override {
    positions.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
                        " " + std::to_string(height));
  }
  bool closeRequested() override {
    heard.push_back("may close?");
    return allowClose;
  }
  void destroyed() override { heard.push_back("destroyed"); }
};

class QtMainWindows : public testing::QtWidgetTest {
 protected:
  // Leaving the menu out gives the program's full menu, while passing {} gives an empty one. That
  // matters for size: the full menu bar may widen the window past 630, an empty one cannot.
  MainWindow& create(std::span<const MenuItem> menu = resources::mainMenu(), int x = 75,
                     int y = 75) {
    return platform.createMainWindow({"Tilivakka-ohjelma",
                                      x,
                                      y,
                                      630,
                                      350,
                                      kBackground,
                                      menu,
                                      nullptr,
                                      {},
                                      resources::mainWindowKeys()},
                                     procedure);
  }
  // The platform:: prefix is needed, since the bare name would find this member itself. The
  // QtPlatform member called platform is no obstacle: a name before :: is looked up only among
  // namespaces and types. The result is null when the widget is not a QMainWindow.
  static QMainWindow* widgetOf(MainWindow& window) {
    return qobject_cast<QMainWindow*>(platform::widgetOf(window));
  }

  // Declared before the platform so that it is destroyed after it: windows made by create() are
  // given a reference to this procedure.
  Procedure procedure;
  QtPlatform platform;
};

// One line per entry, indented by level; a command item is triggered and shows what the
// procedure was given.
void describeMenu(const QWidget& menu, const std::string& indent, Procedure& procedure,
                  std::vector<std::string>& lines) {
  // Walks one level and calls itself for each submenu with two more blanks, so "Alkutase" under
  // "Tulosteet" under "Tie&dosto" comes out with four.
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      lines.push_back(indent + "-");
      continue;
    }
    std::string line = indent + action->text().toStdString();
    // The expected list has no such mark, so an item greyed by mistake fails the comparison.
    if (!action->isEnabled()) line += " (greyed)";
    // shortcut() gives just the first key of an item. Further keys of the same item do not appear
    // here; the test of the key table covers them.
    if (!action->shortcut().isEmpty())
      line += " (" + action->shortcut().toString().toStdString() + ")";
    // An entry with a submenu is described and entered, not triggered, so its line carries no
    // command.
    if (action->menu() != nullptr) {
      lines.push_back(line);
      describeMenu(*action->menu(), indent + "  ", procedure, lines);
      continue;
    }
    // Remembers where the list ended, so that only what this trigger caused is added to the line.
    // "Uusi" adds "command 2611" and becomes "  Uusi (Ctrl+N) command 2611"; an item that told the
    // procedure nothing would show its bare text.
    const std::size_t before = procedure.heard.size();
    action->trigger();
    for (std::size_t i = before; i < procedure.heard.size(); ++i) line += " " + procedure.heard[i];
    lines.push_back(line);
  }
}

TEST_F(QtMainWindows, TheMenuBarHoldsEveryItemWithItsCommandAndOhjeetAtTheRightEnd) {
  QMainWindow* widget = widgetOf(create());
  ASSERT_NE(widget, nullptr);
  std::vector<std::string> lines;
  describeMenu(*widget->menuBar(), "", procedure, lines);
  // The help menu sits in a second menu bar placed in the corner of the first, so the first bar's
  // actions do not include it and it has to be walked separately.
  auto* rightEnd = qobject_cast<QMenuBar*>(widget->menuBar()->cornerWidget(Qt::TopRightCorner));
  ASSERT_NE(rightEnd, nullptr);
  lines.push_back("at the right end:");
  describeMenu(*rightEnd, "", procedure, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Tie&dosto",
                       "  Uusi (Ctrl+N) command 2611",
                       "  -",
                       "  &Hae levyltä (Ctrl+O) command 2612",
                       "  Talleta (Ctrl+S) command 2613",
                       "  Talleta nimellä... command 2614",
                       "  Talleta tilikartta command 2615",
                       "  -",
                       "  Tulosteet",
                       "    Alkutase command 2651",
                       "    Tilikartta command 2652",
                       "    -",
                       "    Päiväkirja command 2653",
                       "    Pääkirja command 2654",
                       "    -",
                       "    Tuloslaskelma command 2655",
                       "    Tase command 2656",
                       "  -",
                       "  Lopeta command 2616",
                       "&Kirjaukset",
                       "  Uusi kuitti (Ins) command 2621",
                       "  Muuta kuittia command 2622",
                       "  -",
                       "  Numeroi kuitit command 2623",
                       "&Tilit",
                       "  Uusi tili command 2631",
                       "  Muuta tiliä command 2632",
                       "&Laskenta",
                       "  Laske command 2641",
                       "&Asetukset",
                       "  Yleistiedot command 2661",
                       "&Muokkaa",
                       "  Kumoa (Ctrl+Z) command 2761",
                       "  Tee uudelleen (Ctrl+Y) command 2762",
                       "&Näytä",
                       "  Saldot (Ctrl+B) command 2671",
                       "  Kuittiluettelo (Ctrl+L) command 2672",
                       "  Tilin tapahtumat (Ctrl+T) command 2673",
                       "  Muutoshistoria command 2674",
                       "&Vie",
                       "  Esikatselu",
                       "    Alkutase command 2711",
                       "    Tilikartta command 2712",
                       "    Päiväkirja command 2713",
                       "    Pääkirja command 2714",
                       "    Tuloslaskelma command 2715",
                       "    Tase command 2716",
                       "  PDF-tiedostoksi",
                       "    Alkutase command 2721",
                       "    Tilikartta command 2722",
                       "    Päiväkirja command 2723",
                       "    Pääkirja command 2724",
                       "    Tuloslaskelma command 2725",
                       "    Tase command 2726",
                       "    -",
                       "    Kaikki raportit command 2727",
                       "  CSV-tiedostoksi",
                       "    Alkutase command 2731",
                       "    Tilikartta command 2732",
                       "    Päiväkirja command 2733",
                       "    Pääkirja command 2734",
                       "    Tuloslaskelma command 2735",
                       "    Tase command 2736",
                       "    -",
                       "    Kuittiluettelo command 2737",
                       "T&uo",
                       "  Tuo tiliote... command 2751",
                       "Tilin&päätös",
                       "  Uusi tilikausi... command 2741",
                       "  Uusi mallitilikartasta... command 2742",
                       "  -",
                       "  Tuloslaskelma (yhdistys)",
                       "    Tulosta... command 2743",
                       "    Esikatselu command 2745",
                       "    PDF-tiedostoksi... command 2747",
                       "    CSV-tiedostoksi... command 2749",
                       "  Tase (yhdistys)",
                       "    Tulosta... command 2744",
                       "    Esikatselu command 2746",
                       "    PDF-tiedostoksi... command 2748",
                       "    CSV-tiedostoksi... command 2750",
                       "  Tasekirja... command 2740",
                       "  -",
                       "  Tarkastusaineisto... command 2752",
                       "  Avaa tarkastettavaksi... command 2753",
                       "  Tarkastusmerkintä... command 2754",
                       "  Toiminnantarkastuskertomus... command 2755",
                       "Tal&ous",
                       "  Talousarvio... command 2770",
                       "  Jäsenmaksut... command 2771",
                       "at the right end:",
                       "O&hjeet",
                       "  Ohjeet (F1) command 101",
                       "  -",
                       "  Tietoja command 2701",
                   }));
}

// The keys beyond the one a menu item shows, and the one that has no item.
TEST_F(QtMainWindows, EveryKeyOfTheTableChoosesItsCommand) {
  QMainWindow* widget = widgetOf(create());
  ASSERT_NE(widget, nullptr);
  std::vector<QAction*> actions;
  // findChildren searches all levels, so items in submenus are collected along with those of the
  // top menus.
  for (QMenu* menu : widget->findChildren<QMenu*>()) {
    for (QAction* action : menu->actions()) actions.push_back(action);
  }
  // A key without a menu item belongs to an action added to the window itself.
  for (QAction* action : widget->actions()) actions.push_back(action);
  for (const CommandKey& key : resources::mainWindowKeys()) {
    // The length goes along with the characters, so no ending null is relied on.
    const QKeySequence sequence(QString::fromLatin1(key.keys.data(), int(key.keys.size())));
    ASSERT_FALSE(sequence.isEmpty()) << key.keys;
    std::vector<QAction*> chosen;
    for (QAction* action : actions) {
      // shortcuts() and not shortcut(): an action may answer to several keys, as redo does to
      // Ctrl+Y and Ctrl+Shift+Z.
      if (action->shortcuts().contains(sequence)) chosen.push_back(action);
    }
    // Two actions with the same key would be ambiguous to Qt, which then triggers neither of them.
    ASSERT_EQ(chosen.size(), 1u) << key.keys << ": one action, no clash";
    // Emptied for each key, so the comparison below also catches a command that is sent twice.
    procedure.heard.clear();
    chosen.front()->trigger();
    EXPECT_EQ(procedure.heard, std::vector<std::string>{"command " + std::to_string(key.command)})
        << key.keys;
  }
}

// The menu items a command set, their keys, and what the keys do, on the program's own
// procedure: a step named, undone with Ctrl+Z and redone with either key of its own.
TEST_F(QtMainWindows, TheEditMenuNamesItsStepsAndItsKeysUndoAndRedo) {
  tilivakka::testing::TemporaryFolder folder;
  ProgramState state;
  clearBook(state.book);
  // Entered in the wrong order on purpose: "Toinen" gets number 1 and the date with 9,
  // "Ensimmäinen" number 2 and the date with 2. Renumbering by date therefore has to swap them,
  // which makes the step and its undoing visible.
  for (const char* text : {"Toinen", "Ensimmäinen"}) {
    Kirjaus& receipt =
        state.book.receipts.append(static_cast<std::int16_t>(state.book.receiptCount() + 1));
    receipt.text = utf8ToWindows1252Lossy(text);
    receipt.date = packDate(state.book.receiptCount() == 1 ? 9 : 2, 1, 2026);
  }
  // The settings file lies in the temporary folder, so the test touches no settings outside it.
  tilivakka::MainWindowProcedure real(state, platform, SettingsFile(folder.file("KOLMU.INI")),
                                      summaryFont(96));
  MainWindow& window = platform.createMainWindow(
      {"Tilivakka-ohjelma", 75, 75, 630, 350, kBackground, resources::mainMenu()}, real);
  // The window needs its procedure when it is created and the procedure needs the window
  // afterwards, hence the separate step.
  real.attach(window);
  QMainWindow* widget = widgetOf(window);
  widget->show();
  // Being exposed would not be enough here: the menu's keys work in the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(widget));

  QMenu* edit = nullptr;
  for (QAction* entry : widget->menuBar()->actions()) {
    if (entry->text() == QStringLiteral("&Muokkaa")) edit = entry->menu();
  }
  ASSERT_NE(edit, nullptr);
  // The two items are picked by position below, so their number is settled first.
  ASSERT_EQ(edit->actions().size(), 2);
  QAction* undo = edit->actions()[0];
  QAction* redo = edit->actions()[1];
  // The order counts too: the first key is the one the menu shows beside the item.
  EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                                    QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
  // Puts both items in one string, for example "greyed Kumoa | greyed Tee uudelleen", so each step
  // checks name and state of both at once.
  const auto items = [&] {
    return (undo->isEnabled() ? "" : "greyed ") + undo->text().toStdString() + " | " +
           (redo->isEnabled() ? "" : "greyed ") + redo->text().toStdString();
  };
  // Reads the book anew at each call, so it follows every undo and redo. Receipts are counted from
  // one: index 1 is "Toinen" as entered and "Ensimmäinen" once renumbered.
  const auto first = [&] { return windows1252ToUtf8(state.book.receipts[1].text.view()); };
  EXPECT_EQ(items(), "greyed Kumoa | greyed Tee uudelleen");

  {
    // Renumbering shows a box, and command() does not return until it is answered, so the click on
    // OK is prepared beforehand.
    const WhenShown<QMessageBox> ok([](QMessageBox& box) {
      for (QAbstractButton* shown : box.buttons()) {
        if (shown->text() == QLatin1String("OK")) shown->click();
      }
    });
    real.command(resources::kCommandRenumberReceipts);
  }
  ASSERT_EQ(first(), "Ensimmäinen");
  EXPECT_EQ(items(), "Kumoa: Numeroi kuitit | greyed Tee uudelleen");
  // The menu's keys work in the active window; the question had the focus last.
  widget->activateWindow();
  // Activation is only a request to the window system, so the keys must wait until it has taken
  // effect.
  ASSERT_TRUE(QTest::qWaitForWindowActive(widget));

  // The rows depend on each other, each starting from the state the one before left: undo, redo
  // with Ctrl+Y, undo again, redo with Ctrl+Shift+Z, and last a redo with nothing left to redo.
  // Moving a row changes what the next ones should expect.
  const struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* first;
    const char* items;
  } keys[] = {
      {Qt::Key_Z, Qt::ControlModifier, "Toinen", "greyed Kumoa | Tee uudelleen: Numeroi kuitit"},
      {Qt::Key_Y, Qt::ControlModifier, "Ensimmäinen",
       "Kumoa: Numeroi kuitit | greyed Tee uudelleen"},
      {Qt::Key_Z, Qt::ControlModifier, "Toinen", "greyed Kumoa | Tee uudelleen: Numeroi kuitit"},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ensimmäinen",
       "Kumoa: Numeroi kuitit | greyed Tee uudelleen"},
      // Greyed, the key does nothing.
      {Qt::Key_Y, Qt::ControlModifier, "Ensimmäinen",
       "Kumoa: Numeroi kuitit | greyed Tee uudelleen"},
  };
  for (const Key& key : keys) {
    // Through the window, as the system delivers keys: the menu's keys are taken there.
    QTest::keyClick(widget->windowHandle(), static_cast<Qt::Key>(key.key), key.modifiers);
    EXPECT_EQ(first(), key.first) << key.items;
    EXPECT_EQ(items(), key.items);
  }
}

// Every menu of the program stands in the bar, none behind its extension button: a menu bar
// wider than the window widens it.
TEST_F(QtMainWindows, TheWindowIsWideEnoughToShowEveryMenu) {
  QMainWindow* widget = widgetOf(create(resources::mainMenu()));
  widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  QMenuBar* bar = widget->menuBar();
  // Guards the loop below, which would pass without checking anything on an empty bar.
  ASSERT_GE(bar->actions().size(), 10);
  for (QAction* menu : bar->actions()) {
    // An entry without an area is not drawn at all, and one that reaches past the bar's width
    // would be cut off; both are checked.
    const QRect place = bar->actionGeometry(menu);
    EXPECT_FALSE(place.isEmpty()) << menu->text().toStdString();
    EXPECT_LE(place.right(), bar->width()) << menu->text().toStdString();
  }
  // At least 630, not exactly: the full menu may need more. The size is still fixed, as the equal
  // minimum and maximum show.
  EXPECT_GE(widget->frameGeometry().width(), 630);
  EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
}

TEST_F(QtMainWindows, TheWindowHasItsFixedSizeFrameIncludedItsPlaceAndBackground) {
  // The empty menu keeps the bar from widening the window, so the frame can be compared with
  // exactly 630 by 350.
  MainWindow& window = create({}, 120, 90);
  QMainWindow* widget = widgetOf(window);
  widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  // frameGeometry() counts the title bar and borders, which geometry() leaves out; the size asked
  // for is that of the whole frame.
  EXPECT_EQ(widget->frameGeometry(), QRect(120, 90, 630, 350));
  EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
  EXPECT_FALSE(widget->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(widget->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(widget->centralWidget()->palette().color(QPalette::Window), QColor(255, 251, 240));
  // Several reports may come while the window is being shown, so only the last one is compared.
  ASSERT_FALSE(procedure.positions.empty()) << "the first showing is a move";
  EXPECT_EQ(procedure.positions.back(), "120 90 630 350");

  widget->move(200, 150);
  // Lets the move reach the window, and through it the procedure, before the report is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(procedure.positions.back(), "200 150 630 350");

  // The ä shows whether the text survives its way into Qt's own string.
  window.setTitle("Tilivakka-ohjelma  -  kylä.tvk"_w);
  EXPECT_EQ(widget->windowTitle(), QString::fromUtf8("Tilivakka-ohjelma  -  kylä.tvk"));

  // Painting comes from the event loop, so the first paint is waited for before the count that
  // redraw() has to raise is taken.
  ASSERT_TRUE(QTest::qWaitFor([this] { return procedure.paints > 0; }));
  const int paints = procedure.paints;
  window.redraw();
  EXPECT_TRUE(QTest::qWaitFor([&] { return procedure.paints > paints; }));
}

TEST_F(QtMainWindows, TheWindowManagersCloseAsksAndTheProgramsOwnCloseDoesNot) {
  MainWindow& window = create();
  QMainWindow* widget = widgetOf(window);
  widget->show();
  procedure.allowClose = false;
  // Qt's close() goes through the close event, as the window manager's button does, so the
  // procedure is asked and its refusal keeps the window.
  EXPECT_FALSE(widget->close());
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(procedure.heard, std::vector<std::string>{"may close?"});

  // Queued so that it runs once the message loop has started. allowClose is still false here: the
  // loop ends all the same, because the program's own close does not ask.
  QTimer::singleShot(0, widget, [&window] { window.close(); });
  EXPECT_EQ(platform.runMessageLoop(), 0);
  EXPECT_FALSE(widget->isVisible());
  // Closing a window that is already closed must tell the procedure nothing; a second "destroyed"
  // would fail the comparison below.
  window.close();
  EXPECT_EQ(procedure.heard, (std::vector<std::string>{"may close?", "destroyed"}));
}

TEST_F(QtMainWindows, TheMessageLoopEndsWhenTheWindowManagerClosesTheWindow) {
  QMainWindow* widget = widgetOf(create());
  // Here the widget is closed, not the MainWindow, so the question comes first and allowClose,
  // true by default, lets the loop end.
  QTimer::singleShot(0, widget, [widget] { widget->close(); });
  EXPECT_EQ(platform.runMessageLoop(), 0);
  EXPECT_EQ(procedure.heard, (std::vector<std::string>{"may close?", "destroyed"}));
}

TEST_F(QtMainWindows, APostedCommandRunsOnlyAfterTheRunningDialogHasClosed) {
  // static is needed because the dialog and menu constants below refer to these arrays, and a
  // constexpr object can hold the address only of something with static storage.
  static constexpr ControlTemplate kNextControls[] = {
      {40, ControlKind::PushButton, "Seuraava", 4, 4, 40, 14, kTabStop},
      {41, ControlKind::PushButton, "Sulje", 50, 4, 40, 14, kTabStop}};
  static constexpr DialogTemplate kNextDialog{4245, "Seuraava", 0, 0, 96, 24, false, kNextControls};
  static constexpr MenuItem kItems[] = {{"Avaa", 1}};
  static constexpr MenuItem kMenu[] = {{"&Testi", 0, kItems}};
  MainWindow& window = create(kMenu);
  widgetOf(window)->show();

  // "Seuraava" posts the next command, "Sulje" closes the dialog.
  class Next final : public DialogProcedure {
   public:
    Next(MainWindow& window, Procedure& log) : window_(window), log_(log) {}
    void initialize(Dialog&) override {}
    void notify(Dialog& dialog, int id, Notification) override {
      if (id == 40) {
        // Posted before the note is written: if the command ran at once, "command 2" would stand
        // ahead of "posted 2".
        window_.postCommand(2);
        log_.heard.push_back("posted 2");
      } else if (id == 41) {
        log_.heard.push_back("closing");
        dialog.end(0);
      }
    }

   private:
    MainWindow& window_;
    Procedure& log_;
  } next(window, procedure);
  // The dialog runs inside command 1, so that command is still under way while 2 is posted and
  // until the dialog ends.
  procedure.onCommand = [&](int id) {
    if (id == 1) platform.dialogs().run(kNextDialog, next, window);
  };

  // Set up before the trigger below, which returns only after the dialog has closed.
  const WhenShown<QDialog> hand([](QDialog& shown) {
    // Each button carries its control id as its object name, so 40 finds "Seuraava" and 41
    // "Sulje".
    shown.findChild<QPushButton*>(QStringLiteral("40"))->click();
    // The dialog's own event loop runs on: long enough for a queued call to come through.
    QTest::qWait(20);
    shown.findChild<QPushButton*>(QStringLiteral("41"))->click();
  });
  // The first item of the first menu is "Avaa", which sends command 1 and so opens the dialog.
  widgetOf(window)->menuBar()->actions().front()->menu()->actions().front()->trigger();
  // "command 2" after "closing" is the point: it had 20 milliseconds of running event loop in
  // which to come too early.
  EXPECT_EQ(procedure.heard,
            (std::vector<std::string>{"command 1", "posted 2", "closing", "command 2"}));

  // Posted while no command runs: delivered from the event loop, not at once.
  window.postCommand(3);
  EXPECT_EQ(procedure.heard.back(), "command 2");
  EXPECT_TRUE(QTest::qWaitFor([this] { return procedure.heard.back() == "command 3"; }));
}

TEST_F(QtMainWindows, ClosingWithUnsavedChangesAsksAndCancelKeepsTheProgramRunning) {
  tilivakka::testing::TemporaryFolder folder;
  const std::string settings = folder.file("KOLMU.INI");
  ProgramState state;
  clearBook(state.book);
  // Set by hand, as no edit is made here; it is what makes closing ask.
  state.book.modified = true;
  tilivakka::MainWindowProcedure real(state, platform, SettingsFile(settings), summaryFont(96));
  MainWindow& window = platform.createMainWindow(
      {"Tilivakka-ohjelma", 75, 75, 630, 350, kBackground, resources::mainMenu()}, real);
  real.attach(window);
  QWidget* widget = platform::widgetOf(window);
  widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));

  struct Asked {
    QString caption, text;
    QStringList buttons;
  } asked;
  // Makes a handler that notes what the box shows and then clicks the named button. It writes to
  // asked by reference, so the notes outlive the box.
  const auto answer = [&asked](const char* button) {
    return [&asked, button](QMessageBox& box) {
      // The empty list starts the buttons afresh, since a second box is answered later in the
      // test.
      asked = {box.windowTitle(), box.text(), {}};
      // All texts are gathered before any click, because the click may close the box.
      for (QAbstractButton* shown : box.buttons()) asked.buttons << shown->text();
      for (QAbstractButton* shown : box.buttons()) {
        if (shown->text() == QLatin1String(button)) shown->click();
      }
    };
  };
  {
    // Kept in its own block, so that the "Peruuta" handler is gone before the one for "OK" is set
    // up.
    const WhenShown<QMessageBox> hand(answer("Peruuta"));
    EXPECT_FALSE(widget->close());
  }
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(asked.caption, QStringLiteral("UUSI"));
  EXPECT_EQ(asked.text,
            QStringLiteral("Et ole tallettanut muutoksia!!!\nJatketaanko tallettamatta?"));
  EXPECT_EQ(asked.buttons, QStringList({QStringLiteral("OK"), QStringLiteral("Peruuta")}));
  // A cancelled close must not have written the window's place yet.
  EXPECT_EQ(tilivakka::testing::TemporaryFolder::read(settings), "");

  {
    const WhenShown<QMessageBox> hand(answer("OK"));
    EXPECT_TRUE(widget->close());
  }
  EXPECT_FALSE(widget->isVisible());
  // The end wrote where the window stood.
  EXPECT_EQ(tilivakka::testing::TemporaryFolder::read(settings), "[Tilivakka]\nX=75\nY=75\n");
}

TEST_F(QtMainWindows, APlaceOffEveryScreenOpensOnTheScreenAndAPlaceOnItIsKept) {
  // The available area leaves out panels and need not begin at 0,0, so the places below are
  // counted from its corner.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Where a window lands when the place asked for is out of reach. The whole frame has to fit
  // there, or the cases would say nothing.
  const QPoint reachable = screen.topLeft() + QPoint(75, 75);
  ASSERT_TRUE(screen.contains(QRect(reachable, QSize(630, 350)))) << "a screen too small";
  struct Case {
    const char* name;
    QPoint asked, expected;
  };
  const QPoint onScreen = screen.topLeft() + QPoint(120, 90);
  // 100 pixels of the title bar at the screen's right edge are enough to grab.
  const QPoint partlyOff(screen.right() + 1 - 100, screen.top() + 90);
  // For partlyOff, right() is the last column inside the screen: with columns 0 to 1919 the window
  // starts at 1820 and shows columns 1820 to 1919, exactly 100.
  const Case cases[] = {
      {"on the screen", onScreen, onScreen},
      {"partly off, the title bar within reach", partlyOff, partlyOff},
      {"X=30000", {30000, 75}, reachable},
      {"X=-5000", {-5000, 75}, reachable},
      {"Y=-5000", {75, -5000}, reachable},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // All rows share one procedure, so reports of the previous window are dropped.
    procedure.positions.clear();
    MainWindow& window = create({}, row.asked.x(), row.asked.y());
    QMainWindow* widget = widgetOf(window);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->frameGeometry(), QRect(row.expected, QSize(630, 350)));
    // What the procedure hears is where the window stands, never the place it did not take.
    ASSERT_FALSE(procedure.positions.empty());
    const std::string expected =
        std::to_string(row.expected.x()) + " " + std::to_string(row.expected.y()) + " 630 350";
    // Every report is checked, not just the last: one of 30000 before the window was brought back
    // would fail.
    for (const std::string& position : procedure.positions) EXPECT_EQ(position, expected);
    window.close();
  }
}

TEST_F(QtMainWindows, AModifiedMarkInABooksNameShowsAsItIsInTheTitleBarAndInBoxes) {
  TILIVAKKA_UNIX_ONLY("a file name with '*', which Windows does not allow");
  tilivakka::testing::TemporaryFolder folder;
  ProgramState state;
  tilivakka::MainWindowProcedure real(state, platform, SettingsFile(folder.file("KOLMU.INI")),
                                      summaryFont(96));
  MainWindow& window = platform.createMainWindow(
      {"Tilivakka-ohjelma", 75, 75, 630, 350, kBackground, resources::mainMenu()}, real);
  real.attach(window);
  QWidget* widget = platform::widgetOf(window);
  widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  Shell shell = real.shell();
  // Unlike the other tests, this one does not clear the book itself; it starts a new one through
  // the shell before opening a file.
  newBook(shell);

  const std::string book =
      folder.write("kirja[*].tvk", "Kerho\r\nA\r\nL\r\n1\r\n1000 2 0 0 0 0 Kassa\r\n0\r\n");
  openBookFile(shell, book);
  // The title bar shows what the window system is given, not the widget's own spelling of it.
  const auto shownTitle = [](QWidget* shown) { return shown->windowHandle()->title(); };
  // In a widget's title Qt takes [*] for the place of its modified mark and would remove it, so
  // the name has to be escaped to arrive unchanged.
  EXPECT_EQ(shownTitle(widget), QStringLiteral("Tilivakka-ohjelma  -  kirja[*].tvk"));
  // With the modified flag set, an unescaped [*] would turn into a bare asterisk.
  widget->setWindowModified(true);
  EXPECT_EQ(shownTitle(widget), QStringLiteral("Tilivakka-ohjelma  -  kirja[*].tvk"));
  // A doubled [*][*] is Qt's own way of writing one, so text that already holds it must not
  // shrink.
  window.setTitle("[*][*] [*]");
  EXPECT_EQ(shownTitle(widget), QStringLiteral("[*][*] [*]"));

  // A book that cannot be read: the box's caption is its path.
  const std::string broken = folder.write("rikki[*].tvk", "x");
  QString caption;
  {
    // The title is read while the box is open, because its window handle is needed for it; any
    // button then closes it.
    const WhenShown<QMessageBox> hand([&](QMessageBox& box) {
      caption = shownTitle(&box);
      box.buttons().front()->click();
    });
    openBookFile(shell, broken);
  }
  EXPECT_EQ(caption, QString::fromStdString(broken));
  window.close();
}

}  // namespace
}  // namespace tilivakka::platform
