#pragma once

// "Saapuneet tositteet": the files of the folder where a phone or a scanner drops them, each
// shown and attached to the receipt chosen in the list, or to a new receipt.

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/document_preview.h"
#include "session/book_views.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tilivakka::desktop {

class InboxWindow final : public QWidget {
 public:
  /// chosenReceipt gives the slot of the receipt chosen in the list, 0 for none. The requests
  /// must outlive the window.
  InboxWindow(BookViewRequests& requests, std::function<int()> chosenReceipt, QWidget* parent);

  /// Lists the folder again, keeping the file chosen where it is still there.
  void refresh();
  /// The receipt chosen in the list changed.
  void receiptChosen();

 private:
  void showChosen();
  void showPage();
  bool eventFilter(QObject* watched, QEvent* event) override;
  const ShownInboxFile* chosenFile() const;

  BookViewRequests& requests_;
  std::function<int()> chosenReceipt_;
  ShownInbox inbox_;
  std::optional<ShownInboxFile> previewed_;  // the file as its preview was drawn
  std::optional<DocumentPreview> shownPreview_;
  QLabel* folder_;
  QPushButton* chooseFolder_;
  QPushButton* refresh_;
  QListWidget* files_;
  QLabel* preview_;
  QLabel* foot_;
  QCheckBox* moves_;
  QPushButton* attach_;
  QPushButton* newReceipt_;
};

}  // namespace tilivakka::desktop
