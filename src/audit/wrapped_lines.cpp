#include "audit/wrapped_lines.h"

#include <algorithm>

namespace tilivakka {

namespace {

// The part of text from its start that fits, broken after a blank where one is; never empty.
std::size_t fittingLength(std::string_view text, int width,
                          const std::function<int(std::string_view)>& fits) {
  std::size_t fitting = 1;
  while (fitting < text.size() && fits(text.substr(0, fitting + 1)) <= width) ++fitting;
  if (fitting == text.size()) return fitting;
  // The blanks of the line's own indent are no place to break it.
  const std::size_t firstWord = text.find_first_not_of(' ');
  const std::size_t blank = text.substr(0, fitting + 1).find_last_of(' ');
  return blank != std::string_view::npos && blank > firstWord ? blank : fitting;
}

}  // namespace

std::vector<std::string> wrapToWidth(std::string_view text, int width,
                                     const std::function<int(std::string_view)>& measure) {
  // Liberation Serif at 11 points averages under 2 mm a character.
  const auto fits = [&measure](std::string_view part) {
    const int measured = measure(part);
    return measured > 0 || part.empty() ? measured
                                        : static_cast<int>(part.size()) * 2 * 300 * 10 / 254;
  };
  const std::size_t indent = std::min(text.find_first_not_of(" -"), text.size());
  const std::string margin(indent, ' ');
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (true) {
    const std::string lead = lines.empty() ? std::string() : margin;
    const int room = std::max(width - fits(lead), 1);
    if (fits(rest) <= room) {
      lines.push_back(lead + std::string(rest));
      return lines;
    }
    const std::size_t length = fittingLength(rest, room, fits);
    lines.push_back(lead + std::string(rest.substr(0, length)));
    rest.remove_prefix(length);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) return lines;
  }
}

}  // namespace tilivakka
