#include "platform/qt/qt_dialog_host.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/control_labels.h"
#include "platform/dialog_rules.h"
#include "platform/mul_div.h"
#include "platform/pixel_icon.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace tilivakka::platform {

namespace {

// A field that only shows a value cannot be scrolled: a value wider than the field is drawn
// narrower, as far as it stays readable, and is whole in the field's tooltip besides. The
// receipt line's type field shows "Omaisuustili" whole in the template's 34 units so.
void fitShownText(QLineEdit& edit) {
  QFont font = edit.parentWidget()->font();
  const QString text = edit.text();
  const int room = textRoom(edit);
  const int width = QFontMetrics(font).horizontalAdvance(text);
  edit.setToolTip(width > room ? text : QString());
  if (width > room) {
    for (int stretch = std::max(kNarrowestStretch, 100 * room / width);
         stretch >= kNarrowestStretch; --stretch) {
      font.setStretch(stretch);
      if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
    }
    if (QFontMetrics(font).horizontalAdvance(text) > room) font.setStretch(QFont::Unstretched);
  }
  edit.setFont(font);
}

class QtDialog;

// The dialog's window. Enter, Escape and the close button go to the dialog's logic instead of
// closing anything; only end() closes it. Tab, and whatever else Qt would move the focus along
// its focus chain for, follows the template's order instead.
class DialogWidget final : public QDialog {
 public:
  DialogWidget(QtDialog& owner, QWidget* parent, Qt::WindowFlags flags)
      : QDialog(parent, flags), owner_(owner) {}

  void closeNow() {
    closing_ = true;
    done(QDialog::Accepted);
  }
  void reject() override;

 protected:
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtDialog& owner_;
  bool closing_ = false;
};

// List lines with their tabs at the list's stops rather than at Qt's fixed 80 pixels.
class TabbedItemDelegate final : public QStyledItemDelegate {
 public:
  TabbedItemDelegate(int tabWidth, QObject* parent)
      : QStyledItemDelegate(parent), tabWidth_(tabWidth) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* view = item.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    const QString text = item.text;
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
    item.text = text;
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);

    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role =
        (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, role));
    painter->setClipRect(area);
    const int top = area.top() + (area.height() - painter->fontMetrics().height()) / 2;
    drawTabbedLine(*painter, area.left(), top, text, tabWidth_);
    painter->restore();
  }

 private:
  int tabWidth_;
};

// A group box as a dialog manager draws one: an etched frame whose top line runs through the
// middle of the title, so that the column labels a template puts just under the title stand
// inside the frame. Qt's styles draw the title above the frame and the frame lower down.
class TemplateGroupBox final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect frame = rect().adjusted(0, metrics.height() / 2 - 1, 0, 0);
    qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
    if (title().isEmpty()) return;
    constexpr int indent = 7;
    const QRect text(indent, 0, metrics.horizontalAdvance(title()), metrics.height());
    // The title stands on a gap in the line, one pixel wider on each side.
    painter.fillRect(text.adjusted(-1, 0, 1, 0), palette().brush(backgroundRole()));
    style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(),
                          title(), QPalette::WindowText);
  }
};

struct Control {
  const ControlTemplate* entry;
  QWidget* widget;
};

