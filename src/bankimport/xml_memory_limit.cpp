/*
 * Routes pugixml's allocations through two functions that charge each block to the byte count of
 * the innermost live XmlMemoryLimit on the thread. Constructing a limit puts its count in charge,
 * and destroying it puts back the one outside it, so limits must end in the reverse of the order
 * they began. With no limit alive, nothing is counted.
 */
#include "bankimport/xml_memory_limit.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

namespace tilivakka {

namespace {

thread_local XmlMemoryLimit* current = nullptr;
thread_local std::size_t* currentLeft = nullptr;

// Each block remembers its size in front of it, so that a freed block gives its room back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size) {
  if (size > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
  const std::size_t whole = size + kHeader;
  if (currentLeft != nullptr) {
    if (whole > *currentLeft) return nullptr;
    *currentLeft -= whole;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(whole));
  if (block == nullptr) {
    if (currentLeft != nullptr) *currentLeft += whole;
    return nullptr;
  }
  // The size kept includes the header, so with a header of 16 a request for 100 bytes takes 116
  // and gives 116 back.
  std::memcpy(block, &whole, sizeof whole);
  return block + kHeader;
}

void deallocate(void* pointer) {
  if (pointer == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t whole = 0;
  std::memcpy(&whole, block, sizeof whole);
  if (currentLeft != nullptr) *currentLeft += whole;
  std::free(block);
}

// Before main, so that every block the reader ever frees was allocated here.
const bool installed = [] {
  pugi::set_memory_management_functions(allocate, deallocate);
  return true;
}();

}  // namespace

XmlMemoryLimit::XmlMemoryLimit(std::size_t limit) : left_(limit), outer_(current) {
  (void)installed;
  current = this;
  currentLeft = &left_;
}

XmlMemoryLimit::~XmlMemoryLimit() {
  current = outer_;
  currentLeft = outer_ != nullptr ? &outer_->left_ : nullptr;
}

std::size_t xmlMemoryLimitFor(std::size_t fileBytes) {
  constexpr std::size_t kPerByte = 10;
  constexpr std::size_t kRoom = 4 * 1024 * 1024;
  // Dividing first keeps the test itself from overflowing. A file of 1,000,000 bytes gets
  // 10,000,000 + 4,194,304 = 14,194,304.
  if (fileBytes > (std::numeric_limits<std::size_t>::max() - kRoom) / kPerByte) {
    return std::numeric_limits<std::size_t>::max();
  }
  return fileBytes * kPerByte + kRoom;
}

}  // namespace tilivakka
