/*
 * Shows the member list as a table with its totals, bank account and letter printing, and opens
 * smaller dialogs for one member, the fee classes and the columns of a member CSV. The data stay
 * in the MemberList: the table model reads cells on demand, and changes to members run inside
 * changeAll() so that the view is reset around them. The list decides whether an input is
 * accepted, and its refusal is shown in a message box. The smaller dialogs live on the stack and
 * their handlers capture locals by reference, which holds because exec() returns before those
 * locals go.
 */
#include "desktop/member_windows.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "model/windows1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace tilivakka::desktop {

namespace {

using platform::fromQt;
using platform::toQt;

// A push button in a QDialog is an auto-default one unless told otherwise, and Enter in a text
// field could then press it; hence setAutoDefault(false).
QPushButton* button(QWidget* parent, std::string_view text, const char* name) {
  auto* made = new QPushButton(toQt(text), parent);
  made->setObjectName(name);
  made->setAutoDefault(false);
  return made;
}

// The length limit also cuts text set by the program, not just typed text. The validator is a
// child of the field and is deleted with it.
QLineEdit* field(QWidget* parent, const char* name, int maxLength) {
  auto* made = new QLineEdit(parent);
  made->setObjectName(name);
  made->setMaxLength(maxLength);
  made->setValidator(new platform::Windows1252Validator(made));
  return made;
}

}  // namespace

MemberListModel::MemberListModel(members::MemberList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

// The reset makes the views drop their selection and current row, so row numbers needed by change
// must be taken before or captured with it.
void MemberListModel::changeAll(const std::function<void()>& change) {
  beginResetModel();
  change();
  endResetModel();
}

// Rows exist only under the invalid root index; a valid parent is a cell, and cells of a table
// have no children. columnCount() follows the same rule.
int MemberListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_.rowCount();
}

int MemberListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : members::kMemberColumnCount;
}

// The column number is cast straight to MemberColumn, so the enum's values are the order of the
// columns on screen. Roles not handled give an empty QVariant, which leaves the view its defaults.
QVariant MemberListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto column = static_cast<members::MemberColumn>(index.column());
  if (role == Qt::DisplayRole) return toQt(list_.cell(index.row(), column));
  if (role == Qt::TextAlignmentRole && column == members::MemberColumn::Fee) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant MemberListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return toQt(members::memberColumnTitle(static_cast<members::MemberColumn>(section)));
}

