/*
 * Keeps documents as read-only files named by the SHA-256 of their bytes. New bytes come in
 * through readSource or already read; storeDocumentBytes then sums, types and writes them, and the
 * StoredFile it returns is what forgetStoredFile needs to undo the write. Later calls find a file
 * again from folder and digest alone, and sum its bytes anew to tell whether it is still the
 * document that was attached. The functions share no state beyond the folder on disk.
 */
#include "documents/document_folder.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "file/path_names.h"
#include "file/regular_file.h"
#include "file/sha256.h"
#include "file/utf8_path.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 here while a refusal's text is Windows-1252. The conversion may lose characters,
// so the path in a Refusal is for showing, not for opening the file.
Refusal refusedFile(std::string_view why, const std::string& path) {
  return {std::string(why), utf8ToWindows1252Lossy(path), MessageIcon::Stop};
}

}  // namespace

std::string documentFolderOf(const std::string& bookPath) {
  return besideBook(bookPath, ".tositteet");
}

// The name is the bare digest without an extension, so the kind of a document has to come from its
// bytes or from StoredFile::type.
std::string documentFilePath(const std::string& folder, std::string_view sha256) {
  return folder + "/" + std::string(sha256);
}

std::string documentTypeOf(std::string_view bytes) {
  // The length is tested first, so a file shorter than the signature gives false instead of substr
  // throwing on an offset past the end.
  const auto at = [&bytes](std::size_t offset, std::string_view magic) {
    return bytes.size() >= offset + magic.size() && bytes.substr(offset, magic.size()) == magic;
  };
  if (at(0, "%PDF-")) return "application/pdf";
  if (at(0, "\xFF\xD8\xFF")) return "image/jpeg";
  if (at(0, "\x89PNG\r\n\x1A\n")) return "image/png";
  // A RIFF file has its length in bytes 4 to 7 and its form in bytes 8 to 11. Both parts must
  // match, as "RIFF" alone also begins WAV and AVI files.
  if (at(0, "RIFF") && at(8, "WEBP")) return "image/webp";
  // The first four bytes are the length of the ftyp box and vary, so the match starts at offset 4:
  // the box name, then the major brand.
  if (at(4, "ftypheic") || at(4, "ftypheix") || at(4, "ftypmif1") || at(4, "ftyphevc")) {
    return "image/heic";
  }
  return "application/octet-stream";
}

std::string documentFolderOfCompanion(const std::string& companionPath) {
  constexpr std::string_view suffix = ".tilivakka";
  // "kassa.tilivakka" has 15 characters and the suffix 10, so the first 5, "kassa", are kept. The
  // match is case-sensitive; any other name is kept whole and extended.
  if (companionPath.ends_with(suffix)) {
    return companionPath.substr(0, companionPath.size() - suffix.size()) + ".tositteet";
  }
  return companionPath + ".tositteet";
}

