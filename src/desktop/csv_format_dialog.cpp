/*
 * Asks how a CSV file is laid out. The constructor keeps a copy of the file's bytes, builds one
 * drop-down for each field in kCsvFields and two for the separator and decimal mark, and sets them
 * to the proposal. showPreview splits the bytes by the separator and refills both the table and
 * the column drop-downs, so it has to run before a column can be chosen, and again when the
 * separator changes. accept tests what shown reads from the drop-downs, and only a format that
 * passes is stored in chosen_, which askCsvFormat hands to its caller.
 */
#include "desktop/csv_format_dialog.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "model/windows1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace tilivakka::desktop {

using platform::toQt;

namespace {

// The controls' object names, by field in kCsvFields' order.
constexpr std::array<const char*, kCsvFields.size()> kFieldNames = {
    "date", "amount", "in", "out", "sign", "party", "message", "reference", "balance"};

// The text is what the user reads and the character is what the format gets. They are kept apart
// because they can differ, as "sarkain" and the tab do.
struct Choice {
  std::string_view text;  // Windows-1252
  char character;
};

// The first entry doubles as the fallback: makeCharacterBox selects it when the wanted character
// is not in the list.
const std::array<Choice, 4>& separatorChoices() {
  static const std::array<Choice, 4> choices = {
      {{";", ';'}, {",", ','}, {"sarkain", '\t'}, {"|", '|'}}};
  return choices;
}

const std::array<Choice, 2>& decimalChoices() {
  static const std::array<Choice, 2> choices = {{{",", ','}, {".", '.'}}};
  return choices;
}

// Finds the chosen character by the items' data, not their text, so a tab selects "sarkain" at
// index 2. For a character not offered findData gives -1 and the first item is taken, so that
// characterOf has a current item to read.
template <std::size_t N>
QComboBox* makeCharacterBox(QWidget* parent, const char* name, const std::array<Choice, N>& choices,
                            char chosen) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const Choice& choice : choices) box->addItem(toQt(choice.text), QChar(choice.character));
  const int index = box->findData(QChar(chosen));
  box->setCurrentIndex(index < 0 ? 0 : index);
  return box;
}

// Reads back the QChar that makeCharacterBox stored. Narrowing it to char loses nothing, as the
// characters offered are all ASCII.
char characterOf(const QComboBox& box) {
  return static_cast<char>(box.currentData().toChar().unicode());
}

// A drop-down's label; a screen reader would otherwise call the drop-down by its current item.
QLabel* labelFor(QComboBox* box, const QString& text) {
  auto* label = new QLabel(text, box->parentWidget());
  label->setBuddy(box);
  box->setAccessibleName(text);
  return label;
}

// Qt would take a "[*]" in the file's name for the mark of unsaved changes.
QString captionFor(const std::string& fileName) {
  QString title = toQt("Tiliotteen sarakkeet - ");
  title += QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()));
  // Qt shows the doubled mark as plain text: "a[*].csv" is set as "a[*][*].csv" and reads
  // "a[*].csv" in the title.
  title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  return title;
}

}  // namespace

// The preview's records as rows, the header too: a file without one shows its first row as
// the others. The rows are numbered by the file's lines, the columns as the choices are.
class CsvFormatDialog::PreviewModel final : public QAbstractTableModel {
 public:
  explicit PreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

  // Keeps a pointer, not a copy, so the preview must live as long as the model is shown. The
  // dialog passes the same member at each call, and the reset is what tells the table that its
  // contents, rows and columns are new.
  void setPreview(const CsvPreview& preview) {
    beginResetModel();
    preview_ = &preview;
    endResetModel();
  }

  // A table's cells have no children, so a valid parent gets 0, as does a model that has no
  // preview yet.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || preview_ == nullptr ? 0 : static_cast<int>(preview_->records.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || preview_ == nullptr ? 0 : preview_->columns;
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    if (role != Qt::DisplayRole || preview_ == nullptr || !index.isValid()) return {};
    const std::vector<std::string>& record =
        preview_->records[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // Records may be of unequal length: with five columns and a record of three fields, the last
    // two cells are empty instead of being read past its end.
    return column < record.size() ? toQt(record[column]) : QString();
  }
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override {
    if (role != Qt::DisplayRole) return {};
    // The lines as the refusals name them ("rivi 2"), the columns as the choices do.
    if (orientation == Qt::Vertical) {
      if (preview_ == nullptr || section < 0 ||
          static_cast<std::size_t>(section) >= preview_->lines.size()) {
        return {};
      }
      return QString::number(preview_->lines[static_cast<std::size_t>(section)]);
    }
    return QString::number(section + 1);
  }

 private:
  const CsvPreview* preview_ = nullptr;
};