// model_ is a member that also has the dialog as its QObject parent. Members are destroyed before
// the QObject base, and the model then leaves its parent's list of children, so it is not deleted
// twice.
MemberListDialog::MemberListDialog(members::MemberList& list, members::MemberActions& actions,
                                   QWidget* parent)
    : QDialog(parent), list_(list), actions_(actions), model_(list, this) {
  setWindowTitle(toQt("Jäsenmaksut"_w));
  auto* layout = new QVBoxLayout(this);
  table_ = new QTableView(this);
  table_->setObjectName("table");
  table_->setModel(&model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows can be selected for the letters, while "Muuta..." and "Poista" act on the current
  // row alone.
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  layout->addWidget(table_);
  totals_ = new QLabel(this);
  totals_->setObjectName("totals");
  layout->addWidget(totals_);

  auto* memberButtons = new QHBoxLayout;
  QPushButton* add = button(this, "Uusi jäsen..."_w, "add");
  QPushButton* change = button(this, "Muuta...", "change");
  QPushButton* remove = button(this, "Poista", "remove");
  QPushButton* import = button(this, "Tuo jäsenet..."_w, "import");
  QPushButton* classes = button(this, "Jäsenmaksuluokat..."_w, "classes");
  for (QPushButton* each : {add, change, remove, import, classes}) memberButtons->addWidget(each);
  memberButtons->addStretch();
  layout->addLayout(memberButtons);

  auto* account = new QHBoxLayout;
  account->addWidget(new QLabel(toQt("Pankkitili (IBAN):"), this));
  iban_ = field(this, "iban", 42);
  // The fields hold at most 42 and 11 characters, so a longer text from the list would be shown
  // cut.
  iban_->setText(toQt(list_.shownIban()));
  account->addWidget(iban_, 2);
  account->addWidget(new QLabel(toQt("BIC:"), this));
  bic_ = field(this, "bic", 11);
  bic_->setText(toQt(list_.shownBic()));
  account->addWidget(bic_, 1);
  QPushButton* setAccount = button(this, "Aseta tili", "setAccount");
  account->addWidget(setAccount);
  layout->addLayout(account);

  auto* requests = new QHBoxLayout;
  kind_ = new QComboBox(this);
  kind_->setObjectName("kind");
  // print() goes by position: index 1 is the reminder. Changing the order of these two items would
  // swap the letters.
  kind_->addItem(toQt("Maksupyynnöt"_w));
  kind_->addItem(toQt("Maksumuistutukset"));
  requests->addWidget(kind_);
  requests->addWidget(new QLabel(toQt("Eräpäivä:"_w), this));
  due_ = field(this, "due", 13);
  requests->addWidget(due_);
  QPushButton* preview = button(this, "Esikatselu", "preview");
  QPushButton* pdf = button(this, "PDF-tiedostoksi...", "pdf");
  QPushButton* print = button(this, "Tulosta...", "print");
  for (QPushButton* each : {preview, pdf, print}) requests->addWidget(each);
  requests->addStretch();
  QPushButton* close = button(this, "Sulje", "close");
  requests->addWidget(close);
  layout->addLayout(requests);

  // A negative row asks editMember() for a new member.
  connect(add, &QPushButton::clicked, this, [this] { editMember(-1); });
  connect(change, &QPushButton::clicked, this, [this] {
    const QModelIndex current = table_->currentIndex();
    if (current.isValid()) editMember(current.row());
  });
  connect(table_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { editMember(index.row()); });
  connect(remove, &QPushButton::clicked, this, [this] {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    // The name is copied for the question; any answer but Yes, closing the box included, leaves
    // the member in place.
    const std::string name = list_.member(current.row()).name;
    if (platform::showMessageBox(this, std::string("Poistetaanko jäsen "_w) + name + "?",
                                 "Jäsenmaksut"_w, MessageIcon::Question,
                                 platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes) {
      return;
    }
    model_.changeAll([&] { list_.removeMember(current.row()); });
    showTotals();
  });
  // The action changes list_ directly, so the table is reset around it whether or not members came
  // in.
  connect(import, &QPushButton::clicked, this, [this] {
    model_.changeAll([&] { actions_.importMembers(list_); });
    showTotals();
  });
  connect(classes, &QPushButton::clicked, this, [this] { editFeeClasses(); });
  // After a refusal the fields keep what was typed, so it can be corrected. After success they are
  // filled again with the list's own form of the account.
  connect(setAccount, &QPushButton::clicked, this, [this] {
    const Result<void> set = list_.setBankAccount(fromQt(iban_->text()), fromQt(bic_->text()));
    if (!set) return refuse(set.refusal());
    iban_->setText(toQt(list_.shownIban()));
    bic_->setText(toQt(list_.shownBic()));
  });
  // this-> is needed in these three handlers, because the local button named print hides the
  // member function.
  connect(preview, &QPushButton::clicked, this,
          [this] { this->print(members::LetterOutput::Preview); });
  connect(pdf, &QPushButton::clicked, this,
          [this] { this->print(members::LetterOutput::PdfFile); });
  connect(print, &QPushButton::clicked, this,
          [this] { this->print(members::LetterOutput::Print); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  showTotals();
  resize(820, 480);
}

void MemberListDialog::refuse(const Refusal& refusal) {
  platform::showMessageBox(this, refusal.text, refusal.caption, refusal.icon,
                           platform::MessageButtons::Ok);
}

void MemberListDialog::showTotals() {
  totals_->setText(toQt(list_.totals()));
}

// The selection model gives one index for each selected cell, so a row appears once per column.
// The set leaves each row once and in ascending order: rows 4 and 1 selected give the ids of row
// 1, then row 4. No selection gives an empty vector.
std::vector<std::int64_t> MemberListDialog::chosenMembers() const {
  std::set<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
    rows.insert(index.row());
  }
  std::vector<std::int64_t> chosen;
  for (const int row : rows) chosen.push_back(list_.member(row).id);
  return chosen;
}

// The due date is read from its field at the click and is required for each output, the preview
// too; without a valid one nothing is printed.
void MemberListDialog::print(members::LetterOutput output) {
  const std::optional<PackedDate> due = parseDate(fromQt(due_->text()));
  if (!due) {
    return refuse({std::string("Anna eräpäivä, esimerkiksi 31.3.2026."_w),
                   std::string("Jäsenmaksut"_w), MessageIcon::Stop});
  }
  // Any index other than 1 counts as a request.
  const members::LetterKind kind =
      kind_->currentIndex() == 1 ? members::LetterKind::Reminder : members::LetterKind::Request;
  actions_.printLetters(list_, kind, *due, chosenMembers(), output);
}

// Edits the member at row, or makes a new one when row is negative. It returns true only when the
// list has taken the member; cancelling leaves the list as it was.
bool MemberListDialog::editMember(int row) {
  QDialog dialog(this);
  dialog.setWindowTitle(toQt(row < 0 ? "Uusi jäsen"_w : "Jäsen"_w));
  auto* form = new QFormLayout(&dialog);
  QLineEdit* name = field(&dialog, "name", static_cast<int>(members::kMemberNameLength));
  QLineEdit* email = field(&dialog, "email", static_cast<int>(members::kEmailLength));
  auto* address = new QPlainTextEdit(&dialog);
  address->setObjectName("address");
  auto* feeClass = new QComboBox(&dialog);
  feeClass->setObjectName("feeClass");
  // Each item carries the id of its class, so the choice does not depend on the order of the
  // classes. For a new member the first class stays chosen, as a combo box selects the first item
  // added to it.
  for (const members::FeeClass& each : list_.members().classes) {
    feeClass->addItem(toQt(each.name + "  " + formatMoney(each.amount)),
                      QVariant::fromValue(static_cast<qlonglong>(each.id)));
  }
  if (row >= 0) {
    const members::Member& member = list_.member(row);
    name->setText(toQt(member.name));
    email->setText(toQt(member.email));
    address->setPlainText(toQt(member.address));
    // findData() gives -1 for a class that is not in the list. Nothing is then selected, and
    // saving without a choice would read the missing data as class id 0.
    feeClass->setCurrentIndex(feeClass->findData(static_cast<qlonglong>(member.feeClass)));
  }
  form->addRow(toQt("Nimi:"), name);
  form->addRow(toQt("Sähköposti:"_w), email);
  form->addRow(toQt("Osoite:"), address);
  form->addRow(toQt("Jäsenmaksuluokka:"_w), feeClass);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(toQt("Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("ok");
  buttons->addButton(toQt("Peruuta"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Ok is handled here and not through the box's accepted signal, so a refused member leaves the
  // dialog open with its fields intact.
  connect(ok, &QPushButton::clicked, &dialog, [&] {
    // Only these four fields are filled in; for a change it is the row, not an id, that tells the
    // list which member is meant.
    members::Member member;
    member.name = fromQt(name->text());
    member.email = fromQt(email->text());
    member.address = fromQt(address->toPlainText());
    member.feeClass = feeClass->currentData().toLongLong();
    // When adding, this is set only by a refusal, so its default value has to stand for success.
    Result<void> stored;
    model_.changeAll([&] {
      if (row < 0) {
        const Result<int> added = list_.addMember(member);
        if (!added) stored = added.refusal();
      } else {
        stored = list_.changeMember(row, member);
      }
    });
    // The refusal is shown after changeAll() has returned: the message box runs an event loop, and
    // the table must not be painted in the middle of a reset.
    if (!stored) return refuse(stored.refusal());
    dialog.accept();
  });
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Done after a cancel too, where it only writes the same totals again.
  showTotals();
  return accepted;
}

// Each button here acts on the list at once. "Sulje" only closes the dialog and undoes nothing.
void MemberListDialog::editFeeClasses() {
  QDialog dialog(this);
  dialog.setWindowTitle(toQt("Jäsenmaksuluokat"_w));
  auto* layout = new QVBoxLayout(&dialog);
  auto* classes = new QListWidget(&dialog);
  classes->setObjectName("classes");
  layout->addWidget(classes);
  auto* form = new QFormLayout;
  QLineEdit* name = field(&dialog, "name", static_cast<int>(members::kFeeClassNameLength));
  QLineEdit* amount = field(&dialog, "amount", 12);
  QLineEdit* account = field(&dialog, "account", 4);
  form->addRow(toQt("Nimi:"), name);
  form->addRow(toQt("Jäsenmaksu:"_w), amount);
  form->addRow(toQt("Tulotili:"), account);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  QPushButton* add = button(&dialog, "Lisää"_w, "add");
  QPushButton* change = button(&dialog, "Muuta", "change");
  QPushButton* remove = button(&dialog, "Poista", "remove");
  QPushButton* close = button(&dialog, "Sulje", "close");
  for (QPushButton* each : {add, change, remove}) buttons->addWidget(each);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // Rows are added in the order of the classes, so the row in this list is the index that
  // changeFeeClass() and removeFeeClass() are given.
  const auto fill = [&] {
    classes->clear();
    for (const members::FeeClass& each : list_.members().classes) {
      classes->addItem(
          toQt(each.name + "  " + formatMoney(each.amount) + "  " + std::to_string(each.account)));
    }
  };
  fill();
  // Clearing the list in fill() can report row -1. Returning then keeps the text in the fields
  // instead of reading outside the classes.
  connect(classes, &QListWidget::currentRowChanged, &dialog, [&](int index) {
    if (index < 0 || index >= static_cast<int>(list_.members().classes.size())) return;
    const members::FeeClass& each = list_.members().classes[static_cast<std::size_t>(index)];
    name->setText(toQt(each.name));
    amount->setText(toQt(formatMoney(each.amount)));
    account->setText(QString::number(each.account));
  });
  // The change has already been made when this runs, since it is evaluated as the argument. On a
  // refusal the list and fields stay as they are; otherwise the empty changeAll() makes the member
  // table read its cells again, and the class list is rebuilt.
  const auto tell = [&](const Result<void>& done) {
    if (!done) {
      platform::showMessageBox(&dialog, done.refusal().text, done.refusal().caption,
                               done.refusal().icon, platform::MessageButtons::Ok);
      return;
    }
    model_.changeAll([] {});
    fill();
  };
  // Adding uses the three fields as typed and ignores the current row, so an existing class can be
  // chosen, altered and added as another.
  connect(add, &QPushButton::clicked, &dialog, [&] {
    tell(list_.addFeeClass(fromQt(name->text()), fromQt(amount->text()), fromQt(account->text())));
  });
  // Needs a current row; with none the click does nothing.
  connect(change, &QPushButton::clicked, &dialog, [&] {
    const int index = classes->currentRow();
    if (index < 0) return;
    tell(list_.changeFeeClass(index, fromQt(name->text()), fromQt(amount->text()),
                              fromQt(account->text())));
  });
  connect(remove, &QPushButton::clicked, &dialog, [&] {
    const int index = classes->currentRow();
    if (index >= 0) tell(list_.removeFeeClass(index));
  });
  connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.exec();
  // The classes may have changed while the dialog was open, so the totals are read again.
  showTotals();
}

void MemberDialogs::showMembers(members::MemberList& list, members::MemberActions& actions) {
  MemberListDialog dialog(list, actions, parent_);
  // Window modality blocks only the parent's window; without a parent there is none to block, so
  // the whole application is blocked instead.
  dialog.setWindowModality(parent_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  dialog.exec();
}

// Asks which column of the CSV holds which field. Columns count from 1 and 0 means none;
// cancelling gives nullopt.
std::optional<members::MemberCsvColumns> MemberDialogs::askMemberColumns(
    const members::MemberCsvQuestion& question) {
  QDialog dialog(parent_);
  dialog.setWindowTitle(toQt("Jäsenten sarakkeet: "_w) + QString::fromStdString(question.fileName));
  auto* form = new QFormLayout(&dialog);
  // The first record supplies the column titles. With no table or no records it is empty, and each
  // box then offers only "(ei)".
  const std::vector<std::string> header =
      question.table != nullptr && !question.table->records.empty()
          ? question.table->records.front()
          : std::vector<std::string>{};
  // With the header {"Nimi", "Email"} the items are "(ei)" with 0, "1: Nimi" with 1 and "2: Email"
  // with 2, so a proposed 2 selects the Email column. A proposed 5 is not found and leaves the box
  // without a selection, which reads as 0, the same as "(ei)".
  const auto choice = [&](const char* name, int proposed) {
    auto* box = new QComboBox(&dialog);
    box->setObjectName(name);
    box->addItem(toQt("(ei)"), 0);
    for (std::size_t i = 0; i < header.size(); ++i) {
      box->addItem(QString::number(i + 1) + ": " + toQt(header[i]), static_cast<int>(i + 1));
    }
    box->setCurrentIndex(box->findData(proposed));
    return box;
  };
  QComboBox* name = choice("name", question.proposed.name);
  QComboBox* feeClass = choice("feeClass", question.proposed.feeClass);
  QComboBox* email = choice("email", question.proposed.email);
  QComboBox* address = choice("address", question.proposed.address);
  form->addRow(toQt("Nimi:"), name);
  form->addRow(toQt("Jäsenmaksuluokka:"_w), feeClass);
  form->addRow(toQt("Sähköposti:"_w), email);
  form->addRow(toQt("Osoite:"), address);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(toQt("Ok"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
  buttons->addButton(toQt("Peruuta"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  form->addRow(buttons);
  // Ok closes the dialog directly here, as nothing in it can be refused.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The values are given by position and must follow the order of the struct's fields. They go
  // back as chosen, so the caller has to be ready for 0 and for one column chosen twice.
  return members::MemberCsvColumns{name->currentData().toInt(), feeClass->currentData().toInt(),
                                   email->currentData().toInt(), address->currentData().toInt()};
}

}  // namespace tilivakka::desktop
