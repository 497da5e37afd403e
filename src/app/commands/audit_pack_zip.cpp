/*
 * Makes one zip of a finished audit pack folder, alone or straight after the pack is written.
 * runAuditPackWithZip checks the zip's path first, lets runAuditPack fill the folder, and then has
 * the files read back from disk, zipped in memory and put in place at the end. A failure is shown
 * to the owner where it arises and goes up as an exit code.
 */
#include "app/commands/audit_pack_zip.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/commands/audit_pack_command.h"
#include "app/shared/audit_pack_zip_path.h"
#include "companion/companion_store.h"
#include "documents/document_folder.h"
#include "file/atomic_file.h"
#include "file/utf8_path.h"
#include "model/windows1252.h"
#include "platform/console/zip_archive.h"

namespace tilivakka {

namespace {

namespace fs = std::filesystem;
using pack_paths::absoluteFolder;
using pack_paths::packName;

// The whole pack is held in memory twice while its zip is made (files and zip).
constexpr std::size_t kLargestPackBytes = std::size_t{2} * 1024 * 1024 * 1024;
// The limit writeManifest reads with, so a file it could list in SHA256SUMS is not too large here.
constexpr std::size_t kLargestPackFileBytes = kLargestDocumentBytes * 4;

Refusal refusal(std::string text, const std::string& path) {
  return Refusal{std::move(text), utf8ToWindows1252Lossy(path), MessageIcon::Stop};
}

int refuse(platform::Window& owner, Refusal why) {
  platform::showRefusal(owner, why);
  return 1;
}

}  // namespace

std::optional<Refusal> auditPackZipRefusal(const std::string& folder, const std::string& zipPath,
                                           const std::vector<std::string>& inputs) {
  const fs::path pack = absoluteFolder(folder);
  const fs::path zip = absoluteFolder(zipPath);
  // lexically_relative compares the paths as text: for the pack /a/p, /a/p/x.zip gives "x.zip" and
  // is refused, while /a/p.zip gives "../p.zip" and passes. Empty means there is no relative path,
  // as between two drives, so the zip is outside.
  const fs::path inside = zip.lexically_relative(pack);
  if (!inside.empty() && *inside.begin() != "..") {
    return refusal("Zip-tiedosto ei voi olla tarkastusaineiston kansiossa.", zipPath);
  }
  for (const std::string& input : inputs) {
    if (!input.empty() && sameFile(input, zipPath)) {
      return refusal("Kirjanpitoa ei voi korvata zip-tiedostolla.", zipPath);
    }
  }
  return std::nullopt;
}

int writeAuditPackZip(const std::string& folder, const std::string& zipPath,
                      platform::Window& owner) {
  const fs::path pack = absoluteFolder(folder);
  std::vector<std::string> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pack, error)) {
    if (entry.is_regular_file())
      files.push_back(genericUtf8OfPath(entry.path().lexically_relative(pack)));
  }
  if (error) return refuse(owner, refusal("Tiedostoa ei voi lukea.", genericUtf8OfPath(pack)));
  // A folder is walked in no promised order; without the sort the same pack could give different
  // zips.
  std::sort(files.begin(), files.end());

  // Each FileBytes is allocated by itself, so it stays where it is when this vector grows and the
  // views in entries still hold. The vector must live until the archive is made.
  std::vector<std::unique_ptr<FileBytes>> contents;
  std::vector<platform::ZipEntry> entries;
  std::size_t total = 0;
  const std::string name = packName(pack);
  for (const std::string& file : files) {
    const std::string path = genericUtf8OfPath(pack / pathOfUtf8(file));
    contents.push_back(std::make_unique<FileBytes>());
    if (!readWholeFile(path, *contents.back(), kLargestPackFileBytes)) {
      return refuse(owner, refusal("Tiedostoa ei voi lukea.", path));
    }
    total += contents.back()->view().size();
    // Checked after each read, so memory can pass the limit by one file at most; a total of
    // exactly 2 GiB is accepted.
    if (total > kLargestPackBytes) {
      return refuse(owner, refusal(std::string("Tarkastusaineisto on liian suuri zip-tiedostoksi."),
                                   zipPath));
    }
    entries.push_back({name + "/" + file, contents.back()->view()});
  }

  std::string why;
  const platform::ZipArchiver* archiver = platform::zipArchiver(why);
  std::string zip;
  if (archiver == nullptr || !archiver->archive(entries, zip, why)) {
    return refuse(owner, refusal("Zip-tiedostoa ei voi kirjoittaa: " + why + ".", zipPath));
  }
  if (!replaceFileAtomically(zipPath, zip)) {
    return refuse(owner, refusal("Tiedostoa ei voi kirjoittaa.", zipPath));
  }
  return 0;
}

int runAuditPackWithZip(const std::string& bookPath, const std::string& previousPath,
                        const std::string& folder, const std::string& zipPath,
                        const AuditOptions& options, platform::Window& owner) {
  if (!zipPath.empty()) {
    const std::optional<Refusal> why =
        auditPackZipRefusal(folder, zipPath, {bookPath, companionPathOf(bookPath), previousPath});
    if (why) return refuse(owner, *why);
  }
  // Any code but 0 ends the run without a zip, also when the pack is whole and only its change log
  // line failed.
  const int made = runAuditPack(bookPath, previousPath, folder, options, owner);
  if (made != 0 || zipPath.empty()) return made;
  return writeAuditPackZip(folder, zipPath, owner);
}

}  // namespace tilivakka
