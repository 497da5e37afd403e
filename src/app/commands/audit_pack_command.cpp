#include "app/commands/audit_pack_command.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <string_view>

#include "app/commands/export_command.h"
#include "app/commands/print_command.h"
#include "app/shared/batch_output.h"
#include "app/shared/book_companion.h"
#include "audit/audit_report.h"
#include "audit/audit_table.h"
#include "companion/companion_store.h"
#include "companion/document_store.h"
#include "documents/document_folder.h"
#include "documents/receipt_documents.h"
#include "export/csv_writer.h"
#include "file/atomic_file.h"
#include "file/book_file.h"
#include "file/file_system.h"
#include "file/sha256.h"
#include "file/utf8_path.h"
#include "model/money.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"

namespace tilivakka {

namespace {

namespace fs = std::filesystem;

constexpr int kExitRefused = 1;
constexpr int kExitUnreadable = 2;

int refuse(platform::Window& console, std::string text, const std::string& path, int code) {
  platform::showRefusal(console,
                        Refusal{std::move(text), utf8ToWindows1252Lossy(path), MessageIcon::Stop});
  return code;
}

// A new folder, or one with nothing in it: a pack never mixes with files of another.
bool readyFolder(const std::string& folder) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(pathOfUtf8(folder), error);
  if (status.type() == fs::file_type::not_found) {
    return fs::create_directory(pathOfUtf8(folder), error);
  }
  return status.type() == fs::file_type::directory && fs::is_empty(pathOfUtf8(folder), error) &&
         !error;
}

bool copyFile(const std::string& from, const std::string& to, std::size_t largest) {
  FileBytes bytes;
  if (!readWholeFile(from, bytes, largest)) return false;
  return replaceFileAtomically(to, bytes.view());
}

// A name from outside as one part of a path in the pack: no folder, no hidden file.
std::string safeName(std::string name) {
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == '\0' || c == ':') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "tosite";
  if (name.front() == '.') name.front() = '_';
  return name;
}

std::string isoDate(PackedDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", dateYear(date), dateMonth(date),
                dateDay(date));
  return text;
}

