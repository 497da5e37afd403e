/*
 * Reads a budget from semicolon-separated text and writes one out in a form the reader takes back.
 * Reading goes row by row: the first row fixes how many month columns count and checks them
 * against the period, and each later row must name an income or expense account before its amounts
 * are parsed and stored. The first fault ends the reading with a refusal and no budget. Writing
 * follows the chart's lines, not the budget's entries, so income and expense accounts without a
 * budget get a row as well.
 */
#include "budget/budget_csv.h"

#include <optional>
#include <vector>

#include "export/csv_writer.h"
#include "model/windows1252.h"

namespace tilivakka::budget {

namespace {

// The fields of one line, quotes as RFC 4180 has them.
std::vector<std::string> fieldsOf(std::string_view line) {
  // Starting with one field means that even an empty line yields fields[0]. A trailing semicolon
  // adds an empty field: "a;b;" gives three.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // The pair must be tried before the single quote, which closes the field: "5"" x" in the
      // file gives 5" x.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back().push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back().push_back(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// An amount as the exports write it, "-1234,56", blanks between the thousands allowed; none for
// anything else, and for an amount whose sign could not be turned.
std::optional<Money> amountOf(std::string_view text) {
  std::string digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') continue;
    // A spreadsheet's thousands: no-break space and the narrow one.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
      ++i;
      continue;
    }
    if (c == 0xE2 && i + 2 < text.size() && text.substr(i, 3) == "\xE2\x80\xAF") {
      i += 2;
      continue;
    }
    digits.push_back(static_cast<char>(c));
  }
  std::size_t at = 0;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) ++at;
  std::int64_t cents = 0;
  std::size_t whole = 0;
  for (; at < digits.size() && digits[at] >= '0' && digits[at] <= '9'; ++at, ++whole) {
    // Twelve whole digits and two decimals stay below 10 to the 14th, well inside int64, so the
    // range test further down sees the true amount.
    if (whole >= 12) return std::nullopt;
    cents = cents * 10 + (digits[at] - '0');
  }
  int decimals = 0;
  if (at < digits.size() && digits[at] == ',') {
    for (++at; at < digits.size() && digits[at] >= '0' && digits[at] <= '9'; ++at) {
      if (++decimals > 2) return std::nullopt;
      cents = cents * 10 + (digits[at] - '0');
    }
  }
  // A whole digit is required, so ",50" and a lone "-" are none, as is anything with text left
  // over after the number. "12," passes and means 12,00.
  if (whole == 0 || at != digits.size()) return std::nullopt;
  // Scales to cents by the decimals still lacking: "7,5" has reached 75 and becomes 750, "7"
  // becomes 700.
  for (; decimals < 2; ++decimals) cents *= 10;
  if (negative) cents = -cents;
  if (cents > kMoneyMax || cents < -kMoneyMax) return std::nullopt;
  return static_cast<Money>(cents);
}

std::optional<BudgetMonth> monthOf(std::string_view header) {
  const std::size_t slash = header.find('/');
  // One or two digits, the slash and exactly four digits: in "12/2026" the slash is at 2 and the
  // size is 7. "01/2026" is taken and equals "1/2026".
  if (slash == std::string_view::npos || slash == 0 || slash > 2 || header.size() != slash + 5) {
    return std::nullopt;
  }
  int month = 0;
  for (const char c : header.substr(0, slash)) {
    if (c < '0' || c > '9') return std::nullopt;
    month = month * 10 + (c - '0');
  }
  int year = 0;
  for (const char c : header.substr(slash + 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    year = year * 10 + (c - '0');
  }
  if (month < 1 || month > 12) return std::nullopt;
  return BudgetMonth{month, year};
}

bool namesColumn(const std::string& field, std::string_view name) {
  return lowerWindows1252(utf8ToWindows1252Lossy(trimmed(field))) ==
         lowerWindows1252(std::string(name));
}

}  // namespace

