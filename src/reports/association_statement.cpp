#include "reports/association_statement.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "model/money.h"
#include "model/windows1252.h"
#include "reports/page_runner.h"
#include "reports/page_sketch.h"
#include "reports/report_text.h"

namespace tilivakka {
namespace {

using Kind = AssociationStatementKind;
using LineKind = AssociationLineKind;

constexpr double kRowStep = 4.25;
// The figure columns end here: this period's, then the previous one's.
constexpr double kCurrentColumn = 165;
constexpr double kPreviousColumn = 195;
constexpr double kColumnWidth = 25;
// Where placeListPages starts each page's lines: the first baseline is one row below it.
constexpr float kListStart = 38;
// Deeper sections than this stand at this indent, so that names keep clear of the figures.
constexpr int kDeepestIndent = 6;

// Which statement an account belongs to, if any: an unset type and a sum account are in neither.
std::optional<Kind> statementOf(const Tili& account) {
  switch (static_cast<AccountType>(account.type)) {
    case AccountType::Income:
    case AccountType::Expense:
      return Kind::IncomeStatement;
    case AccountType::Asset:
    case AccountType::Capital:
    case AccountType::Result:
      return Kind::BalanceSheet;
    default:
      return std::nullopt;
  }
}

// The account's figure as its statement reads it; see associationStatement.
std::int64_t figureOf(const Tili& account) {
  const std::int64_t debitLessCredit = std::int64_t{account.balanceDebit} - account.balanceCredit;
  if (account.hasType(AccountType::Asset) || account.hasType(AccountType::Result)) {
    return debitLessCredit;
  }
  return -debitLessCredit;
}

// One account number of the statement, as both books have it.
struct MergedAccount {
  std::string name;
  bool expense = false;  // of the income statement's accounts, an expense (by the current book)
  std::optional<std::int64_t> current;
  std::optional<std::int64_t> previous;
};

// Where each account number of either book belongs, for deciding in a few steps which
// statement a range holds, whatever the size of the chart.
class StatementIndex {
 public:
  void add(std::int16_t number, Kind kind) { entries_.push_back({number, kind}); }

  // Sorts what was added; to be called once, before the questions.
  void seal() {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.number < b.number; });
    incomeBefore_.assign(entries_.size() + 1, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      incomeBefore_[i + 1] = incomeBefore_[i] + (entries_[i].kind == Kind::IncomeStatement);
    }
  }

  bool empty(std::int16_t start, std::int16_t end) const { return first(start) == after(end); }

  // The statement whose accounts alone fill start..end; none for a range with both statements'
  // accounts, or with none.
  std::optional<Kind> filledBy(std::int16_t start, std::int16_t end) const {
    const std::size_t from = first(start);
    const std::size_t to = after(end);
    if (from >= to) return std::nullopt;
    const std::size_t income = incomeBefore_[to] - incomeBefore_[from];
    if (income == to - from) return Kind::IncomeStatement;
    if (income == 0) return Kind::BalanceSheet;
    return std::nullopt;
  }

  // The statement of the nearest account below start, else of the nearest above end.
  std::optional<Kind> beside(std::int16_t start, std::int16_t end) const {
    if (const std::size_t below = first(start); below > 0) return entries_[below - 1].kind;
    if (const std::size_t above = after(end); above < entries_.size()) {
      return entries_[above].kind;
    }
    return std::nullopt;
  }

 private:
  struct Entry {
    std::int16_t number;
    Kind kind;
  };
  std::size_t first(std::int16_t number) const {
    return static_cast<std::size_t>(
        std::lower_bound(entries_.begin(), entries_.end(), number,
                         [](const Entry& e, std::int16_t n) { return e.number < n; }) -
        entries_.begin());
  }
  std::size_t after(std::int16_t number) const {
    return static_cast<std::size_t>(
        std::upper_bound(entries_.begin(), entries_.end(), number,
                         [](std::int16_t n, const Entry& e) { return n < e.number; }) -
        entries_.begin());
  }

  std::vector<Entry> entries_;
  std::vector<std::size_t> incomeBefore_;  // the income statement's entries before each one
};

// The statement's accounts of both books by number, and where every account of either belongs.
struct MergedAccounts {
  std::map<std::int16_t, MergedAccount> rows;
  StatementIndex statements;
};

// A number that a damaged chart holds twice adds up in one row, so that every total still
// holds all of its figures.
void addFigure(std::optional<std::int64_t>& figure, std::int64_t amount) {
  figure = figure.value_or(0) + amount;
}

