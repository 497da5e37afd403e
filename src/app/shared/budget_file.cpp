#include "app/shared/budget_file.h"

#include "companion/budget_store.h"
#include "companion/companion_store.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

Refusal unopened(const CompanionOpening& opening, const std::string& path) {
  if (opening.message) return *opening.message;
  return {std::string("Liitetiedostoa ei voi avata."), utf8ToWindows1252Lossy(path),
          MessageIcon::Stop};
}

}  // namespace

Result<budget::Budget> readBudgetOfBook(const std::string& bookPath) {
  const std::string path = companionPathOf(bookPath);
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadOnly, std::time(nullptr));
  if (opening.status == CompanionStatus::Missing) return budget::Budget{};
  if (!opening.store) return unopened(opening, path);
  return readBudget(*opening.store);
}

Result<> writeBudgetOfBook(const std::string& bookPath, const budget::Budget& budget) {
  const std::string path = companionPathOf(bookPath);
  CompanionOpening opening = openCompanion(path, CompanionAccess::ReadWrite, std::time(nullptr));
  if (!opening.store) return unopened(opening, path);
  return writeBudget(*opening.store, budget);
}

PackedDate localDateOf(std::time_t now) {
  // The program reads the clock from one thread only.
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return 0;
  const int year = local->tm_year + 1900;
  if (year < 1980 || year > 2107) return 0;
  return packDate(local->tm_mday, local->tm_mon + 1, year);
}

}  // namespace tilivakka