class QtDialog final : public Dialog, public QtWindow {
 public:
  QtDialog(const DialogTemplate& dialog, DialogProcedure& procedure, QWidget* owner,
           QPoint ownerOrigin)
      : template_(dialog), procedure_(procedure) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    widget_ = std::make_unique<DialogWidget>(*this, owner, flags);
    widget_->setWindowTitle(toQtTitle(dialog.caption));
    widget_->setFont(dialogFont());
    widget_->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    units_ = dialogBaseUnits(widget_->font());
    const QRect frame =
        dialogUnitsToPixels(units_, dialog.x, dialog.y, dialog.width, dialog.height);
    widget_->setFixedSize(frame.size());
    widget_->move(ownerOrigin + frame.topLeft());
    validator_ = new Windows1252Validator(widget_.get());
    buildControls();
  }

  ~QtDialog() override {
    // Nothing the widgets say while they are torn down reaches the procedure.
    ended_ = true;
    widget_.reset();
  }

  int run() {
    procedure_.initialize(*this);
    if (ended_) return result_;
    if (!focusedIndex().has_value()) {
      focusAt(initialFocus(template_, enabledNow()), Qt::OtherFocusReason);
    }
    running_ = true;
    widget_->exec();
    running_ = false;
    return result_;
  }

  // ---- Window ----
  MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override {
    return showMessageBox(widget_.get(), text, caption, icon, buttons);
  }
  void setCursor(CursorShape shape) override { showCursor(shape); }

  // ---- Dialog ----
  void setText(int id, std::string_view text) override {
    const Control* control = find(id);
    if (control == nullptr) return;
    const QString shown = toQt(text);
    if (auto* edit = qobject_cast<QLineEdit*>(control->widget)) {
      {
        const QSignalBlocker quiet(edit);
        edit->setText(shown);
        // A text set by the program shows from its start, as a dialog manager's does.
        edit->setCursorPosition(0);
      }
      editTexts_[id] = edit->text();
      if (edit->isReadOnly()) fitShownText(*edit);
      if (setTextNotifies(control->entry->kind)) notify(id, Notification::TextChanged);
    } else if (auto* label = qobject_cast<QLabel*>(control->widget)) {
      label->setText(shown);
    } else if (auto* button = qobject_cast<QPushButton*>(control->widget)) {
      button->setText(shown);
    } else if (auto* box = qobject_cast<QGroupBox*>(control->widget)) {
      box->setTitle(shown);
    }
  }
  std::string text(int id) const override {
    const Control* control = find(id);
    if (control == nullptr) return {};
    if (auto* edit = qobject_cast<QLineEdit*>(control->widget)) return fromQt(edit->text());
    if (auto* label = qobject_cast<QLabel*>(control->widget)) return fromQt(label->text());
    if (auto* button = qobject_cast<QPushButton*>(control->widget)) return fromQt(button->text());
    if (auto* box = qobject_cast<QGroupBox*>(control->widget)) return fromQt(box->title());
    if (auto* combo = qobject_cast<QComboBox*>(control->widget)) {
      return fromQt(combo->currentText());
    }
    return {};
  }
  void enable(int id, bool enabled) override {
    if (const Control* control = find(id)) control->widget->setEnabled(enabled);
  }
  bool isEnabled(int id) const override {
    const Control* control = find(id);
    return control != nullptr && control->widget->isEnabled();
  }
  void setFocus(int id) override {
    const ControlIndex index = controlIndex(template_, id);
    if (index.has_value() && mayHoldFocus(template_, *index, enabledNow())) {
      focusAt(index, Qt::OtherFocusReason);
    }
  }
  void clearList(int id) override {
    const Control* control = find(id);
    if (control == nullptr) return;
    const QSignalBlocker quiet(control->widget);
    if (auto* list = qobject_cast<QListWidget*>(control->widget)) list->clear();
    if (auto* combo = qobject_cast<QComboBox*>(control->widget)) combo->clear();
  }
  void addListLine(int id, std::string_view line) override {
    const Control* control = find(id);
    if (control == nullptr) return;
    const QSignalBlocker quiet(control->widget);
    if (auto* list = qobject_cast<QListWidget*>(control->widget)) list->addItem(toQt(line));
    if (auto* combo = qobject_cast<QComboBox*>(control->widget)) {
      // A combo box selects its first line by itself; a dialog's list selects only when told.
      const int selected = combo->currentIndex();
      combo->addItem(toQt(line));
      combo->setCurrentIndex(selected);
    }
  }
  void setSelection(int id, int index) override {
    const Control* control = find(id);
    if (control == nullptr) return;
    const QSignalBlocker quiet(control->widget);
    if (auto* list = qobject_cast<QListWidget*>(control->widget)) {
      if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index);
        list->scrollToItem(list->item(index));
      } else {
        list->clearSelection();
        list->setCurrentRow(-1);
      }
    }
    if (auto* combo = qobject_cast<QComboBox*>(control->widget)) {
      combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
  }
  int selection(int id) const override {
    const Control* control = find(id);
    if (control == nullptr) return -1;
    if (auto* list = qobject_cast<QListWidget*>(control->widget)) {
      const QList<QListWidgetItem*> selected = list->selectedItems();
      return selected.isEmpty() ? -1 : list->row(selected.front());
    }
    if (auto* combo = qobject_cast<QComboBox*>(control->widget)) return combo->currentIndex();
    return -1;
  }
  void end(int result) override {
    if (ended_) return;
    ended_ = true;
    result_ = result;
    if (running_ && notifying_ == 0) widget_->closeNow();
  }

  // ---- QtWindow ----
  QWidget* widget() const override { return widget_.get(); }
  QPoint clientOrigin() const override { return widget_->mapToGlobal(QPoint(0, 0)); }

  // ---- What the window reports ----
  void pressEnter() {
    if (const std::optional<int> command = enterCommand(template_, focusedIndex(), enabledNow())) {
      notify(*command, Notification::Clicked);
    }
  }
  void cancel() { notify(kCancelCommand, Notification::Clicked); }
  void focusLeft(const QObject* widget) {
    for (const Control& control : controls_) {
      if (control.widget == widget && notifiesFocusLost(control.entry->kind)) {
        notify(control.entry->id, Notification::FocusLost);
      }
    }
  }
  // Tab and Shift+Tab, and the arrow keys on a button; Qt asks the same when the control with
  // the focus is disabled, and clears the focus when this finds no control to take it.
  bool moveFocusAlongTabStops(bool forward) {
    const ControlIndex focused = focusedIndex();
    const ControlEnabled enabled = enabledNow();
    const ControlIndex target =
        focused.has_value() && !enabled(*focused)
            ? focusAfterDisabling(template_, *focused, enabled)
            : nextTabStop(template_, focused,
                          forward ? TabDirection::Forward : TabDirection::Backward, enabled);
    if (!target.has_value()) return false;
    focusAt(target, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  void userChangedText(int id, const QString& now) {
    // A refused character leaves the text as it was, yet the edit reports a change.
    QString& before = editTexts_[id];
    if (now == before) return;
    before = now;
    notify(id, Notification::TextChanged);
  }

  void notify(int id, Notification notification) {
    // A dialog that is closing tells nothing more, such as its fields losing the focus.
    if (ended_) return;
    ++notifying_;
    procedure_.notify(*this, id, notification);
    --notifying_;
    if (ended_ && running_ && notifying_ == 0) widget_->closeNow();
  }

  const Control* find(int id) const {
    if (id == kNoControlId) return nullptr;
    for (const Control& control : controls_) {
      if (control.entry->id == id) return &control;
    }
    return nullptr;
  }

  ControlEnabled enabledNow() const {
    return [this](std::size_t index) { return controls_[index].widget->isEnabled(); };
  }

  ControlIndex focusedIndex() const {
    const QWidget* focused = widget_->focusWidget();
    if (focused == nullptr) return std::nullopt;
    for (std::size_t index = 0; index < controls_.size(); ++index) {
      if (controls_[index].widget == focused) return index;
    }
    return std::nullopt;
  }

  void focusAt(ControlIndex index, Qt::FocusReason reason) {
    if (index.has_value()) controls_[*index].widget->setFocus(reason);
  }

  void buildControls() {
    std::vector<QWidget*> groupBoxes;
    for (const ControlTemplate& entry : template_.controls) {
      QWidget* widget = buildControl(entry);
      if (entry.id != kNoControlId) widget->setObjectName(controlObjectName(entry.id));
      widget->setEnabled((entry.style & kDisabled) == 0);
      if (!takesFocus(entry.kind)) {
        widget->setFocusPolicy(Qt::NoFocus);
      } else if ((entry.style & kTabStop) != 0) {
        widget->setFocusPolicy(Qt::StrongFocus);
      } else {
        // Reached by a click, never by Tab.
        widget->setFocusPolicy(Qt::ClickFocus);
      }
      if (entry.kind == ControlKind::GroupBox) groupBoxes.push_back(widget);
      controls_.push_back({&entry, widget});
    }
    // A group box only frames its controls: it lies under them and lets their clicks through.
    for (QWidget* box : groupBoxes) box->lower();
    // What a screen reader says of a field is what its texts say on the screen.
    const std::vector<ControlLabel> labels = controlLabels(template_);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i].name.empty()) continue;
      controls_[i].widget->setAccessibleName(toQt(labels[i].name));
      if (labels[i].label) {
        if (auto* label = qobject_cast<QLabel*>(controls_[*labels[i].label].widget)) {
          label->setBuddy(controls_[i].widget);
        }
      }
    }
  }

  QWidget* buildControl(const ControlTemplate& entry) {
    QWidget* parent = widget_.get();
    const QRect place = dialogUnitsToPixels(units_, entry.x, entry.y, entry.width, entry.height);
    const int id = entry.id;
    switch (entry.kind) {
      case ControlKind::StaticText: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        const Qt::Alignment across = (entry.style & kAlignRight) != 0    ? Qt::AlignRight
                                     : (entry.style & kAlignCenter) != 0 ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft;
        label->setAlignment(across | Qt::AlignTop);
        label->setText(toQt(entry.text));
        label->setGeometry(place);
        return label;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame((entry.style & kBorder) != 0);
        if ((entry.style & kReadOnly) != 0) {
          edit->setReadOnly(true);
          // A field that only shows a value lies on the dialog's own colour, as a dialog
          // manager's read-only fields do, rather than as a white box that invites typing.
          QPalette colors = edit->palette();
          colors.setBrush(QPalette::Base, colors.brush(QPalette::Window));
          edit->setPalette(colors);
        }
        // The text starts at the field's top, as a dialog manager draws it: the templates place
        // the fields without a border a little lower so that their text lines up with the
        // framed ones and with the labels.
        edit->setAlignment(((entry.style & kAlignRight) != 0 ? Qt::AlignRight : Qt::AlignLeft) |
                           Qt::AlignTop);
        if (entry.maxLength > 0) edit->setMaxLength(entry.maxLength);
        edit->setValidator(validator_);
        edit->setText(toQt(entry.text));
        edit->setCursorPosition(0);
        edit->setGeometry(place);
        editTexts_[id] = edit->text();
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [this, id](const QString& now) { userChangedText(id, now); });
        edit->installEventFilter(widget_.get());
        return edit;
      }
      case ControlKind::PushButton: {
        auto* button = new QPushButton(toQt(entry.text), parent);
        const bool isDefault = (entry.style & kDefaultButton) != 0;
        button->setAutoDefault(isDefault);
        button->setDefault(isDefault);
        button->setGeometry(place);
        QObject::connect(button, &QPushButton::clicked, button,
                         [this, id] { notify(id, Notification::Clicked); });
        return button;
      }
      case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(
            (entry.style & kVerticalScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        if ((entry.style & kBorder) == 0) list->setFrameShape(QFrame::NoFrame);
        // The list's default stops lie 32 dialog units apart: eight average widths.
        if ((entry.style & kExpandTabs) != 0) {
          list->setItemDelegate(new TabbedItemDelegate(8 * units_.x, list));
        }
        list->setGeometry(place);
        QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                         [this, id] { notify(id, Notification::SelectionChanged); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [this, id] { notify(id, Notification::DoubleClicked); });
        return list;
      }
      case ControlKind::DropDownList: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(false);
        // The template's height is the control's with its list open.
        const int closedHeight = combo->sizeHint().height();
        const int lineHeight = combo->fontMetrics().height() + 2;
        combo->setMaxVisibleItems(std::max(1, (place.height() - closedHeight) / lineHeight));
        combo->setGeometry(place.x(), place.y(), place.width(), closedHeight);
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                         [this, id] { notify(id, Notification::SelectionChanged); });
        return combo;
      }
      case ControlKind::GroupBox: {
        auto* box = new TemplateGroupBox(toQt(entry.text), parent);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setGeometry(place);
        return box;
      }
      case ControlKind::Icon: {
        // An icon control takes the icon's own size; the template's size is not used. The
        // program has one icon, the one its main window was given.
        auto* picture = new QLabel(parent);
        constexpr int size = PixelIcon::kSize;
        picture->setPixmap(QApplication::windowIcon().pixmap(size, size));
        picture->setGeometry(place.x(), place.y(), size, size);
        return picture;
      }
    }
    return new QWidget(parent);
  }

  const DialogTemplate& template_;
  DialogProcedure& procedure_;
  std::vector<Control> controls_;
  std::map<int, QString> editTexts_;  // as last notified, to tell real changes
  DialogBaseUnits units_{};
  Windows1252Validator* validator_ = nullptr;  // owned by the widget
  int notifying_ = 0;
  int result_ = 0;
  bool ended_ = false;
  bool running_ = false;
  std::unique_ptr<DialogWidget> widget_;
};

