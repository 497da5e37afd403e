#pragma once

#include <cstddef>
#include <string>

namespace tilivakka {

/// What stands at a path that is to be read as a file of the program's own.
enum class FileCheck {
  Regular,     // a regular file the user may read, no larger than asked
  Missing,     // nothing there
  NotRegular,  // a folder, FIFO, device or socket
  TooLarge,    // larger than any file of its kind
  Unreadable,  // there, but cannot be opened for reading
};

/// Looks at path as readWholeFile does before it reads (a FIFO is refused without waiting for a
/// writer, a device by its type), for a file that a library then opens by its name.
FileCheck checkRegularFile(const std::string& path, std::size_t largest);

}  // namespace tilivakka
