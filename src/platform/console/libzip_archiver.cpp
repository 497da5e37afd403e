// The zip archiver over libzip, built as the module libtilivakka_zip.

#include <zip.h>

#include <memory>

#include "platform/console/zip_archive.h"
#include "platform/loadable_module.h"

namespace tilivakka::platform {

namespace {

// MS-DOS date of 1.1.1980, the first day a zip can hold: (year - 1980) << 9 | month << 5 | day.
constexpr zip_uint16_t kFixedDosDate = (1 << 5) | 1;
constexpr zip_uint16_t kFixedDosTime = 0;
// A regular file that its owner may write and everyone read, as Unix's unzip sets it.
constexpr zip_uint32_t kFileAttributes = 0100644u << 16;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

std::string errorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

bool addEntries(zip_t* zip, const std::vector<ZipEntry>& entries) {
  for (const ZipEntry& entry : entries) {
    zip_source_t* bytes = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    if (bytes == nullptr) return false;
    const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), bytes, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(bytes);
      return false;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip, at, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(zip, at, kFixedDosTime, kFixedDosDate, 0) != 0 ||
        zip_file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX, kFileAttributes) != 0) {
      return false;
    }
  }
  return true;
}

// The finished archive's bytes, read back from the memory it was written to.
bool readBack(zip_source_t* source, std::string& bytes) {
  if (zip_source_open(source) != 0) return false;
  bool read = zip_source_seek(source, 0, SEEK_END) == 0;
  const zip_int64_t size = read ? zip_source_tell(source) : -1;
  read = size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0;
  if (read) {
    bytes.resize(static_cast<std::size_t>(size));
    read = zip_source_read(source, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
  }
  zip_source_close(source);
  return read;
}

class LibzipArchiver final : public ZipArchiver {
 public:
  bool archive(const std::vector<ZipEntry>& entries, std::string& zip,
               std::string& why) const override {
    zip_error_t error;
    zip_error_init(&error);
    Source memory(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!memory) {
      why = errorText(&error);
      return false;
    }
    // Kept past zip_close, which would free it, so that the bytes can be read back.
    zip_source_keep(memory.get());
    zip_t* archive = zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
      why = errorText(&error);
      return false;
    }
    zip_error_fini(&error);
    if (!addEntries(archive, entries) || zip_close(archive) != 0) {
      why = zip_strerror(archive);
      zip_discard(archive);
      return false;
    }
    if (!readBack(memory.get(), zip)) {
      why = zip_error_strerror(zip_source_error(memory.get()));
      return false;
    }
    return true;
  }
};

}  // namespace

}  // namespace tilivakka::platform

TILIVAKKA_MODULE_ENTRY const tilivakka::platform::ZipArchiver* tilivakkaZipArchiver() {
  static const tilivakka::platform::LibzipArchiver archiver;
  return &archiver;
}