// The current book first, so that its names stand where both books have the account. An
// account that changed statements between the periods stands in each with that period's figure.
void mergeBook(MergedAccounts& merged, const Book& book, Kind kind, bool current) {
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    const std::optional<Kind> statement = statementOf(account);
    if (!statement) continue;
    merged.statements.add(account.number, *statement);
    if (statement != kind) continue;
    auto [entry, added] = merged.rows.try_emplace(account.number);
    if (added) {
      entry->second.name = account.name.str();
      entry->second.expense = account.hasType(AccountType::Expense);
    }
    addFigure(current ? entry->second.current : entry->second.previous, figureOf(account));
  }
}

bool contains(const Tili& outer, const Tili& inner) {
  return outer.rangeStart <= inner.rangeStart && inner.rangeEnd <= outer.rangeEnd;
}

bool covers(const Tili& sum, std::int16_t number) {
  return sum.rangeStart <= number && number <= sum.rangeEnd;
}

// The statement a sum account is a section of, among the chart's sum accounts; see
// associationStatement.
std::optional<Kind> sectionOf(const std::vector<const Tili*>& sums, const StatementIndex& accounts,
                              const Tili& sum) {
  if (sum.rangeStart > sum.rangeEnd) return std::nullopt;
  if (!accounts.empty(sum.rangeStart, sum.rangeEnd)) {
    return accounts.filledBy(sum.rangeStart, sum.rangeEnd);
  }
  // An empty section belongs where it stands: in the smallest filled section around it, else
  // beside the accounts next to it.
  const Tili* around = nullptr;
  std::optional<Kind> aroundKind;
  for (const Tili* other : sums) {
    if (other == &sum || !contains(*other, sum)) continue;
    const std::optional<Kind> kind = accounts.filledBy(other->rangeStart, other->rangeEnd);
    if (kind && (around == nullptr || contains(*around, *other))) {
      around = other;
      aroundKind = kind;
    }
  }
  if (around != nullptr) return aroundKind;
  return accounts.beside(sum.rangeStart, sum.rangeEnd);
}

// A section's total is named after it, once: "Varsinainen toiminta yhteensä", but "Tulot
// yhteensä" as it is.
std::string totalLabel(std::string_view name) {
  constexpr std::string_view kTotal = "yhteensä"_w;
  if (name.ends_with(kTotal)) return std::string(name);
  return std::string(name) + " " + std::string(kTotal);
}

constexpr std::string_view kSurplusOrDeficit = "Tuotto-/Kulujäämä"_w;

// The closing entries (appropriations) stand between the period's result and its surplus, as
// the associations' format has them; the chart names their section.
bool isTransfersSection(const Tili& sum) {
  return lowerWindows1252(sum.name.view()).starts_with("tilinpäätössiirr"_w);
}

struct OpenSection {
  const Tili* sum;
  int depth;
  std::int64_t current = 0;
  std::int64_t previous = 0;
  bool income = false;
  bool expense = false;
  bool holdsActivity = false;  // a section inside it nets income against expenses
};

// A line as it is being built, with what the later steps need to know of it.
struct BuiltLine {
  AssociationLine line;
  bool activity = false;  // the total of an activity: its surplus or deficit
};

using Row = std::map<std::int16_t, MergedAccount>::const_iterator;

// The sections and accounts in number order, each section a Heading, its accounts and
// subsections and a Total; see associationStatement. An activity is a section that holds both
// income and expenses while none of its subsections does: its total is its surplus or deficit.
void appendSections(const std::vector<const Tili*>& sections, const std::vector<Row>& rows,
                    bool compares, std::vector<BuiltLine>& out) {
  std::vector<OpenSection> open;
  const auto figure = [compares](std::int64_t amount) {
    return compares ? std::optional<std::int64_t>(amount) : std::nullopt;
  };
  const auto close = [&] {
    const OpenSection section = open.back();
    open.pop_back();
    const bool activity = section.income && section.expense && !section.holdsActivity;
    out.push_back(
        {{LineKind::Total, section.depth, 0,
          activity ? std::string(kSurplusOrDeficit) : totalLabel(section.sum->name.view()),
          section.current, figure(section.previous)},
         activity});
    if (!open.empty() && (activity || section.holdsActivity)) open.back().holdsActivity = true;
  };
  const auto closeBefore = [&](std::int16_t number) {
    while (!open.empty() && open.back().sum->rangeEnd < number) close();
  };

  auto nextSection = sections.begin();
  auto nextRow = rows.begin();
  while (nextSection != sections.end() || nextRow != rows.end()) {
    const bool sectionFirst =
        nextSection != sections.end() &&
        (nextRow == rows.end() || (*nextSection)->rangeStart <= (*nextRow)->first);
    if (sectionFirst) {
      const Tili& sum = **nextSection++;
      closeBefore(sum.rangeStart);
      while (!open.empty() && !contains(*open.back().sum, sum)) close();
      const int depth = static_cast<int>(open.size());
      out.push_back(
          {{LineKind::Heading, depth, 0, sum.name.str(), std::nullopt, std::nullopt}, false});
      open.push_back({&sum, depth});
      continue;
    }
    const auto& [number, account] = **nextRow++;
    closeBefore(number);
    out.push_back({{LineKind::Account, static_cast<int>(open.size()), number, account.name,
                    account.current, account.previous},
                   false});
    for (OpenSection& section : open) {
      section.current += account.current.value_or(0);
      section.previous += account.previous.value_or(0);
      section.income = section.income || !account.expense;
      section.expense = section.expense || account.expense;
    }
  }
  while (!open.empty()) close();
}

