#include "app/shared/document_companion.h"

#include "app/shared/book_companion.h"
#include "file/book_file.h"
#include "model/windows1252.h"

namespace tilivakka {

BookOfDocuments readBookOfDocuments(const std::string& bookPath, DocumentAccess access) {
  BookOfDocuments read;
  const auto failed = [&read](Refusal refusal) {
    read.failure = 2;
    read.refusal = std::move(refusal);
    return std::move(read);
  };
  std::string sha256;
  if (const BookFileRead file = readBookFile(read.book, bookPath, FileReading::Mapped, &sha256);
      !file) {
    return failed(file.refusal());
  }
  const ChangeStamp stamp = changeStampNow();
  const bool link = access == DocumentAccess::Link;
  CompanionSession session;
  const std::optional<Message> message =
      readCompanion(session, read.book, bookPath, sha256, stamp,
                    link ? CompanionAccess::ReadWrite : CompanionAccess::ReadOnly);
  if (session.keepAsItIs) {
    return failed(message.value_or(Refusal{std::string("Liitetiedostoa ei voi lukea."_w),
                                           utf8ToWindows1252Lossy(companionPathOf(bookPath)),
                                           MessageIcon::Stop}));
  }
  if (link) {
    // Written only when the companion does not hold the book as it is.
    const bool known =
        session.contents.bookSha256 == sha256 &&
        session.contents.receipts.size() == static_cast<std::size_t>(read.book.receiptCount());
    if (!known) {
      const std::optional<Message> written =
          writeCompanion(session, read.book, bookPath, sha256, stamp);
      if (session.contents.bookSha256 != sha256 ||
          session.contents.receipts.size() != static_cast<std::size_t>(read.book.receiptCount())) {
        return failed(written.value_or(Refusal{std::string("Liitetiedostoa ei voi kirjoittaa."_w),
                                               utf8ToWindows1252Lossy(companionPathOf(bookPath)),
                                               MessageIcon::Stop}));
      }
    }
  }
  read.identities = std::move(session.identities);
  return read;
}

int slotOfReceiptNumber(const Book& book, int number) {
  for (int slot = 1; slot <= book.receiptCount(); ++slot) {
    if (book.receipts[slot].receiptNumber == number) return slot;
  }
  return 0;
}

ReceiptOfDocuments receiptOfDocuments(const BookOfDocuments& read, int slot) {
  return {read.identities[static_cast<std::size_t>(slot - 1)],
          "Kuitti " + std::to_string(read.book.receipts[slot].receiptNumber)};
}

}  // namespace tilivakka
