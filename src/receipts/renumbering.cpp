/*
 * Reorders the book's receipt table in place by date and, once the user agrees, writes each
 * receipt's new position into it as its number.
 */
#include "receipts/renumbering.h"

#include <algorithm>

#include "model/windows1252.h"

namespace tilivakka {

void sortReceiptsByDate(Book& book) {
  const auto receipts = book.receipts.all();
  std::stable_sort(receipts.begin(), receipts.end(), [](const Kirjaus& a, const Kirjaus& b) {
    // A stored 40000 reads as -25536 here and so sorts before an undated 0.
    return static_cast<std::int16_t>(a.date) < static_cast<std::int16_t>(b.date);
  });
}

void renumberReceipts(Book& book, platform::Window& owner) {
  if (owner.messageBox(
          "Järjestetäänkö kuitit päivämäärän mukaiseen\njärjestykseen ja numeroidaan juoksevasti?"_w,
          "Kuittien numerointi", platform::MessageIcon::Question,
          platform::MessageButtons::OkCancel) != platform::MessageAnswer::Ok) {
    return;
  }
  sortReceiptsByDate(book);
  // The table counts from 1, so index and number agree.
  for (int j = 1; j <= book.receiptCount(); ++j) {
    book.receipts[j].receiptNumber = static_cast<std::int16_t>(j);
  }
  markChanged(book);
}

}  // namespace tilivakka
