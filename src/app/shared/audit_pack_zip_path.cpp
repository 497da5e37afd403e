/*
 * Works out where a pack's zip goes from the folder's absolute path.
 */
#include "app/shared/audit_pack_zip_path.h"

#include "file/utf8_path.h"

namespace tilivakka {

namespace fs = std::filesystem;

namespace pack_paths {

fs::path absoluteFolder(const std::string& folder) {
  std::error_code error;
  fs::path path = fs::absolute(pathOfUtf8(folder), error);
  const fs::path whole = fs::weakly_canonical(path, error);
  path = error ? path.lexically_normal() : whole;
  // "/a/tarkastus/" ends in an empty file name; its parent path is "/a/tarkastus", which has the
  // name wanted.
  if (!path.has_filename()) path = path.parent_path();
  return path;
}

std::string packName(const fs::path& folder) {
  const std::string name = utf8OfPath(folder.filename());
  // The root folder has no name of its own, so it gets this one.
  return name.empty() ? std::string("tarkastusaineisto") : name;
}

}  // namespace pack_paths

std::string auditPackZipPathOf(const std::string& folder) {
  const fs::path path = pack_paths::absoluteFolder(folder);
  return utf8OfPath(path.parent_path() / pathOfUtf8(pack_paths::packName(path) + ".zip"));
}

}  // namespace tilivakka
