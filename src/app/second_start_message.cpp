// The message a second start sends, the same on every system.

#include <cstdint>
#include <filesystem>

#include "app/second_start.h"
#include "file/utf8_path.h"

namespace tilivakka {

namespace {

constexpr std::string_view kHeader = "TILIVAKKA/1\n";
constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kPathLimit = kSecondStartMessageLimit - 16;

// Absolute as the system has it: "/home/k/kirja.tvk" on Linux, "C:/Kirjat/kirja.tvk" on Windows.
bool isAbsolute(std::string_view path) {
  // Bytes that name no file on this system give an empty path, which is not absolute.
  return pathOfUtf8(path).is_absolute();
}

bool isAcceptablePath(std::string_view path) {
  return path.empty() || (path.size() <= kPathLimit && path.find('\0') == std::string_view::npos &&
                          isAbsolute(path));
}

}  // namespace

std::optional<std::string> secondStartMessage(std::string_view bookPath) {
  if (!isAcceptablePath(bookPath)) return std::nullopt;
  std::string message(kHeader);
  const auto length = static_cast<std::uint32_t>(bookPath.size());
  for (int shift = 24; shift >= 0; shift -= 8) {
    message.push_back(static_cast<char>((length >> shift) & 0xff));
  }
  message.append(bookPath);
  return message;
}

std::optional<std::string> bookOfSecondStart(std::string_view message) {
  if (message.size() > kSecondStartMessageLimit) return std::nullopt;
  if (message.substr(0, kHeader.size()) != kHeader) return std::nullopt;
  message.remove_prefix(kHeader.size());
  if (message.size() < kLengthBytes) return std::nullopt;
  std::uint32_t length = 0;
  for (std::size_t i = 0; i < kLengthBytes; ++i) {
    length = (length << 8) | static_cast<unsigned char>(message[i]);
  }
  message.remove_prefix(kLengthBytes);
  if (message.size() != length || !isAcceptablePath(message)) return std::nullopt;
  return std::string(message);
}

}  // namespace tilivakka
