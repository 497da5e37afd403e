#pragma once

#include <deque>
#include <functional>
#include <string>

#include "app/menus/audit_menu.h"
#include "app/shared/document_companion.h"
#include "app/shared/settings_file.h"
#include "bankimport/import_windows.h"
#include "budget/budget_windows.h"
#include "members/member_windows.h"
#include "session/book_views.h"
#include "session/shell.h"

namespace tilivakka {

/// The summary font: Times New Roman, 16 points, bold, for a screen of this many pixels per
/// inch down.
platform::FontDescription summaryFont(int logicalPixelsY);

/// Paints the book's summary: the counts, the association and the period, and the unsaved
/// mark in dark red while there are changes.
void paintSummary(const Book& book, const platform::FontDescription& font,
                  platform::Painter& painter);

/// The main window's procedure: dispatches the menu commands, paints the summary, keeps the
/// window's position and writes it to the settings file at the end. Opens the records the views
/// ask for as the picker would, each as a command of its own.
class MainWindowProcedure final : public platform::MainWindowProcedure, public BookViewRequests {
 public:
  MainWindowProcedure(ProgramState& state, platform::Platform& platform, SettingsFile settings,
                      platform::FontDescription font)
      : state_(state), platform_(platform), settings_(std::move(settings)), font_(font) {}

  /// The window the procedure belongs to, once it has been created.
  void attach(platform::MainWindow& window);
  /// The windows "Tuo tiliote..." shows its steps in; none leaves it doing nothing.
  void useImportWindows(StatementImportWindows* windows) { importWindows_ = windows; }
  /// What "Tarkastusaineisto..." writes the pack with; the item does nothing without one.
  void useAuditPackWriter(AuditPackWriter writer) { auditPackWriter_ = writer; }
  /// The windows of "Jäsenmaksut..."; none leaves the command doing nothing.
  void useMemberWindows(members::MemberWindows* windows) { memberWindows_ = windows; }
  void useBudgetWindows(budget::BudgetWindows* windows) { budgetWindows_ = windows; }
  Shell shell() { return Shell{state_, platform_, *window_}; }

  void command(int id) override;
  void paint(platform::Painter& painter) override;
  void positionChanged(int x, int y, int width, int height) override;
  bool closeRequested() override;
  void destroyed() override;

  void editAccount(int accountSlot) override;
  void editReceipt(int receiptSlot) override;
  void editReceiptOfIdentity(std::int64_t identity) override;
  std::vector<int> documentCountsBySlot() const override;
  void attachDocuments(int receiptSlot, std::vector<std::string> files) override;
  std::vector<ShownDocument> documentsOf(int receiptSlot) const override;
  std::string documentBytes(const ShownDocument& document) const override;
  void detachDocument(int receiptSlot, std::int64_t document) override;
  void saveDocumentCopy(const ShownDocument& document) override;
  std::vector<ShownDocument> looseDocumentsOfBook() const override;
  void linkLooseDocument(int receiptSlot, std::int64_t document) override;
  void removeLooseDocument(const ShownDocument& document) override;
  std::vector<ChangeLogEntry> changeLog() const override;
  ShownInbox inbox() const override;
  void chooseInboxFolder() override;
  void attachInboxFile(int receiptSlot, const std::string& path) override;
  void newReceiptFromInboxFile(const std::string& path) override;
  std::optional<bool> inboxMoves() const override;
  void setInboxMoves(bool moves) override;

  /// A later start of the program: brings the window to the front and, for a book (an
  /// absolute path; empty for none), opens it as "Hae levyltä" would, after the question of
  /// unsaved changes, once the running command has ended.
  void startedAgain(const std::string& bookPath);

 private:
  /// In the auditor's look, tells that the command (0 for one of no menu) changes what may not
  /// be changed, and gives true.
  bool refusedInReview(int id);

  void run(int id);
  void showView(BookView view);

  ProgramState& state_;
  platform::Platform& platform_;
  SettingsFile settings_;
  platform::FontDescription font_;
  platform::MainWindow* window_ = nullptr;
  StatementImportWindows* importWindows_ = nullptr;
  AuditPackWriter auditPackWriter_ = nullptr;
  members::MemberWindows* memberWindows_ = nullptr;
  budget::BudgetWindows* budgetWindows_ = nullptr;
  int accountOfView_ = 0;  // the slots the views asked for last
  int receiptOfView_ = 0;
  std::string inboxFileOfView_;  // the inbox file a new receipt was asked for last
  mutable DocumentCountCache documentCounts_;
  std::deque<std::string> booksOfSecondStarts_;  // oldest first
  int lastPreview_ = 0;  // the preview command chosen last in this session; 0 for none yet
};

}  // namespace tilivakka
