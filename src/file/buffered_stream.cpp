/*
 * Gathers the small pieces a content gives into one 64 KiB buffer and hands them on in order; the
 * last flush sends what is left, and only when the content succeeded.
 */
#include "file/buffered_stream.h"

#include <string>

namespace tilivakka {

namespace {

class BufferedWriter {
 public:
  explicit BufferedWriter(const WriteBytes& writeAll) : writeAll_(writeAll) {
    buffer_.reserve(kSize);
  }
  bool write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kSize && !flush()) return false;
    // The buffer is empty by now: one waiting byte plus kSize would have forced the flush above,
    // so order holds.
    if (bytes.size() >= kSize) return writeAll_(bytes);
    buffer_.append(bytes);
    return true;
  }
  bool flush() {
    const bool written = writeAll_(buffer_);
    buffer_.clear();
    return written;
  }

 private:
  static constexpr std::size_t kSize = 64 * 1024;
  const WriteBytes& writeAll_;
  std::string buffer_;
};

}  // namespace

bool streamInPieces(const StreamedContent& content, const WriteBytes& writeAll) {
  BufferedWriter writer(writeAll);
  return content([&writer](std::string_view bytes) { return writer.write(bytes); }) &&
         writer.flush();
}

}  // namespace tilivakka
