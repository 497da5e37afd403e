/*
 * Feeds each fuzz input to both reading modes, aborting when they disagree.
 */
#include <cstddef>
#include <cstdint>

#include "read_book_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tilivakka::checkReadersAgree(data, size);
  return 0;
}
