#include "support/pdf_words.h"

#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "support/process.h"

namespace tilivakka::testing {

namespace {

std::string unescaped(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : kEntities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

std::string programOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

std::vector<PdfWord> PdfText::find(const std::string& text) const {
  std::vector<PdfWord> found;
  for (const PdfWord& word : words) {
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
  const ProcessResult result = runProcess(program, {"-bbox", "-enc", "UTF-8", pdfPath, "-"});
  if (result.exitCode != 0) return std::nullopt;

  static const std::regex kItem(
      R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  PdfText text;
  static const std::regex kTitle("<title>([^<]*)</title>");
  if (std::smatch title; std::regex_search(result.output, title, kTitle)) {
    text.title = unescaped(title[1]);
  }
  for (auto item = std::sregex_iterator(result.output.begin(), result.output.end(), kItem);
       item != std::sregex_iterator(); ++item) {
    const std::smatch& match = *item;
    if (match[1].matched) {
      text.pages.push_back({std::stod(match[1]), std::stod(match[2])});
    } else {
      text.words.push_back({static_cast<int>(text.pages.size()), std::stod(match[3]),
                            std::stod(match[4]), std::stod(match[5]), std::stod(match[6]),
                            unescaped(match[7])});
    }
  }
  return text;
}

std::optional<std::vector<std::string>> embeddedFonts(const std::string& pdfPath) {
  const std::string program = programOnPath("pdffonts");
  if (program.empty()) return std::nullopt;
  const ProcessResult result = runProcess(program, {pdfPath});
  if (result.exitCode != 0) return std::nullopt;
  // Below two heading lines: name, type words, encoding, then "emb sub uni" as yes or no.
  static const std::regex kLine(
      R"re((?:[A-Z]{6}\+)?(\S+) .* (yes|no) +(yes|no) +(yes|no) +\d+ +\d+)re");
  std::vector<std::string> fonts;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, kLine) && match[2] == "yes") fonts.push_back(match[1]);
  }
  return fonts;
}

}  // namespace tilivakka::testing