// The SHA-256 names a file in the documents' folder: anything but its 64 digits, from a
// companion made elsewhere, could reach outside it.
bool isSha256(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The imported statements' own files, each once in tiliotteet/ under its name (the first
// statement's of the same bytes), or with its SHA-256 first where different files share a name,
// as the bank's exports of two months often do. By SHA-256: the name in the pack; a statement
// whose file the folder does not hold as it was imported has none.
std::map<std::string, std::string> statementFilesInPack(const AuditedBook& audited,
                                                        const std::string& bookPath) {
  const std::string folder = documentFolderOf(bookPath);
  std::map<std::string, std::string> nameOf;
  for (const ImportedStatement& s : audited.companion.statements) {
    if (!isSha256(s.sha256) || nameOf.contains(s.sha256)) continue;
    if (documentFileState(folder, s.sha256) != DocumentFileState::Ok) continue;
    nameOf[s.sha256] = safeName(windows1252ToUtf8(s.fileName));
  }
  std::map<std::string, int> uses;
  for (const auto& [sha256, name] : nameOf) ++uses[name];
  for (auto& [sha256, name] : nameOf) {
    if (uses[name] > 1) name = sha256.substr(0, 12) + "-" + name;
  }
  return nameOf;
}

bool copyStatements(const std::map<std::string, std::string>& files, const std::string& bookPath,
                    const std::string& pack) {
  if (files.empty()) return true;
  const std::string from = documentFolderOf(bookPath);
  const fs::path to = pathOfUtf8(pack) / "tiliotteet";
  std::error_code error;
  fs::create_directory(to, error);
  if (error) return false;
  for (const auto& [sha256, name] : files) {
    if (!copyFile(documentFilePath(from, sha256), utf8OfPath(to / pathOfUtf8(name)),
                  kLargestDocumentBytes)) {
      return false;
    }
  }
  return true;
}

// The receipts' documents, a folder a receipt by its number and date. A statement's own file
// is in tiliotteet/ once, not again beside each receipt made from it.
bool copyDocuments(const AuditedBook& audited, const std::string& bookPath, const std::string& pack,
                   const std::map<std::string, std::string>& statementFiles) {
  const std::string from = documentFolderOf(bookPath);
  const fs::path to = pathOfUtf8(pack) / "tositteet";
  for (int slot = 1; slot <= audited.book.receiptCount(); ++slot) {
    const Kirjaus& receipt = audited.book.receipts[slot];
    const std::int64_t identity = audited.identities[static_cast<std::size_t>(slot - 1)];
    if (identity == 0) continue;
    std::vector<DocumentRecord> documents = documentsOfReceipt(audited.documents, identity);
    // A missing or changed file is a finding of the checks; the pack holds what is there.
    std::erase_if(documents, [&](const DocumentRecord& document) {
      return statementFiles.contains(document.sha256) ||
             documentFileState(from, document.sha256) != DocumentFileState::Ok;
    });
    if (documents.empty()) continue;
    const fs::path folder =
        to / pathOfUtf8(std::to_string(receipt.receiptNumber) + " " + isoDate(receipt.date));
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return false;
    for (const DocumentRecord& document : documents) {
      std::string name = safeName(document.name);
      if (fs::exists(folder / pathOfUtf8(name))) name = document.sha256.substr(0, 12) + "-" + name;
      if (!copyFile(documentFilePath(from, document.sha256), utf8OfPath(folder / pathOfUtf8(name)),
                    kLargestDocumentBytes)) {
        return false;
      }
    }
  }
  return true;
}

// Each statement with its file in the pack (none where the folder does not hold it) and the
// receipts made from it, by their numbers now.
std::string statementsCsv(const AuditedBook& audited,
                          const std::map<std::string, std::string>& statementFiles) {
  CsvWriter csv;
  csv.text("Tiliote").text("SHA-256").text("Tili").text("Alku").text("Loppu");
  csv.text("Alkusaldo").text("Loppusaldo").text("Tiedosto").text("Kuitit");
  csv.endRow();
  for (const ImportedStatement& s : audited.companion.statements) {
    csv.text(s.fileName).text(s.sha256).number(s.account);
    csv.text(s.firstDate).text(s.lastDate);
    s.openingBalance ? csv.amount(*s.openingBalance) : csv.empty();
    s.closingBalance ? csv.amount(*s.closingBalance) : csv.empty();
    const auto file = statementFiles.find(s.sha256);
    file != statementFiles.end() ? csv.text(utf8ToWindows1252Lossy("tiliotteet/" + file->second))
                                 : csv.empty();
    std::string receipts;
    for (const std::int64_t identity : s.receipts) {
      const int slot = slotOfIdentity(audited.identities, identity);
      if (slot == 0) continue;
      receipts +=
          (receipts.empty() ? "" : " ") + std::to_string(audited.book.receipts[slot].receiptNumber);
    }
    csv.text(receipts);
    csv.endRow();
  }
  return std::move(csv).csv();
}

std::string localTimeText(std::time_t time) {
  const std::tm local = localTimeOf(time);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H.%M.%S", &local);
  return text;
}

std::string auditCsv(const AuditedBook& audited, const AuditOutcome& outcome, std::time_t now) {
  CsvWriter csv;
  csv.text("Tarkastus").text("Kohde").text("Havainto");
  csv.endRow();
  for (const AuditFinding& f : outcome.findings) {
    csv.text(auditCheckName(f.check)).text(f.where).text(f.text);
    csv.endRow();
  }
  for (const int slot : outcome.sample) {
    const Kirjaus& receipt = audited.book.receipts[slot];
    csv.text(kSampleCheckName).text(receiptPlace(receipt));
    csv.text("Summa " + formatMoney(receiptAmount(receipt)));
    csv.endRow();
  }
  // The one line that differs between two packs of the same book.
  csv.text("Tehty").text(localTimeText(now)).text("SHA-256 " + audited.sha256);
  csv.endRow();
  return std::move(csv).csv();
}

// "HASH  path" a file, by path, as sha256sum writes and checks them.
bool writeManifest(const std::string& pack) {
  std::vector<std::string> files;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(pathOfUtf8(pack), error)) {
    if (entry.is_regular_file()) {
      files.push_back(genericUtf8OfPath(entry.path().lexically_relative(pathOfUtf8(pack))));
    }
  }
  if (error) return false;
  std::sort(files.begin(), files.end());
  std::string manifest;
  for (const std::string& file : files) {
    FileBytes bytes;
    if (!readWholeFile(utf8OfPath(pathOfUtf8(pack) / pathOfUtf8(file)), bytes,
                       kLargestDocumentBytes * 4)) {
      return false;
    }
    manifest += sha256Hex(bytes.view()) + "  " + file + "\n";
  }
  return replaceFileAtomically(utf8OfPath(pathOfUtf8(pack) / "SHA256SUMS"), manifest);
}

