#pragma once

// Documents made by the tests themselves for the previews: PDFs written by Qt or by hand, and
// images in each format the previews read.

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

namespace tilivakka::testing {

/// An A4 PDF of one page per colour, each page filled with its colour.
std::string pdfOfColouredPages(const std::vector<QColor>& colours);

/// A PDF written by hand: `pages` are the extra entries of each page's dictionary (its
/// /MediaBox, /Rotate, ...), `trailer` extra entries of the trailer and `objects` extra objects,
/// numbered after the pages.
std::string handMadePdf(const std::vector<std::string>& pages, const std::string& trailer = {},
                        const std::vector<std::string>& objects = {});

/// A PDF that asks for a password nobody knows.
std::string encryptedPdf();

/// A width x height image of one colour in the format of `type`: "image/png", "image/jpeg",
/// "image/webp" or "image/heic".
std::string imageOfColour(const std::string& type, QColor colour, int width, int height);

}  // namespace tilivakka::testing
