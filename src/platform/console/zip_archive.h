#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tilivakka::platform {

/// One file of a zip: its name inside (UTF-8, "/" between folders) and its bytes.
struct ZipEntry {
  std::string name;
  std::string_view bytes;
};

/// What makes zip files. It lives in a module of its own (libtilivakka_zip.so), so that the zip
/// library and the ones it needs are loaded only by the command that writes a zip.
class ZipArchiver {
 public:
  /// The zip of entries in their order, each deflated and given one fixed time (1.1.1980 0.00)
  /// and the same permissions, so that the same entries always give the same bytes. False, with
  /// why in the library's words, when it could not be made.
  virtual bool archive(const std::vector<ZipEntry>& entries, std::string& zip,
                       std::string& why) const = 0;

 protected:
  ~ZipArchiver() = default;
};

/// The module's one entry, which gives its archiver.
using ZipArchiverEntry = const ZipArchiver* (*)();
inline constexpr const char* kZipArchiverEntryName = "tilivakkaZipArchiver";

/// Where zipArchiver loads the module from: the first of paths that loads. Set before the first
/// zip; a later call has no effect once the module was looked for.
void useZipModule(std::vector<std::string> paths);

/// The archiver, loaded the first time it is asked for; nullptr when no path given to
/// useZipModule loads, and why then says what the loader said.
const ZipArchiver* zipArchiver(std::string& why);

}  // namespace tilivakka::platform
