#pragma once

#include <cstddef>

namespace tilivakka {

/// While it lives, what the XML reader may allocate on this thread is at most limit bytes; past
/// it the reader stops with status_out_of_memory. An XML file takes memory by its elements, not
/// its bytes: a file of unclosed "<a>" takes twenty times its size as a tree, so a statement is
/// read within a limit in step with its size.
class XmlMemoryLimit {
 public:
  explicit XmlMemoryLimit(std::size_t limit);
  ~XmlMemoryLimit();
  XmlMemoryLimit(const XmlMemoryLimit&) = delete;
  XmlMemoryLimit& operator=(const XmlMemoryLimit&) = delete;

 private:
  std::size_t left_;
  XmlMemoryLimit* outer_;
};

/// The limit for a statement of this many bytes: its copy and its tree, with room to spare for
/// the densest file a bank writes.
std::size_t xmlMemoryLimitFor(std::size_t fileBytes);

}  // namespace tilivakka
