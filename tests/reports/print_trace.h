#pragma once

// Reading and keeping the traces of the recording print device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "platform/script/script_printing.h"
#include "platform/window.h"
#include "reports/print_session.h"
#include "support/scripted_ui.h"

namespace tilivakka::testing {

/// Compares a trace, line by line, with tests/reports/golden/<name>.trace. With
/// TILIVAKKA_UPDATE_GOLDENS=1 in the environment it writes the trace there instead, so that an
/// intended change of layout shows as a diff of the golden file.
inline void expectGoldenTrace(const std::vector<std::string>& trace, const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(TILIVAKKA_SOURCE_DIR) / "tests/reports/golden" / (name + ".trace");
  const char* update = std::getenv("TILIVAKKA_UPDATE_GOLDENS");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : trace) out << line << '\n';
    EXPECT_TRUE(out.good()) << "could not write " << path;
    return;
  }

  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden trace " << path << "; write it with TILIVAKKA_UPDATE_GOLDENS=1";
  std::vector<std::string> golden;
  for (std::string line; std::getline(in, line);) golden.push_back(line);

  int differences = 0;
  const std::size_t lines = std::max(golden.size(), trace.size());
  for (std::size_t i = 0; i < lines && differences < 5; ++i) {
    const std::string expected = i < golden.size() ? golden[i] : "(end of golden)";
    const std::string actual = i < trace.size() ? trace[i] : "(end of trace)";
    if (expected == actual) continue;
    ++differences;
    ADD_FAILURE() << name << ".trace line " << i + 1 << "\n  golden: " << expected
                  << "\n  traced: " << actual;
  }
}

/// True when the trace holds this line exactly.
inline bool contains(const std::vector<std::string>& trace, const std::string& line) {
  return std::find(trace.begin(), trace.end(), line) != trace.end();
}

/// The amount printed in the statements' amount column (right-aligned at 165 mm, device x 1948
/// at 300 dpi) on the baseline of the first text line that ends with `ending`: the amount of a
/// row ("left 3000") or of a total ("right Tulot yhteensä:").
inline std::string amountBeside(const std::vector<std::string>& trace, const std::string& ending) {
  const auto line = std::find_if(trace.begin(), trace.end(), [&](const std::string& l) {
    return l.starts_with("text ") && l.ends_with(" " + ending);
  });
  if (line == trace.end()) return "(no " + ending + ")";
  const std::size_t start = line->find(' ', 5) + 1;
  const std::string column =
      "text 1948 " + line->substr(start, line->find(' ', start) - start) + " right ";
  const auto amount =
      std::find_if(line, trace.end(), [&](const std::string& l) { return l.starts_with(column); });
  return amount == trace.end() ? "(no amount)" : amount->substr(column.size());
}

/// A "text X Y ALIGN TEXT" line of a trace taken apart; none for any other line.
struct TracedText {
  int x = 0;
  int y = 0;
  std::string align;
  std::string text;  // as drawn, leading blanks and all
};

inline std::optional<TracedText> tracedText(const std::string& line) {
  std::istringstream fields(line);
  std::string kind;
  TracedText traced;
  if (!(fields >> kind) || kind != "text" || !(fields >> traced.x >> traced.y >> traced.align)) {
    return std::nullopt;
  }
  std::getline(fields, traced.text);
  if (!traced.text.empty()) traced.text.erase(0, 1);  // the blank after the alignment
  return traced;
}

/// True for one or more digits and nothing else: an account or receipt number as printed.
inline bool isNumeral(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// The trace cut into pages: each from its "startpage" line up to and with its "endpage" line.
inline std::vector<std::vector<std::string>> tracePages(const std::vector<std::string>& trace) {
  std::vector<std::vector<std::string>> pages;
  bool inPage = false;
  for (const std::string& line : trace) {
    if (line.starts_with("startpage")) {
      pages.emplace_back();
      inPage = true;
    }
    if (inPage) pages.back().push_back(line);
    if (line.starts_with("endpage")) inPage = false;
  }
  return pages;
}

/// What a report leaves after a device call it checks has failed: its message in one stop box
/// captioned "Tilivakka", and the device released right after the failed call, nothing drawn
/// in between.
inline void expectStoppedAtFailure(const ScriptedUi& ui, const platform::ScriptPrinting& printing,
                                   std::string_view message, const std::string& name) {
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{std::string(message)}) << name;
  if (!ui.script.messages().empty()) {
    EXPECT_EQ(ui.script.messages()[0].caption, "Tilivakka") << name;
    EXPECT_EQ(ui.script.messages()[0].icon, platform::MessageIcon::Stop) << name;
  }
  const std::vector<std::string>& trace = printing.trace();
  ASSERT_GE(trace.size(), 2u) << name;
  EXPECT_TRUE(trace[trace.size() - 2].ends_with(" failed"))
      << name << ": " << trace[trace.size() - 2];
  EXPECT_EQ(trace.back(), "released") << name;
  EXPECT_FALSE(printing.deviceOpen()) << name;
}

/// Opens the session's printer as a report does, its refusal shown over owner: true with the
/// printer open.
inline bool openPrinter(PrintSession& session, platform::Window& owner) {
  const Result<bool> opened = session.openPrinter();
  if (!opened) {
    platform::showRefusal(owner, opened.refusal());
    return false;
  }
  return opened.value();
}

/// The association and period every report test prints in its header.
inline void setReportBookInfo(Book& book) {
  book.info.associationName = ansi("Kylätoimikunta ry");
  book.info.periodStart = "1.1.1996";
  book.info.periodEnd = "31.12.1996";
}

}  // namespace tilivakka::testing
