#include "app/shared/document_companion.h"

#include <pwd.h>
#include <unistd.h>

#include <ctime>

#include "companion/document_store.h"
#include "model/windows1252.h"

namespace tilivakka {

Result<std::vector<std::int64_t>> receiptIdentitiesOf(CompanionStore& store, const Book& book) {
  std::vector<std::int64_t> identities = storedReceiptIdentities(store);
  if (identities.size() != static_cast<std::size_t>(book.receiptCount())) {
    return Refusal{
        std::string(
            "Liitetiedosto ei tunne kirjanpidon kuitteja; talleta kirjanpito ohjelmassa ensin."_w),
        utf8ToWindows1252Lossy(store.path()), MessageIcon::Stop};
  }
  return identities;
}

int slotOfReceiptNumber(const Book& book, int number) {
  for (int slot = 1; slot <= book.receiptCount(); ++slot) {
    if (book.receipts[slot].receiptNumber == number) return slot;
  }
  return 0;
}

DocumentStamp documentStampNow() {
  DocumentStamp stamp;
  stamp.time = static_cast<std::int64_t>(std::time(nullptr));
  const passwd* user = ::getpwuid(::getuid());
  stamp.user = user != nullptr ? user->pw_name : std::to_string(::getuid());
  return stamp;
}

}  // namespace tilivakka
