#pragma once

// The windows of "Jäsenmaksut": the members' list with their fee, reference and state, the
// bank account, the fee classes and the requests; they draw MemberList and forward what the
// user does.

#include <QAbstractTableModel>
#include <QDialog>

#include "members/member_list.h"
#include "members/member_windows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace tilivakka::desktop {

/// The members as Qt's item model, one row a member.
class MemberListModel final : public QAbstractTableModel {
 public:
  explicit MemberListModel(members::MemberList& list, QObject* parent = nullptr);
  /// Runs change, which may change every row, and tells the views.
  void changeAll(const std::function<void()>& change);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  members::MemberList& list_;
};

/// The list's dialog. Its parts have the object names "table", "totals", "add", "change",
/// "remove", "import", "classes", "iban", "bic", "setAccount", "due", "kind", "preview", "pdf",
/// "print" and "close"; a refusal is shown in a box over it.
class MemberListDialog final : public QDialog {
 public:
  MemberListDialog(members::MemberList& list, members::MemberActions& actions, QWidget* parent);

  MemberListModel& model() { return model_; }
  /// The member dialog over the list for a new member (row -1) or the one at row; true when
  /// stored.
  bool editMember(int row);
  void editFeeClasses();

 private:
  void refuse(const Refusal& refusal);
  void showTotals();
  void print(members::LetterOutput output);
  std::vector<std::int64_t> chosenMembers() const;

  members::MemberList& list_;
  members::MemberActions& actions_;
  MemberListModel model_;
  QTableView* table_ = nullptr;
  QLabel* totals_ = nullptr;
  QLineEdit* iban_ = nullptr;
  QLineEdit* bic_ = nullptr;
  QLineEdit* due_ = nullptr;
  QComboBox* kind_ = nullptr;
};

/// The windows as Qt dialogs over parent.
class MemberDialogs final : public members::MemberWindows {
 public:
  explicit MemberDialogs(QWidget* parent) : parent_(parent) {}
  void showMembers(members::MemberList& list, members::MemberActions& actions) override;
  std::optional<members::MemberCsvColumns> askMemberColumns(
      const members::MemberCsvQuestion& question) override;

 private:
  QWidget* parent_;
};

}  // namespace tilivakka::desktop
