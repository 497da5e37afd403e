#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilivakka {

/// SHA-256 over bytes that arrive in parts: a file's bytes as they are written, say.
class Sha256 {
 public:
  Sha256();
  void add(std::string_view bytes);
  /// The digest of everything added, as 64 lower-case hexadecimal digits. Ends the sum.
  std::string hex();

 private:
  void compress(const unsigned char* block);
  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

/// The SHA-256 of bytes in hexadecimal: "" gives "e3b0c442...b855".
std::string sha256Hex(std::string_view bytes);

}  // namespace tilivakka