Result<Budget> readBudgetCsv(std::string_view bytes, const Book& book,
                             const std::string& fileName) {
  const std::string caption = utf8ToWindows1252Lossy(fileName);
  const auto refused = [&caption](std::size_t row, const std::string& why) {
    return Refusal{"Rivi " + std::to_string(row) + ": " + why, caption, MessageIcon::Stop};
  };
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  Budget budget;
  std::vector<std::size_t> rowOf;  // where each account of budget was given
  std::size_t monthColumns = 0;
  std::vector<BudgetMonth> months;
  bool header = true;
  std::size_t row = 0;
  while (!bytes.empty()) {
    ++row;
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string> fields = fieldsOf(line);
    if (header) {
      header = false;
      if (fields.size() < 2 || !namesColumn(fields[0], "Tili") ||
          !namesColumn(fields[1], "Talousarvio")) {
        return refused(row, std::string("sarakkeiden on alettava Tili;Talousarvio."));
      }
      for (std::size_t column = 2; column < fields.size(); ++column) {
        if (!monthOf(trimmed(fields[column]))) break;
        ++monthColumns;
      }
      // Without months the period is not asked for, so such a file can be read even when the
      // book's dates are unusable.
      if (monthColumns == 0) continue;
      const Result<PeriodDates> period = budgetPeriod(book.info);
      if (!period) return Refusal{period.refusal().text, caption, MessageIcon::Stop};
      months = periodMonths(period.value());
      for (std::size_t m = 0; m < monthColumns; ++m) {
        const BudgetMonth given = *monthOf(trimmed(fields[2 + m]));
        if (m >= months.size() || given != months[m]) {
          return refused(row, "sarake " + std::to_string(3 + m) + " on " + trimmed(fields[2 + m]) +
                                  std::string(", mutta tilikauden kuukaudet ovat "_w) +
                                  monthLabel(months.front()) + " - " + monthLabel(months.back()) +
                                  ".");
        }
      }
      // The loop above only proves that the columns given match the start of the period. Six
      // columns from January in a twelve-month period pass it and are refused here.
      if (monthColumns != months.size()) {
        return refused(row, std::string("kuukausisarakkeita on "_w) + std::to_string(monthColumns) +
                                ", tilikaudella kuukausia " + std::to_string(months.size()) + ".");
      }
      continue;
    }
    // A line of nothing but separators, such as ";;;", counts as empty too. It has still used up a
    // row number, which keeps later refusals in step with the file.
    if (trimmed(line).empty() || line.find_first_not_of("; \t") == std::string_view::npos) {
      continue;
    }
    const std::string number = trimmed(fields[0]);
    int value = 0;
    // Five characters at most keep value at 99999 or less, so it cannot overflow before the range
    // test. Leading zeros are taken: "00300" is account 300.
    bool digits = !number.empty() && number.size() <= 5;
    for (const char c : number) {
      if (c < '0' || c > '9') digits = false;
      if (digits) value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > 32767) {
      return refused(
          row, "tilin numero puuttuu tai on virheellinen: " + utf8ToWindows1252Lossy(number) + ".");
    }
    const auto accountNumber = static_cast<std::int16_t>(value);
    const Tili* account = findAccount(book, accountNumber);
    if (account == nullptr) {
      return refused(row, std::string("tiliä "_w) + number + " ei ole tilikartassa.");
    }
    if (account->hasType(AccountType::Sum)) {
      return refused(row, "tili " + number +
                              std::string(" on summatili; talousarvio annetaan tulo- ja "
                                          "menotileille."_w));
    }
    if (!account->hasType(AccountType::Income) && !account->hasType(AccountType::Expense)) {
      return refused(row, "tili " + number +
                              std::string(" on tasetili; talousarvio annetaan tulo- ja "
                                          "menotileille."_w));
    }
    if (const AccountBudget* given = findAccountBudget(budget, accountNumber)) {
      // The entry's place in budget.accounts is also its place in rowOf, which gives the row where
      // the account first came.
      const std::size_t at = static_cast<std::size_t>(given - budget.accounts.data());
      return refused(row, "tili " + number + std::string(" on jo rivillä "_w) +
                              std::to_string(rowOf[at]) + ".");
    }
    const auto amountAt = [&](std::size_t column,
                              std::string_view name) -> Result<std::optional<Money>> {
      // A row shorter than the heading is read as if its missing cells were blank. A blank yields
      // no amount, which stays distinct from a typed 0.
      const std::string text = column < fields.size() ? trimmed(fields[column]) : std::string();
      if (text.empty()) return std::optional<Money>();
      const std::optional<Money> amount = amountOf(text);
      if (!amount) {
        return refused(row, "sarakkeessa " + std::string(name) +
                                " ei ole rahasumma: " + utf8ToWindows1252Lossy(text) + ".");
      }
      return std::optional<Money>(amount);
    };
    const Result<std::optional<Money>> amount = amountAt(1, "Talousarvio");
    if (!amount) return amount.refusal();
    AccountBudget entry;
    entry.account = accountNumber;
    bool anyMonth = false;
    std::int64_t sum = 0;
    for (std::size_t m = 0; m < monthColumns; ++m) {
      const std::string label = monthLabel(months[m]);
      const Result<std::optional<Money>> month = amountAt(2 + m, label);
      if (!month) return month.refusal();
      // A typed 0 counts as a month given and a blank does not, though both are stored as 0. One
      // filled month is thus enough to make the budget a monthly one.
      anyMonth = anyMonth || month.value().has_value();
      entry.months.push_back(month.value().value_or(0));
      sum += entry.months.back();
      // The budget to a date adds up the months so far, so each of those sums must be money too.
      if (sum > kMoneyMax || sum < -kMoneyMax) {
        return refused(row, std::string("kuukausien summa ei mahdu rahamäärän rajoihin."_w));
      }
    }
    // With all month cells blank the zeros gathered above are dropped, so the account has a plain
    // amount even in a file with month columns. With months, a blank Talousarvio takes their sum:
    // 100,00 and 50,00 give 150,00.
    if (!anyMonth) {
      entry.months.clear();
      entry.amount = amount.value().value_or(0);
    } else if (amount.value() && *amount.value() != sum) {
      return refused(row, std::string("kuukausien summa "_w) + formatMoney(sum) +
                              " ei ole Talousarvio " + formatMoney(*amount.value()) + ".");
    } else {
      entry.amount = static_cast<Money>(sum);
    }
    accountBudget(budget, accountNumber) = entry;
    const std::size_t at =
        static_cast<std::size_t>(findAccountBudget(budget, accountNumber) - budget.accounts.data());
    // The row goes in at the index the new entry got: if row 3 lands ahead of the entry from row
    // 2, rowOf turns from {2} into {3, 2}. This relies on the duplicate refusal above, since each
    // pass here must have added one entry.
    rowOf.insert(rowOf.begin() + static_cast<std::ptrdiff_t>(at), row);
  }
  // Still set only when the loop never ran, that is, for a file with no bytes after the mark.
  if (header) return refused(1, std::string("sarakkeiden on alettava Tili;Talousarvio."));
  return budget;
}

