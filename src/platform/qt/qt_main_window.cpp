#include "platform/qt/qt_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <map>
#include <vector>

#include "platform/qt/qt_painter.h"
#include "platform/qt/qt_text.h"
#include "platform/window_placement.h"

namespace tilivakka::platform {

namespace {

// The client area: the summary is painted here on the window's background.
class ClientArea final : public QWidget {
 public:
  ClientArea(MainWindowProcedure& procedure, Rgb background, QWidget* parent)
      : QWidget(parent), procedure_(procedure) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(background.red, background.green, background.blue));
    setPalette(colors);
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QtPainter drawing(painter, logicalDpiY());
    procedure_.paint(drawing);
  }

 private:
  MainWindowProcedure& procedure_;
};

QKeySequence keyOf(std::string_view keys) {
  return QKeySequence(QString::fromLatin1(keys.data(), static_cast<int>(keys.size())));
}

// The keys of a command: an item's own shortcuts first, then the table's in its order.
QList<QKeySequence> keysOf(int command, std::initializer_list<std::string_view> own,
                           std::span<const CommandKey> table) {
  QList<QKeySequence> keys;
  for (const std::string_view key : own) {
    if (!key.empty()) keys.append(keyOf(key));
  }
  for (const CommandKey& key : table) {
    if (key.command == command) keys.append(keyOf(key.keys));
  }
  return keys;
}

void addMenuItems(QMenu& menu, std::span<const MenuItem> items, std::span<const CommandKey> keys,
                  const std::function<void(int)>& deliver, std::map<int, QAction*>& actions) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
    } else if (!item.popup.empty()) {
      addMenuItems(*menu.addMenu(toQt(item.text)), item.popup, keys, deliver, actions);
    } else {
      QAction* action = menu.addAction(toQt(item.text));
      action->setData(item.command);
      action->setShortcuts(keysOf(item.command, {item.shortcut, item.otherShortcut}, keys));
      QObject::connect(action, &QAction::triggered, action,
                       [deliver, id = item.command] { deliver(id); });
      actions[item.command] = action;
    }
  }
}

// Where the window was asked to stand, unless that leaves its title bar off every screen (a
// screen since unplugged, a position written by hand): then where the user can reach it.
QPoint placeOnScreens(const MainWindowSpec& description) {
  const Point place =
      placeWithTitleBarOnScreen({description.x, description.y, description.x + description.width,
                                 description.y + description.height},
                                screenAreas());
  return {place.x, place.y};
}

}  // namespace

class MainWidget final : public QMainWindow {
 public:
  MainWidget(QtMainWindow& owner, const MainWindowSpec& description, MainWindowProcedure& procedure)
      : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                 Qt::WindowCloseButtonHint),
        owner_(owner),
        outerSize_(description.width, description.height) {
    setWindowTitle(toQtTitle(description.title));
    setCentralWidget(new ClientArea(procedure, description.background, this));
    buildMenu(description.menu, description.keys);
    // A menu bar that is wider than the window would hide its last menus behind an extension
    // button (where the old system wrapped it onto a second row), so the window grows to show
    // every menu.
    menuBarWidth_ = menuBar()->sizeHint().width();
    move(placeOnScreens(description));
    setFixedSize(outerSize_.expandedTo(QSize(menuBarWidth_, 0)));
  }

  /// The menu item of a command; none when the menu has no such item.
  QAction* actionOf(int command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMainWindow::showEvent(event);
    fitFrame();
    owner_.reportPosition();
  }
  void moveEvent(QMoveEvent* event) override {
    QMainWindow::moveEvent(event);
    fitFrame();
    owner_.reportPosition();
  }
  void resizeEvent(QResizeEvent* event) override {
    QMainWindow::resizeEvent(event);
    owner_.reportPosition();
  }
  void closeEvent(QCloseEvent* event) override {
    if (!owner_.mayClose()) {
      event->ignore();
      return;
    }
    event->accept();
    owner_.end();
  }

 private:
  void buildMenu(std::span<const MenuItem> entries, std::span<const CommandKey> keys) {
    QMenuBar* bar = menuBar();
    // The menu belongs in the window, whose size it is part of, not in a desktop's global bar.
    bar->setNativeMenuBar(false);
    const auto deliver = [this](int id) { owner_.runCommand(id); };
    for (const MenuItem& entry : entries) {
      if (entry.rightJustified && bar == menuBar()) {
        bar = new QMenuBar(menuBar());
        bar->setNativeMenuBar(false);
        menuBar()->setCornerWidget(bar, Qt::TopRightCorner);
      }
      if (!entry.popup.empty()) {
        QMenu* menu = bar->addMenu(toQt(entry.text));
        addMenuItems(*menu, entry.popup, keys, deliver, actions_);
      } else if (!entry.separator) {
        QAction* action = bar->addAction(toQt(entry.text));
        action->setData(entry.command);
        QObject::connect(action, &QAction::triggered, action,
                         [deliver, id = entry.command] { deliver(id); });
        actions_[entry.command] = action;
      }
    }
    // A key without a menu item works in the window all the same.
    for (const CommandKey& key : keys) {
      if (actions_.contains(key.command)) continue;
      auto* action = new QAction(this);
      action->setData(key.command);
      action->setShortcuts(keysOf(key.command, {}, keys));
      actions_[key.command] = action;
      action->setShortcutContext(Qt::WindowShortcut);
      addAction(action);
      QObject::connect(action, &QAction::triggered, action,
                       [deliver, id = key.command] { deliver(id); });
    }
  }

  // The size asked for is the whole window's, frame included, as the window manager draws
  // it. Its frame is known only once the window is shown (and may change when the window
  // manager takes the window), so the widget is sized to what is left whenever it moves.
  void fitFrame() {
    const QSize frame = frameGeometry().size() - size();
    const QSize inner = (outerSize_ - frame).expandedTo(QSize(menuBarWidth_, 0));
    if (inner != size() || minimumSize() != inner || maximumSize() != inner) {
      setFixedSize(inner);
    }
  }

  QtMainWindow& owner_;
  QSize outerSize_;
  int menuBarWidth_ = 0;
  std::map<int, QAction*> actions_;  // owned by their menus, or the window for a key alone
};