Result<> carryDocumentFolder(const std::string& from, const std::string& to) {
  std::error_code error;
  // A book without a document folder has nothing to carry, which is a success, and no empty folder
  // is made for it.
  if (!fs::is_directory(pathOfUtf8(from), error)) return {};
  if (sameFile(from, to)) return {};
  fs::create_directory(pathOfUtf8(to), error);
  // A folder that exists already is no error to create_directory. The second test catches another
  // kind of file standing under the name.
  if (error || !fs::is_directory(pathOfUtf8(to), error)) {
    return refusedFile("Tositekansiota ei voi tehdä."_w, to);
  }
  // The increment overwrites error before the condition reads it, so what a skipped or linked file
  // left there does not end the loop; a failure to open or advance the folder does, and is refused
  // after it.
  for (fs::directory_iterator entry(pathOfUtf8(from), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = utf8OfPath(entry->path().filename());
    // Only the program's own files, never a link someone put there.
    if (name.size() != 64 || name.find_first_not_of("0123456789abcdef") != std::string::npos ||
        fs::symlink_status(entry->path(), error).type() != fs::file_type::regular) {
      continue;
    }
    // The status is taken without following links, so even a dangling link counts as a taken name.
    // Since names already there are skipped, a carry that failed halfway can be run again and goes
    // on with the rest.
    const std::string target = documentFilePath(to, name);
    if (fs::symlink_status(pathOfUtf8(target), error).type() != fs::file_type::not_found) continue;
    fs::create_hard_link(entry->path(), pathOfUtf8(target), error);
    if (!error) continue;
    error.clear();
    // No hard link could be made, so the bytes are copied, synced and made read-only, just as
    // storeDocumentBytes writes them.
    FileBytes bytes;
    if (!readWholeFile(utf8OfPath(entry->path()), bytes, kLargestDocumentBytes) ||
        !replaceFileAtomically(target, bytes.view(), SpecialTarget::Refuse, Durability::Synced,
                               0444)) {
      return refusedFile("Tositteita ei voi kopioida uuteen kansioon."_w, to);
    }
  }
  if (error) return refusedFile("Tositekansiota ei voi lukea."_w, from);
  return {};
}

namespace {

// The source read as every outside file is; FileBytes so that a large one may stay mapped.
std::optional<Refusal> readSource(const std::string& source, FileBytes& bytes, FileReading how) {
  // Checked before reading so that each cause gets its own message.
  switch (checkRegularFile(source, kLargestDocumentBytes)) {
    case FileCheck::Regular:
      break;
    case FileCheck::Missing:
      return refusedFile("Tiedostoa ei löydy."_w, source);
    case FileCheck::NotRegular:
      return refusedFile("Tiedosto ei ole tavallinen tiedosto, eikä sitä voi liittää."_w, source);
    case FileCheck::TooLarge:
      return refusedFile("Tiedosto on liian suuri liitettäväksi (enintään 100 Mt)."_w, source);
    case FileCheck::Unreadable:
      return refusedFile("Tiedostoa ei voi lukea."_w, source);
  }
  // The limit is given again because the file may have grown since the check.
  if (!readWholeFile(source, bytes, kLargestDocumentBytes, how)) {
    return refusedFile("Tiedostoa ei voi lukea."_w, source);
  }
  return std::nullopt;
}

}  // namespace

Result<std::string> readDocumentFile(const std::string& source, FileReading how) {
  FileBytes bytes;
  if (std::optional<Refusal> refused = readSource(source, bytes, how)) return *refused;
  // A copy is returned because the view belongs to bytes, which ends with this function.
  return std::string(bytes.view());
}

Result<StoredFile> storeDocumentBytes(const std::string& folder, std::string_view bytes) {
  // Bytes read for another purpose (a statement) may be larger than a document may be.
  if (bytes.size() > kLargestDocumentBytes) {
    return refusedFile("Tiedosto on liian suuri liitettäväksi (enintään 100 Mt)."_w, folder);
  }
  StoredFile stored;
  // The digest, size and type are filled in before the folder is touched, so they are complete
  // also when the file turns out to be there already; created then stays false.
  stored.sha256 = sha256Hex(bytes);
  stored.size = static_cast<std::int64_t>(bytes.size());
  stored.type = documentTypeOf(bytes);
  std::error_code error;
  fs::create_directory(pathOfUtf8(folder), error);
  if (error || !fs::is_directory(pathOfUtf8(folder), error)) {
    return refusedFile("Tositekansiota ei voi tehdä."_w, folder);
  }
  const std::string target = documentFilePath(folder, stored.sha256);
  // The same bytes are one file; whatever stands under the name is never written over.
  if (fs::symlink_status(pathOfUtf8(target), error).type() != fs::file_type::not_found)
    return stored;
  // Read-only: a stored document never changes.
  if (!replaceFileAtomically(target, bytes, SpecialTarget::Refuse, Durability::Synced, 0444)) {
    return refusedFile("Tositekansioon ei voi kirjoittaa."_w, folder);
  }
  // Set only after the write succeeded, which makes this call the owner of the new file for
  // forgetStoredFile.
  stored.created = true;
  return stored;
}

Result<StoredFile> storeDocumentFile(const std::string& folder, const std::string& source,
                                     FileReading how) {
  FileBytes bytes;
  if (std::optional<Refusal> refused = readSource(source, bytes, how)) return *refused;
  // The view stays valid through the call, as bytes lives until this function returns.
  return storeDocumentBytes(folder, bytes.view());
}

void forgetStoredFile(const std::string& folder, const StoredFile& stored) {
  // A file that was there before may belong to another receipt with the same document, so undoing
  // one attachment must leave it.
  if (!stored.created) return;
  std::error_code error;
  fs::remove(pathOfUtf8(documentFilePath(folder, stored.sha256)), error);
}

bool removeDocumentFile(const std::string& folder, std::string_view sha256) {
  std::error_code error;
  fs::remove(pathOfUtf8(documentFilePath(folder, sha256)), error);
  // fs::remove reports a missing file by its return value, not as an error, so that counts as
  // gone.
  return !error;
}

Result<> copyDocumentFile(const std::string& folder, std::string_view sha256,
                          const std::string& target) {
  const std::string stored = documentFilePath(folder, sha256);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(pathOfUtf8(stored), error);
  if (status.type() == fs::file_type::not_found) {
    return refusedFile("Tositteen tiedosto puuttuu, eikä siitä voi tallentaa kopiota."_w, stored);
  }
  // The bytes summed here are the very ones written below, so a change to the stored file after
  // this check cannot reach the copy.
  FileBytes bytes;
  if (status.type() != fs::file_type::regular ||
      !readWholeFile(stored, bytes, kLargestDocumentBytes) || sha256Hex(bytes.view()) != sha256) {
    return refusedFile("Tositteen tiedosto on muuttunut, eikä siitä voi tallentaa kopiota."_w,
                       stored);
  }
  // The folder holds only the program's own files; a copy there could stand for another.
  const std::string reached = writeTargetOf(target);
  const fs::path into = pathOfUtf8(reached).parent_path();
  // A bare name such as "kopia.pdf" has an empty parent path, which means the current folder and
  // is compared as ".".
  if (reached.empty() || sameFile(into.empty() ? "." : utf8OfPath(into), folder)) {
    return refusedFile("Kopiota ei voi tallentaa tositekansioon."_w, target);
  }
  if (!replaceFileAtomically(target, bytes.view())) {
    return refusedFile("Kopiota ei voi tallentaa."_w, target);
  }
  return {};
}

DocumentFileState documentFileState(const std::string& folder, std::string_view sha256) {
  const std::string path = documentFilePath(folder, sha256);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(pathOfUtf8(path), error);
  if (status.type() == fs::file_type::not_found) return DocumentFileState::Missing;
  // A link put in its place is not the file that was attached, wherever it leads.
  if (status.type() != fs::file_type::regular) return DocumentFileState::Changed;
  // The whole file is read and summed at each call, up to kLargestDocumentBytes. One that cannot
  // be read or is over the limit is reported as Changed, not Missing.
  FileBytes bytes;
  if (!readWholeFile(path, bytes, kLargestDocumentBytes)) return DocumentFileState::Changed;
  return sha256Hex(bytes.view()) == sha256 ? DocumentFileState::Ok : DocumentFileState::Changed;
}

std::string_view documentStateText(DocumentFileState state) {
  switch (state) {
    case DocumentFileState::Ok:
      return "";
    case DocumentFileState::Missing:
      return "Tiedosto puuttuu";
    case DocumentFileState::Changed:
      return "Tiedosto on muuttunut";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // when a new state lacks its text.
  return "";
}

std::string_view documentStateWord(DocumentFileState state) {
  switch (state) {
    case DocumentFileState::Ok:
      return "ok";
    case DocumentFileState::Missing:
      return "missing";
    case DocumentFileState::Changed:
      return "changed";
  }
  return "";
}

}  // namespace tilivakka
