#include "app/shared/audit_pack_zip_path.h"

namespace tilivakka {

namespace fs = std::filesystem;

namespace pack_paths {

fs::path pathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

fs::path absoluteFolder(const std::string& folder) {
  std::error_code error;
  fs::path path = fs::absolute(pathOf(folder), error);
  const fs::path whole = fs::weakly_canonical(path, error);
  path = error ? path.lexically_normal() : whole;
  if (!path.has_filename()) path = path.parent_path();
  return path;
}

std::string packName(const fs::path& folder) {
  const std::string name = utf8Of(folder.filename());
  return name.empty() ? std::string("tarkastusaineisto") : name;
}

}  // namespace pack_paths

std::string auditPackZipPathOf(const std::string& folder) {
  const fs::path path = pack_paths::absoluteFolder(folder);
  return pack_paths::utf8Of(path.parent_path() /
                            pack_paths::pathOf(pack_paths::packName(path) + ".zip"));
}

}  // namespace tilivakka