QtMainWindow::QtMainWindow(const MainWindowSpec& description, MainWindowProcedure& procedure,
                           std::function<void()> onEnd)
    : procedure_(procedure),
      onEnd_(std::move(onEnd)),
      widget_(std::make_unique<MainWidget>(*this, description, procedure)) {}

QtMainWindow::~QtMainWindow() = default;

MessageAnswer QtMainWindow::messageBox(std::string_view text, std::string_view caption,
                                       MessageIcon icon, MessageButtons buttons) {
  return showMessageBox(widget_.get(), text, caption, icon, buttons);
}

void QtMainWindow::setTitle(std::string_view title) {
  widget_->setWindowTitle(toQtTitle(title));
}

void QtMainWindow::redraw() {
  widget_->centralWidget()->update();
}

void QtMainWindow::postCommand(int id) {
  if (ended_) return;
  posted_.push_back(id);
  // Outside a command nothing else will run the queue. A queued call alone would not do inside
  // one: a modal dialog's own event loop would deliver it while the dialog is still open.
  if (runningCommands_ == 0) {
    QTimer::singleShot(0, widget_.get(), [this] { runPostedCommands(); });
  }
}

void QtMainWindow::close() {
  if (ended_) return;
  closingByProgram_ = true;
  widget_->close();
  if (!ended_) end();
}

void QtMainWindow::bringToFront() {
  if (ended_) return;
  widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
  widget_->show();
  // A modal dialog over the window is what the user must answer first.
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr) front = widget_.get();
  front->raise();
  front->activateWindow();
}

void QtMainWindow::setMenuItem(int command, std::string_view text, bool enabled) {
  QAction* action = widget_->actionOf(command);
  if (action == nullptr) return;
  action->setText(toQt(text));
  action->setEnabled(enabled);
}

QWidget* QtMainWindow::widget() const {
  return widget_.get();
}

QPoint QtMainWindow::clientOrigin() const {
  const QWidget* client = widget_->centralWidget();
  return client->mapToGlobal(QPoint(0, 0));
}

void QtMainWindow::show() {
  if (!ended_) widget_->show();
}

void QtMainWindow::runCommand(int id) {
  if (ended_) return;
  ++runningCommands_;
  procedure_.command(id);
  --runningCommands_;
  runPostedCommands();
}

void QtMainWindow::runPostedCommands() {
  while (runningCommands_ == 0 && !ended_ && !posted_.empty()) {
    const int id = posted_.front();
    posted_.pop_front();
    ++runningCommands_;
    procedure_.command(id);
    --runningCommands_;
  }
}

bool QtMainWindow::mayClose() {
  if (ended_ || closingByProgram_) return true;
  return procedure_.closeRequested();
}

void QtMainWindow::end() {
  if (ended_) return;
  ended_ = true;
  posted_.clear();
  procedure_.destroyed();
  if (onEnd_) onEnd_();
}

void QtMainWindow::reportPosition() {
  if (ended_ || !widget_) return;
  const QRect frame = widget_->frameGeometry();
  procedure_.positionChanged(frame.x(), frame.y(), frame.width(), frame.height());
}

}  // namespace tilivakka::platform