std::string budgetCsv(const Book& book, const Budget& budget, const BudgetChart& chart,
                      const AccountFigures& actual, const std::vector<BudgetMonth>& months) {
  bool monthly = false;
  for (const AccountBudget& entry : budget.accounts) monthly = monthly || !entry.months.empty();
  CsvWriter csv;
  csv.text("Tili").text("Talousarvio");
  if (monthly) {
    for (const BudgetMonth& month : months) csv.text(monthLabel(month));
  }
  // "Toteutunut" is no month, so on reading back it ends the month columns and the figures from
  // here on are passed over.
  csv.text("Toteutunut").text("Erotus").text("%").text("Nimi");
  csv.endRow();
  for (const AssociationLine& line : chart.lines()) {
    if (line.kind != AssociationLineKind::Account) continue;
    const Tili* account = findAccount(book, line.number);
    if (account == nullptr ||
        (!account->hasType(AccountType::Income) && !account->hasType(AccountType::Expense))) {
      continue;
    }
    const AccountBudget* entry = findAccountBudget(budget, line.number);
    const std::int64_t amount = entry != nullptr ? entry->amount : 0;
    const std::int64_t realised = actual[static_cast<std::size_t>(line.number)];
    csv.number(line.number).amount(amount);
    if (monthly) {
      for (std::size_t m = 0; m < months.size(); ++m) {
        // An account without months gets blank cells, not zeros; readBudgetCsv then takes its
        // amount from Talousarvio instead of comparing it with a sum of 0.
        if (entry != nullptr && m < entry->months.size()) {
          csv.amount(entry->months[m]);
        } else {
          csv.empty();
        }
      }
    }
    csv.amount(realised).amount(realised - amount);
    if (const std::optional<std::int64_t> percent = realisationPercent(realised, amount)) {
      csv.number(*percent);
    } else {
      csv.empty();
    }
    csv.text(line.text);
    csv.endRow();
  }
  return std::move(csv).csv();
}

Budget withProposalsOf(Budget read, const Budget& kept) {
  for (const AccountBudget& entry : kept.accounts) {
    // Zero proposals are skipped so that they add no entries. An account with a proposal but no
    // row in the file gets an entry here, so its proposal is not lost.
    if (entry.proposal != 0) accountBudget(read, entry.account).proposal = entry.proposal;
  }
  return read;
}

}  // namespace tilivakka::budget
