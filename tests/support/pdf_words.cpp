/*
 * Runs poppler's command-line programs on a PDF and turns what they print into words, page sizes,
 * outline entries, an information field or font names. The readers share one path: look the
 * program up, run it to its end with runProcess, and give nullopt when the lookup is empty or the
 * exit code is not 0. The captured output is then taken apart line by line with plain string
 * searches, so the parsing relies on the programs writing one element or record a line. The two
 * readers of tagged output share attribute and unescaped.
 */
#include "support/pdf_words.h"

#include <cstdlib>
#include <iterator>
#include <sstream>

#include "support/process.h"
#include "support/virtual_display.h"

namespace tilivakka::testing {

namespace {

std::string unescaped(std::string text) {
  // The ampersand must come last: "&amp;lt;" stands for the text "&lt;", and undoing "&amp;" first
  // would leave an entity that the "&lt;" step turns into "<".
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : kEntities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

// The number in name="..." of an element's line.
double attribute(const std::string& line, const std::string& name) {
  // The leading space keeps a name from matching the tail of a longer one. For width="595" the
  // number starts 5 + 3 characters on, past the space, the equals sign and the quote, and stod
  // stops at the closing quote. A missing attribute counts as 0.
  const auto at = line.find(" " + name + "=\"");
  return at == std::string::npos ? 0 : std::stod(line.substr(at + name.size() + 3));
}

}  // namespace

std::vector<PdfWord> PdfText::find(const std::string& text) const {
  std::vector<PdfWord> found;
  for (const PdfWord& word : words) {
    // The whole word must be equal: a search for "12" does not give "12,50".
    if (word.text == text) found.push_back(word);
  }
  return found;
}

std::string pdftotextProgram() {
  return programOnPath("pdftotext");
}

std::optional<PdfText> readPdfText(const std::string& pdfPath) {
  const std::string program = pdftotextProgram();
  if (program.empty()) return std::nullopt;
  // The last argument "-" sends the result to standard output, where runProcess captures it, so no
  // file is left beside the PDF.
  const ProcessResult result = runProcess(program, {"-bbox", "-enc", "UTF-8", pdfPath, "-"});
  if (result.exitCode != 0) return std::nullopt;

  PdfText text;
  const std::string& xml = result.output;
  if (const auto open = xml.find("<title>"); open != std::string::npos) {
    const auto start = open + std::string_view("<title>").size();
    // The closing tag is searched from start, so the difference is the title's length. Without a
    // title element the field stays empty, which is no failure.
    text.title = unescaped(xml.substr(start, xml.find("</title>", start) - start));
  }
  // pdftotext writes one element a line: <page width=".." height=".."> and
  // <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>.
  std::istringstream lines(xml);
  for (std::string line; std::getline(lines, line);) {
    const auto tag = line.find_first_not_of(' ');
    if (tag == std::string::npos) continue;
    if (line.compare(tag, 6, "<page ") == 0) {
      // A page is added before its words are read, so the number of pages so far is the page of
      // each word that follows: after the second page element, words get page 2.
      text.pages.push_back({attribute(line, "width"), attribute(line, "height")});
    } else if (line.compare(tag, 6, "<word ") == 0) {
      const auto start = line.find('>', tag) + 1;
      text.words.push_back({static_cast<int>(text.pages.size()), attribute(line, "xMin"),
                            attribute(line, "yMin"), attribute(line, "xMax"),
                            attribute(line, "yMax"),
                            unescaped(line.substr(start, line.rfind("</word>") - start))});
    }
  }
  return text;
}

std::optional<std::vector<PdfOutlineEntry>> pdfOutline(const std::string& pdfPath) {
  const std::string program = programOnPath("pdftohtml");
  if (program.empty()) return std::nullopt;
  // -stdout sends the XML to the captured output instead of a file, and -i leaves the images out.
  const ProcessResult result =
      runProcess(program, {"-xml", "-stdout", "-i", "-q", "-enc", "UTF-8", pdfPath});
  if (result.exitCode != 0) return std::nullopt;
  // One entry a line: <item page="3">Päiväkirja</item>.
  std::vector<PdfOutlineEntry> entries;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    // Only item lines count. The lines that open and close a nested level are passed over, so the
    // tree comes out as a flat list in the order printed.
    const auto tag = line.find("<item ");
    if (tag == std::string::npos) continue;
    const auto start = line.find('>', tag) + 1;
    const auto end = line.find("</item>", start);
    entries.push_back(
        {unescaped(line.substr(start, end - start)), static_cast<int>(attribute(line, "page"))});
  }
  return entries;
}

std::optional<std::string> pdfInfoField(const std::string& pdfPath, const std::string& field) {
  const std::string program = programOnPath("pdfinfo");
  if (program.empty()) return std::nullopt;
  const ProcessResult result = runProcess(program, {"-enc", "UTF-8", pdfPath});
  if (result.exitCode != 0) return std::nullopt;
  // "Author:         Kerho ry." a line.
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    // The colon belongs to the comparison, so a field whose name merely begins with the one asked
    // for does not match. The value then starts at the first character after the colon that is not
    // a space.
    if (!line.starts_with(field + ":")) continue;
    const auto value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  // The program read the file but printed no such field: that is an empty string, while nullopt is
  // kept for a program that is missing or failed.
  return std::string();
}

std::optional<std::vector<std::string>> embeddedFonts(const std::string& pdfPath) {
  const std::string program = programOnPath("pdffonts");
  if (program.empty()) return std::nullopt;
  const ProcessResult result = runProcess(program, {pdfPath});
  if (result.exitCode != 0) return std::nullopt;
  // Each font a line: name, type words, encoding, "emb sub uni" as yes or no, object number.
  std::vector<std::string> fonts;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    // The columns are counted from the end, because the type may be one word or several. In
    // "ABCDEF+Serif CID TrueType Identity-H yes yes yes 8 0" the fifth word from the end is the
    // first "yes", the emb column.
    std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
    const auto isNumber = [](const std::string& word) {
      return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
    };
    // ... emb sub uni object generation: the heading lines end otherwise.
    if (words.size() < 6 || !isNumber(words.back()) || !isNumber(words[words.size() - 2])) {
      continue;
    }
    if (words[words.size() - 5] != "yes") continue;
    std::string name = words.front();
    // A subset's name starts with six capitals and a plus.
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
    fonts.push_back(name);
  }
  return fonts;
}

}  // namespace tilivakka::testing
