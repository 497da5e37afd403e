#pragma once

#include "file/atomic_file.h"

namespace tilivakka {

/// Hands a streamed content's bytes to writeAll gathered into pieces of a useful size, since a
/// content gives them in many small ones; writeAll writes every byte it is given or says false.
/// False when the content or a write failed.
bool streamInPieces(const StreamedContent& content, const WriteBytes& writeAll);

}  // namespace tilivakka
