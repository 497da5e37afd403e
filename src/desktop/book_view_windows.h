#pragma once

// The views' windows beside the main window: "Saldot", "Kuittiluettelo", "Tilin tapahtumat" and
// "Muutoshistoria".

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string_view>

#include "model/book.h"
#include "session/book_views.h"

namespace tilivakka::desktop {

/// Where the windows keep their size and place: the program's settings, a section per window.
struct ViewSettings {
  std::function<int(std::string_view section, std::string_view key, int fallback)> readInt;
  std::function<void(std::string_view section, std::string_view key, std::string_view value)> write;
};

/// Opens each view in a window of its own, made when it is first shown: top-level, not modal,
/// closed with parent. A window draws the rows its view computes from the book and forwards
/// what the user picks; it never changes the book. Closing a window hides it; it keeps its rows,
/// its search and its order for the next time.
class BookViewWindows final : public BookViews {
 public:
  /// The book, the requests and the settings must outlive this; parent may go first.
  BookViewWindows(const Book& book, BookViewRequests& requests, QWidget* parent,
                  ViewSettings settings);
  /// Writes every window's size and place, and closes them.
  ~BookViewWindows() override;
  BookViewWindows(const BookViewWindows&) = delete;
  BookViewWindows& operator=(const BookViewWindows&) = delete;

  void show(BookView view) override;
  void showAccountPostings(int accountSlot) override;
  void bookChanged() override;

  /// The view's window; null until it is first shown, or once its parent has closed it.
  QWidget* window(BookView view) const;

 private:
  class ViewWindow;
  class BalancesWindow;
  class ReceiptListWindow;
  class PostingsWindow;
  class ChangeHistoryWindow;

  ViewWindow& windowFor(BookView view);
  PostingsWindow& postingsWindow();

  const Book& book_;
  BookViewRequests& requests_;
  QPointer<QWidget> parent_;
  ViewSettings settings_;
  std::array<QPointer<QWidget>, 4> windows_;  // by BookView
};

}  // namespace tilivakka::desktop