bool isZero(const std::optional<std::int64_t>& figure) {
  return figure.value_or(0) == 0;
}

// Leaves out the accounts that are zero in both periods and the sections left with nothing.
std::vector<BuiltLine> withoutZeroLines(std::vector<BuiltLine> lines) {
  std::vector<BuiltLine> kept;
  kept.reserve(lines.size());
  struct Open {
    std::size_t heading;  // where its heading stands in kept
    bool filled;
  };
  std::vector<Open> open;
  for (BuiltLine& built : lines) {
    switch (built.line.kind) {
      case LineKind::Heading:
        open.push_back({kept.size(), false});
        kept.push_back(std::move(built));
        break;
      case LineKind::Account:
        if (isZero(built.line.current) && isZero(built.line.previous)) break;
        if (!open.empty()) open.back().filled = true;
        kept.push_back(std::move(built));
        break;
      case LineKind::Total: {
        const Open section = open.back();
        open.pop_back();
        if (!section.filled) {
          kept.resize(section.heading);
          break;
        }
        if (!open.empty()) open.back().filled = true;
        kept.push_back(std::move(built));
        break;
      }
      default:
        kept.push_back(std::move(built));
        break;
    }
  }
  return kept;
}

// After each activity from the second on, the surplus or deficit of everything above it.
std::vector<AssociationLine> withRunningTotals(std::vector<BuiltLine> lines, bool compares) {
  std::vector<AssociationLine> out;
  out.reserve(lines.size());
  std::int64_t current = 0;
  std::int64_t previous = 0;
  int activities = 0;
  for (BuiltLine& built : lines) {
    if (built.line.kind == LineKind::Account) {
      current += built.line.current.value_or(0);
      previous += built.line.previous.value_or(0);
    }
    const int depth = built.line.depth;
    out.push_back(std::move(built.line));
    if (built.activity && ++activities >= 2) {
      out.push_back({LineKind::RunningTotal, depth, 0, std::string(kSurplusOrDeficit), current,
                     compares ? std::optional<std::int64_t>(previous) : std::nullopt});
    }
  }
  return out;
}

}  // namespace