CsvFormatDialog::CsvFormatDialog(QWidget* parent, const CsvFormatQuestion& question)
    : QDialog(parent), bytes_(question.bytes), model_(new PreviewModel(this)) {
  setWindowTitle(captionFor(question.fileName));
  const CsvFormat& proposed = question.proposed;
  // 0 means that nothing was proposed, and the separator is then detected from the bytes.
  const char separator = proposed.separator != 0 ? proposed.separator : detectCsvSeparator(bytes_);

  table_ = new QTableView(this);
  table_->setObjectName("preview");
  table_->setModel(model_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  // Tab would otherwise walk through the table's cells; now it moves on to the drop-downs.
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->setAccessibleName(toQt("Tiedoston ensimmäiset rivit"_w));
  auto* tableLabel = new QLabel(toQt("Tiedoston ensimmäiset rivit:"_w), this);
  tableLabel->setBuddy(table_);

  auto* form = new QFormLayout;
  for (std::size_t k = 0; k < kCsvFields.size(); ++k) {
    auto* box = new QComboBox(this);
    box->setObjectName(kFieldNames[k]);
    // The place in columns_ is the field's place in kCsvFields; shown relies on the same order.
    columns_[k] = box;
    form->addRow(labelFor(box, toQt(csvFieldLabel(kCsvFields[k]))), box);
  }
  separator_ = makeCharacterBox(this, "separator", separatorChoices(), separator);
  decimal_ = makeCharacterBox(this, "decimal", decimalChoices(),
                              proposed.decimal != 0 ? proposed.decimal : ',');
  for (const auto& [text, box] :
       {std::pair{"Erotin", separator_}, std::pair{"Desimaalimerkki", decimal_}}) {
    form->addRow(labelFor(box, QString::fromLatin1(text)), box);
  }

  // The column drop-downs are empty until this fills them, so the proposal can be selected only
  // after it.
  showPreview(separator);
  for (std::size_t k = 0; k < kCsvFields.size(); ++k) {
    const int column = csvColumnOf(proposed.columns, kCsvFields[k]);
    // Item 0 is no column and item n is column n, so a proposal of column 7 in a file split into 5
    // falls back to 0.
    columns_[k]->setCurrentIndex(column <= preview_.columns ? column : 0);
  }
  connect(separator_, &QComboBox::currentIndexChanged, this,
          [this] { showPreview(characterOf(*separator_)); });

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("ok");
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Peruuta"), QDialogButtonBox::RejectRole)
      ->setObjectName("cancel");
  // This reaches the override below, so "Ok" cannot close the dialog past the format check.
  connect(buttons, &QDialogButtonBox::accepted, this, &CsvFormatDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CsvFormatDialog::reject);

  auto* lower = new QHBoxLayout;
  lower->addLayout(form);
  lower->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tableLabel);
  layout->addWidget(table_, 1);
  layout->addLayout(lower);
  layout->addWidget(buttons);
  resize(720, 560);
  // The table is there to look at; the choices are what the keyboard is for.
  columns_.front()->setFocus();
}

// Replaces the preview and the choices together, because shown interprets the choices by preview_.
void CsvFormatDialog::showPreview(char separator) {
  preview_ = csvPreview(bytes_, separator);
  model_->setPreview(preview_);
  QStringList choices;
  for (const std::string& choice : csvColumnChoices(preview_)) choices.push_back(toQt(choice));
  // A column the new split still has stays chosen; one beyond it is none.
  for (QComboBox* box : columns_) {
    // Read before clear, which drops the index to -1. If the choices shrink from six to two, a box
    // at 4 goes to 0 and one at 1 stays; on the first call each box is at -1 and goes to 0.
    const int chosen = box->currentIndex();
    box->clear();
    box->addItems(choices);
    box->setCurrentIndex(chosen >= 0 && chosen < box->count() ? chosen : 0);
  }
}

CsvFormat CsvFormatDialog::shown() const {
  std::array<int, kCsvFields.size()> chosen{};
  for (std::size_t k = 0; k < kCsvFields.size(); ++k) chosen[k] = columns_[k]->currentIndex();
  return {csvColumnsOfChoices(chosen, preview_), characterOf(*separator_), characterOf(*decimal_)};
}

// A refusal returns without QDialog::accept, which keeps the dialog open and chosen_ empty. The
// format is stored before the base call closes the dialog.
void CsvFormatDialog::accept() {
  const CsvFormat format = shown();
  const Result<void> checked = checkCsvFormat(bytes_, format);
  if (!checked) {
    const Refusal& refusal = checked.refusal();
    platform::showMessageBox(this, refusal.text, refusal.caption, refusal.icon,
                             platform::MessageButtons::Ok);
    return;
  }
  chosen_ = format;
  QDialog::accept();
}

// exec gives Accepted only when accept has stored a format, so chosen() has a value here; it is
// returned by value, as the dialog ends with this function.
std::optional<CsvFormat> askCsvFormat(QWidget* parent, const CsvFormatQuestion& question) {
  CsvFormatDialog dialog(parent, question);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}

}  // namespace tilivakka::desktop
