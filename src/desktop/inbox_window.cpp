/*
 * Lists the files of the inbox folder beside a preview of the current one, and hands what the user
 * does to requests_. refresh() takes a new snapshot into inbox_ and rebuilds the list in the same
 * order, so a list row is also an index into inbox_.files; chosenFile() relies on that.
 * showChosen() sets the buttons and reads a file's bytes only when the file differs from the one
 * last previewed. showPage() then draws from that kept preview, and is run again when the label is
 * resized.
 */
#include "desktop/inbox_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>

#include "model/windows1252.h"
#include "platform/qt/qt_text.h"

namespace tilivakka::desktop {

namespace {

// The type a previewed file is taken for, by its name: only these are read for a preview, and
// bytes that are not what the name says show as a failure, never as a crash.
std::string_view typeByName(const std::string& name) {
  // No ending here is the tail of another, so the order of the pairs does not matter.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTypes{{
      {".pdf", "application/pdf"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".png", "image/png"},
      {".webp", "image/webp"},
      {".heic", "image/heic"},
      {".heif", "image/heic"},
  }};
  // Only ASCII letters are lowered, which leaves the bytes of any other character as they are:
  // "Kuitti.PDF" becomes "kuitti.pdf" ('P', 80, plus 32 is 'p', 112) and matches.
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  for (const auto& [ending, type] : kTypes) {
    if (lower.ends_with(ending)) return type;
  }
  return {};
}

}  // namespace