bool logThePack(const std::string& bookPath, const std::string& sha256, std::time_t now) {
  CompanionOpening opening =
      openCompanion(companionPathOf(bookPath), CompanionAccess::Existing, now);
  if (!opening.store || opening.store->readOnly()) return false;
  const ChangeStamp stamp = changeStampNow();
  ChangeLogEntry entry;
  entry.time = static_cast<std::int64_t>(now);
  entry.user = stamp.user;
  entry.kind = ChangeKind::AuditPack;
  entry.subject = "Tarkastusaineisto";
  entry.after = "SHA-256 " + sha256;
  return opening.store
      ->transaction([&](CompanionStore& store) { return logDocumentChange(store, entry); })
      .ok();
}

}  // namespace

int runAuditPack(const std::string& bookPath, const std::string& previousPath,
                 const std::string& folder, const AuditOptions& options,
                 platform::Window& console) {
  const AuditedBook audited = readAuditedBook(bookPath, previousPath);
  if (audited.refusal) {
    platform::showRefusal(console, *audited.refusal);
    return kExitUnreadable;
  }
  if (!readyFolder(folder)) {
    return refuse(console, std::string("Tarkastusaineiston kansion on oltava uusi tai tyhjä."_w),
                  folder, kExitRefused);
  }
  const fs::path pack = pathOfUtf8(folder);
  const std::string name = utf8OfPath(pathOfUtf8(bookPath).stem());
  const auto in = [&pack](const std::string& file) { return utf8OfPath(pack / pathOfUtf8(file)); };
  const auto nameOf = [](const std::string& path) {
    return utf8OfPath(pathOfUtf8(path).filename());
  };
  const auto failed = [&](const std::string& file) {
    return refuse(console, "Tiedostoa ei voi kirjoittaa.", file, kExitRefused);
  };

  if (!copyFile(bookPath, in(nameOf(bookPath)), kLargestBookFileBytes)) {
    return failed(in(nameOf(bookPath)));
  }
  const std::string companion = companionPathOf(bookPath);
  if (audited.hasCompanion && !copyFile(companion, in(nameOf(companion)), kLargestCompanionBytes)) {
    return failed(in(nameOf(companion)));
  }
  // A report the book cannot give (the tasekirja of a period that is no dates, say) is told
  // and left out: the checks list why.
  for (const char* report : {"tasekirja", "tase-erittelyt", "paivakirja", "paakirja"}) {
    runPrint(report, bookPath, in(name + "-" + report + ".pdf"), console, previousPath);
  }
  for (const char* report : {"alkutase", "tilikartta", "paivakirja", "paakirja", "tuloslaskelma",
                             "tase", "tuloslaskelma-yhdistys", "tase-yhdistys"}) {
    runExport(report, bookPath, in(name + "-" + report + ".csv"), console, previousPath);
  }
  if (audited.hasCompanion) {
    const std::map<std::string, std::string> statementFiles =
        statementFilesInPack(audited, bookPath);
    if (!copyStatements(statementFiles, bookPath, folder)) return failed(in("tiliotteet"));
    if (!copyDocuments(audited, bookPath, folder, statementFiles)) return failed(in("tositteet"));
    if (!replaceFileAtomically(in("tiliotteet.csv"), statementsCsv(audited, statementFiles))) {
      return failed(in("tiliotteet.csv"));
    }
  }
  const std::time_t now = std::time(nullptr);
  const AuditOutcome outcome = auditOf(audited, options);
  if (!replaceFileAtomically(in("tarkastus.csv"), auditCsv(audited, outcome, now))) {
    return failed(in("tarkastus.csv"));
  }
  platform::PdfPrinting printing;
  const std::string made = "Tehty " + localTimeText(now) + ", SHA-256 " + audited.sha256;
  if (!printAuditReport(audited.book, outcome.findings, outcome.sample, made, printing, console)
           .ok() ||
      !replaceFileAtomically(in("tarkastus.pdf"), printing.document())) {
    return failed(in("tarkastus.pdf"));
  }
  if (!writeManifest(folder)) return failed(in("SHA256SUMS"));
  if (audited.hasCompanion && !logThePack(bookPath, audited.sha256, now)) {
    return refuse(
        console, std::string("Tarkastusaineisto on tehty, mutta muutoslokiin ei voi kirjoittaa."_w),
        companion, kExitRefused);
  }
  return 0;
}

}  // namespace tilivakka
