#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilivakka {

/// How the blocks are compressed: by the processor's SHA instructions where it has them (a
/// book's megabytes in a few milliseconds instead of fifteen), else by the portable code.
enum class Sha256Engine { Fastest, Portable };

/// SHA-256 over bytes that arrive in parts: a file's bytes as they are written, say.
class Sha256 {
 public:
  explicit Sha256(Sha256Engine engine = Sha256Engine::Fastest);
  void add(std::string_view bytes);
  /// The digest of everything added, as 64 lower-case hexadecimal digits. Ends the sum.
  std::string hex();

 private:
  void compress(const unsigned char* blocks, std::size_t count);
  std::array<std::uint32_t, 8> state_;
  bool instructions_ = false;
  std::array<unsigned char, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

/// The SHA-256 of bytes in hexadecimal: "" gives "e3b0c442...b855".
std::string sha256Hex(std::string_view bytes);

}  // namespace tilivakka