// Builds and connects the widgets but lists nothing: the window stays empty until refresh() is
// called. Qt::Window keeps it a window of its own even with a parent.
InboxWindow::InboxWindow(BookViewRequests& requests, std::function<int()> chosenReceipt,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), requests_(requests), chosenReceipt_(std::move(chosenReceipt)) {
  setObjectName("inboxWindow");
  setWindowTitle(platform::toQt("Saapuneet tositteet"));
  resize(640, 420);
  folder_ = new QLabel(this);
  folder_->setObjectName("inboxFolder");
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  chooseFolder_ = new QPushButton(platform::toQt("Valitse kansio..."), this);
  chooseFolder_->setObjectName("chooseInboxFolder");
  refresh_ = new QPushButton(platform::toQt("Päivitä"_w), this);
  refresh_->setObjectName("refreshInbox");
  files_ = new QListWidget(this);
  files_->setObjectName("inboxFiles");
  preview_ = new QLabel(this);
  preview_->setObjectName("inboxPreview");
  preview_->setAlignment(Qt::AlignCenter);
  // A label's size hint follows its pixmap. Were it heeded, each page drawn could resize the
  // label, and the resize would draw the page again.
  preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // With the hint ignored, only this keeps the layout from squeezing the preview to nothing.
  preview_->setMinimumSize(160, 120);
  preview_->setWordWrap(true);
  // File names and failure texts are shown here, and any markup in them must appear as it stands.
  preview_->setTextFormat(Qt::PlainText);
  // The page is drawn for one size of the label, so eventFilter() has to hear of each resize.
  preview_->installEventFilter(this);
  foot_ = new QLabel(this);
  foot_->setObjectName("inboxFoot");
  moves_ = new QCheckBox(platform::toQt("Siirrä liitetyt tiedostot pois kansiosta"_w), this);
  moves_->setObjectName("inboxMoves");
  attach_ = new QPushButton(platform::toQt("Liitä valittuun kuittiin"_w), this);
  attach_->setObjectName("attachInbox");
  newReceipt_ = new QPushButton(platform::toQt("Uusi kuitti..."), this);
  newReceipt_->setObjectName("newReceiptFromInbox");

  auto* top = new QHBoxLayout;
  top->addWidget(folder_, 1);
  top->addWidget(chooseFolder_);
  top->addWidget(refresh_);
  auto* body = new QHBoxLayout;
  body->addWidget(files_, 1);
  body->addWidget(preview_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(moves_, 1);
  buttons->addWidget(attach_);
  buttons->addWidget(newReceipt_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(body, 1);
  layout->addWidget(foot_);
  layout->addLayout(buttons);

  QObject::connect(chooseFolder_, &QPushButton::clicked, this, [this] {
    requests_.chooseInboxFolder();
    refresh();
  });
  QObject::connect(refresh_, &QPushButton::clicked, this, [this] { refresh(); });
  QObject::connect(files_, &QListWidget::currentRowChanged, this, [this] { showChosen(); });
  // The user's own click is the choice; a check box set from the settings is none.
  QObject::connect(moves_, &QCheckBox::clicked, this,
                   [this](bool checked) { requests_.setInboxMoves(checked); });
  // The conditions of the button are tested again at the click. The file points into inbox_, so it
  // must not be used after refresh().
  QObject::connect(attach_, &QPushButton::clicked, this, [this] {
    const ShownInboxFile* file = chosenFile();
    const int receipt = chosenReceipt_();
    if (file == nullptr || !file->note.empty() || receipt < 1) return;
    requests_.attachInboxFile(receipt, file->path);
    refresh();
  });
  // Needs a file without a note, but no chosen receipt.
  QObject::connect(newReceipt_, &QPushButton::clicked, this, [this] {
    const ShownInboxFile* file = chosenFile();
    if (file == nullptr || !file->note.empty()) return;
    requests_.newReceiptFromInboxFile(file->path);
  });
}

// The chosen path is copied first, because the pointer leads into the inbox_ that is about to be
// replaced.
void InboxWindow::refresh() {
  const ShownInboxFile* chosen = chosenFile();
  const std::string chosenPath = chosen != nullptr ? chosen->path : std::string();
  inbox_ = requests_.inbox();
  folder_->setText(inbox_.folder.empty() ? platform::toQt("Kansiota ei ole valittu.")
                                         : QString::fromStdString(inbox_.folder));
  foot_->setText(platform::toQt(inbox_.foot));
  // No stored choice shows as unchecked. setChecked() does not emit clicked, so nothing is written
  // back to the settings.
  moves_->setChecked(requests_.inboxMoves().value_or(false));
  // Rebuilding moves the current row. If that were signalled, showChosen() could run with no row,
  // drop the kept preview and cause the same file to be read again.
  const QSignalBlocker quiet(files_);
  files_->clear();
  // The first file is the fallback, -1 an empty list. If the chosen path is now at index 2, row 2
  // is taken; if it is gone, row 0.
  int current = inbox_.files.empty() ? -1 : 0;
  for (std::size_t i = 0; i < inbox_.files.size(); ++i) {
    const ShownInboxFile& file = inbox_.files[i];
    QString text = QString::fromStdString(file.name);
    if (!file.note.empty()) text += " (" + platform::toQt(file.note) + ")";
    if (!file.attached.empty()) text += " (" + platform::toQt(file.attached) + ")";
    files_->addItem(text);
    if (file.path == chosenPath) current = static_cast<int>(i);
  }
  files_->setCurrentRow(current);
  // Called by hand, since the row's own signal is still blocked.
  showChosen();
}

// Also called by showChosen(), so the attach button follows both the file and the receipt through
// this one test.
void InboxWindow::receiptChosen() {
  const ShownInboxFile* file = chosenFile();
  attach_->setEnabled(file != nullptr && file->note.empty() && chosenReceipt_() >= 1);
}

// Null when no row is current or the row is outside the snapshot. The pointer holds only until
// refresh() replaces inbox_.
const ShownInboxFile* InboxWindow::chosenFile() const {
  const int row = files_->currentRow();
  if (row < 0 || row >= static_cast<int>(inbox_.files.size())) return nullptr;
  return &inbox_.files[static_cast<std::size_t>(row)];
}

// The first page scaled to fit, read as every outside file is; any other file by its name.
void InboxWindow::showChosen() {
  const ShownInboxFile* file = chosenFile();
  const bool attachable = file != nullptr && file->note.empty();
  newReceipt_->setEnabled(attachable);
  receiptChosen();
  // Listed again after every change of the book: a file as it was is not read again.
  if (file != nullptr && previewed_ == *file) return;
  previewed_.reset();
  shownPreview_.reset();
  if (file == nullptr) {
    preview_->clear();
    return;
  }
  // A copy, not a pointer, so it can still be compared after the next refresh().
  previewed_ = *file;
  const std::string_view type = typeByName(file->name);
  // A file with a note is not read, whatever its ending; showPage() then shows its name and note.
  if (attachable && hasPreview(type)) {
    ShownDocument document;
    document.name = file->name;
    document.path = file->path;
    // The preview is kept, so a resize draws again without asking for the bytes again.
    shownPreview_.emplace(requests_.documentBytes(document), type);
  } else {
    shownPreview_.reset();
  }
  showPage();
}

// The first page, enough to tell which file it is, drawn at the preview's size as it is now.
void InboxWindow::showPage() {
  preview_->clear();
  if (!previewed_) return;
  // Page 0 is asked for only when there is one; every other case gives a null image and falls to
  // the text below.
  const QImage image = shownPreview_ && shownPreview_->pageCount() > 0
                           ? shownPreview_->page(0, preview_->size())
                           : QImage();
  if (image.isNull()) {
    QString text = QString::fromStdString(previewed_->name);
    if (!previewed_->note.empty()) text += "\n" + platform::toQt(previewed_->note);
    if (shownPreview_ && !shownPreview_->failure().isEmpty()) {
      text += "\n" + shownPreview_->failure();
    }
    preview_->setText(text);
    return;
  }
  preview_->setPixmap(QPixmap::fromImage(image));
}

bool InboxWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed and still reaches the label. Without a preview there is just text,
  // which the label wraps itself.
  if (watched == preview_ && event->type() == QEvent::Resize && shownPreview_) showPage();
  return QWidget::eventFilter(watched, event);
}

}  // namespace tilivakka::desktop
