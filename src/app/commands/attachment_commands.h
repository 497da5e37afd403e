#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window.h"

namespace tilivakka {

/// What `--attach` and `--detach` were given.
struct AttachmentOptions {
  std::vector<std::string> files;  // --attach: the files; --detach: the one original name
  std::string bookPath;
  int receipt = 0;  // the receipt's number as the list shows it
};

/// `tilivakka --attach FILE... --book BOOK --receipt N`: the files kept in BOOK's folder of
/// documents and linked to receipt N in its companion; the book's file is not written. Gives 0
/// when all are attached (one attached before is told of and kept), 1 with nothing attached
/// when a file or the folder is refused or there is no receipt N, 2 when the book or its
/// companion cannot be read.
int runAttach(const AttachmentOptions& options, platform::Window& console);

/// `tilivakka --detach NAME --book BOOK --receipt N`: removes the link from receipt N to its
/// document of that original name; the file stays. 1 when there is no such link.
int runDetach(const AttachmentOptions& options, platform::Window& console);

/// `tilivakka --attachments BOOK`: a TSV line a document of each receipt in the book's order
/// (receipt number, date, text, document's name, SHA-256, ok / missing / changed), then the
/// loose documents as receipt 0. Nothing is written to any file.
int runAttachments(const std::string& bookPath, platform::Window& console, std::FILE* output);

}  // namespace tilivakka