AssociationStatement associationStatement(const Book& book, const Book* previous,
                                          AssociationStatementKind kind,
                                          const AssociationStatementOptions& options) {
  AssociationStatement statement;
  statement.kind = kind;
  statement.title = kind == Kind::IncomeStatement ? "Tuloslaskelma (yhdistys)" : "Tase (yhdistys)";
  statement.current = {book.info.periodStart.str(), book.info.periodEnd.str()};
  if (previous != nullptr) {
    statement.previous =
        PeriodTexts{previous->info.periodStart.str(), previous->info.periodEnd.str()};
  }
  const bool compares = previous != nullptr;

  MergedAccounts merged;
  mergeBook(merged, book, kind, true);
  if (previous != nullptr) mergeBook(merged, *previous, kind, false);
  merged.statements.seal();
  std::vector<const Tili*> sums;
  for (int i = 1; i <= book.accountCount(); ++i) {
    if (book.accounts[i].hasType(AccountType::Sum)) sums.push_back(&book.accounts[i]);
  }
  std::vector<const Tili*> sections;
  for (const Tili* sum : sums) {
    if (sectionOf(sums, merged.statements, *sum) == kind) sections.push_back(sum);
  }
  // By where they start, the wider first, so that a section opens before those inside it; the
  // chart's order among equals.
  std::stable_sort(sections.begin(), sections.end(), [](const Tili* a, const Tili* b) {
    if (a->rangeStart != b->rangeStart) return a->rangeStart < b->rangeStart;
    return a->rangeEnd > b->rangeEnd;
  });

  // The closing entries' sections, and what lies inside them, come after the period's result.
  std::vector<const Tili*> transfers;
  if (kind == Kind::IncomeStatement) {
    for (const Tili* section : sections) {
      if (isTransfersSection(*section)) transfers.push_back(section);
    }
  }
  const auto inTransfers = [&transfers](const auto& holds) {
    return std::any_of(transfers.begin(), transfers.end(), holds);
  };
  std::vector<const Tili*> mainSections;
  std::vector<const Tili*> transferSections;
  for (const Tili* section : sections) {
    const bool inside = inTransfers([section](const Tili* t) { return contains(*t, *section); });
    (inside ? transferSections : mainSections).push_back(section);
  }
  std::vector<Row> mainRows;
  std::vector<Row> transferRows;
  std::int64_t result = 0;
  std::int64_t previousResult = 0;
  std::int64_t total = 0;
  std::int64_t previousTotal = 0;
  for (Row row = merged.rows.begin(); row != merged.rows.end(); ++row) {
    const bool inside = inTransfers([row](const Tili* t) { return covers(*t, row->first); });
    (inside ? transferRows : mainRows).push_back(row);
    const std::int64_t current = row->second.current.value_or(0);
    const std::int64_t before = row->second.previous.value_or(0);
    total += current;
    previousTotal += before;
    if (!inside) {
      result += current;
      previousResult += before;
    }
  }

  std::vector<BuiltLine> built;
  appendSections(mainSections, mainRows, compares, built);
  const auto figure = [compares](std::int64_t amount) {
    return compares ? std::optional<std::int64_t>(amount) : std::nullopt;
  };
  if (kind == Kind::IncomeStatement) {
    built.push_back(
        {{LineKind::Result, 0, 0, "Tilikauden tulos", result, figure(previousResult)}, false});
    if (!transferSections.empty() || !transferRows.empty()) {
      std::vector<BuiltLine> closing;
      appendSections(transferSections, transferRows, compares, closing);
      for (BuiltLine& line : closing) line.activity = false;
      built.insert(built.end(), closing.begin(), closing.end());
    }
    const bool surplus = total >= 0;
    const std::int64_t way = surplus ? 1 : -1;
    built.push_back({{LineKind::Sign, 0, 0,
                      std::string(surplus ? "Tilikauden ylijäämä"_w : "Tilikauden alijäämä"_w),
                      way * total, figure(way * previousTotal)},
                     false});
  }
  if (options.zeroLines == ZeroLines::LeaveOut) built = withoutZeroLines(std::move(built));
  statement.lines = withRunningTotals(std::move(built), compares);
  return statement;
}