void DialogWidget::reject() {
  owner_.cancel();
}

bool DialogWidget::focusNextPrevChild(bool next) {
  return owner_.moveFocusAlongTabStops(next);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    owner_.pressEnter();
    return;
  }
  if (plain && event->key() == Qt::Key_Escape) {
    owner_.cancel();
    return;
  }
  QDialog::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  event->ignore();
  owner_.cancel();
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    owner_.focusLeft(watched);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace

QFont dialogFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

DialogBaseUnits dialogBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect dialogUnitsToPixels(DialogBaseUnits units, int x, int y, int width, int height) {
  return QRect(mulDiv(x, units.x, 4), mulDiv(y, units.y, 8), mulDiv(width, units.x, 4),
               mulDiv(height, units.y, 8));
}

int textRoom(const QLineEdit& edit) {
  // QLineEdit keeps this much space beside its text inside the frame.
  constexpr int kLineEditMargin = 2;
  const int frame =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
  const QMargins margins = edit.textMargins();
  return edit.width() - 2 * frame - margins.left() - margins.right() - 2 * kLineEditMargin;
}

QString controlObjectName(int id) {
  return QString::number(id);
}

int QtDialogHost::run(const DialogTemplate& dialog, DialogProcedure& procedure, Window& owner) {
  const auto* qtOwner = dynamic_cast<const QtWindow*>(&owner);
  QtDialog running(dialog, procedure, qtOwner != nullptr ? qtOwner->widget() : nullptr,
                   qtOwner != nullptr ? qtOwner->clientOrigin() : QPoint(0, 0));
  return running.run();
}

}  // namespace tilivakka::platform