namespace {

double indentOf(int depth) {
  return 20 + 4 * std::min(depth, kDeepestIndent);
}

template <typename Surface>
void printFigures(Surface& session, const AssociationLine& line, float y) {
  if (line.current) session.textRight(kCurrentColumn, y, formatMoney(*line.current));
  if (line.previous) session.textRight(kPreviousColumn, y, formatMoney(*line.previous));
}

// A line's text, cut where it would reach its first figure on a surface that measures texts.
template <typename Surface>
void printLineText(Surface& session, const AssociationLine& line, double x, float y) {
  constexpr bool measures = requires {
    session.textLeftBefore(x, y, line.text, x, line.text);
  };
  if constexpr (measures) {
    if (line.current) {
      session.textLeftBefore(x, y, line.text, kCurrentColumn, formatMoney(*line.current));
      return;
    }
    if (line.previous) {
      session.textLeftBefore(x, y, line.text, kPreviousColumn, formatMoney(*line.previous));
      return;
    }
  }
  session.textLeft(x, y, line.text);
}

template <typename Surface>
void printRules(Surface& session, bool compares, float y) {
  session.drawRule(kCurrentColumn - kColumnWidth, kCurrentColumn, y);
  if (compares) session.drawRule(kPreviousColumn - kColumnWidth, kPreviousColumn, y);
}

// Over each figure column of the income statement its period on two lines, the start with its
// dash above the end, since the whole text is wider than the column; over the balance sheet's
// its balance date, the period's end.
template <typename Surface>
void printColumnHeadings(Surface& session, const AssociationStatement& statement) {
  const bool balanceDates = statement.kind == Kind::BalanceSheet;
  const auto period = [&session, balanceDates](double x, const PeriodTexts& texts) {
    if (!balanceDates) session.textRight(x, 29, texts.start + " -");
    session.textRight(x, 33.25, texts.end);
  };
  period(kCurrentColumn, statement.current);
  if (statement.previous) period(kPreviousColumn, *statement.previous);
}

// Places one line below the baseline y and gives its own baseline.
template <typename Surface>
float placeLine(Surface& session, const AssociationStatement& statement,
                const AssociationLine& line, float y, bool firstOnPage) {
  const bool compares = statement.previous.has_value();
  // An activity's own surplus stands under its income and expenses, the running one beside the
  // activities, as the associations' format sets them apart.
  const bool activityTotal = line.kind == LineKind::Total && line.text == kSurplusOrDeficit;
  const double x = indentOf(activityTotal ? line.depth + 1 : line.depth);
  switch (line.kind) {
    case LineKind::Heading:
      // A blank line before each main section, but not at the top of a page.
      if (line.depth == 0 && !firstOnPage) y += 4.25f;
      y += 4.25f;
      session.textLeft(x, y, line.text);
      break;
    case LineKind::Account:
      y += 4.25f;
      session.textLeft(x, y, accountNumberText(line.number));
      printLineText(session, line, x + 12, y);
      printFigures(session, line, y);
      break;
    case LineKind::Total:
    case LineKind::RunningTotal:
      y += 1;
      printRules(session, compares, y);
      y += 4.25f;
      printLineText(session, line, x, y);
      printFigures(session, line, y);
      break;
    case LineKind::Result:
      y += 5;
      printRules(session, compares, y);
      y += 4.25f;
      printLineText(session, line, x, y);
      printFigures(session, line, y);
      break;
    case LineKind::Sign:
      y += 4.25f;
      printLineText(session, line, x, y);
      printFigures(session, line, y);
      y += 2;
      printRules(session, compares, y);
      y += 1;
      printRules(session, compares, y);
      break;
  }
  return y;
}

}  // namespace

Result<void> printAssociationStatement(const Book& book, const Book* previous,
                                       AssociationStatementKind kind, platform::Printing& printing,
                                       platform::Window& owner,
                                       const AssociationStatementOptions& options) {
  const AssociationStatement statement = associationStatement(book, previous, kind, options);
  const bool income = kind == Kind::IncomeStatement;
  const std::string_view document =
      income ? "Tilivakka: tuloslaskelma (yhdistys)" : "Tilivakka: tase (yhdistys)";
  const std::string_view failure =
      income ? "Tuloslaskelman tulostus epäonnistui."_w : "Taseen tulostus epäonnistui."_w;
  return runPrintJob(printing, owner, document, failure, [&](PrintSession& session) {
    // The limit keeps the longest steps, the result's, above the page's foot.
    const double limit = session.pageHeightMm() - 20 - 2 * kRowStep;
    if (statement.lines.empty()) {
      // A balance sheet of unused accounts still prints its page, to be seen empty.
      if (!session.startPage()) return false;
      session.useHeadingFont();
      session.printPageHeader(book.info, pageTitle(statement.title, 1));
      printColumnHeadings(session, statement);
      return session.endPage();
    }
    return placeListPages(
        session, book.info, statement.title,
        [&statement](PrintSession& s) { printColumnHeadings(s, statement); },
        static_cast<int>(statement.lines.size()), limit,
        [&](PrintSession& s, int item, float y) {
          const bool firstOnPage = y <= kListStart;
          return placeLine(s, statement, statement.lines[static_cast<std::size_t>(item)], y,
                           firstOnPage);
        });
  });
}

void sketchAssociationStatement(PageSketch& sketch, const AssociationStatement& statement,
                                double pageHeightMm) {
  const double limit = pageHeightMm - 20 - 2 * kRowStep;
  const auto startPage = [&] {
    sketch.startPage();
    sketch.useHeadingFont();
    sketch.textLeft(20, 29, statement.title);
    printColumnHeadings(sketch, statement);
    sketch.useBodyFont();
  };
  startPage();
  float y = kListStart;
  for (const AssociationLine& line : statement.lines) {
    if (y >= limit) {
      startPage();
      y = kListStart;
    }
    y = placeLine(sketch, statement, line, y, y <= kListStart);
  }
}

}  // namespace tilivakka
