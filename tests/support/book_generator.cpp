/*
 * Generates random but repeatable books and writes a book out as a ledger journal. generateBook
 * checks the settings, then one Random passes through the chart, the opening balances and the
 * receipts in that order, so the same seed gives the same book. The Chart made in the first step
 * tells the later two which slots they may use. Openings and receipts each balance and stay within
 * fixed budgets. ledgerJournal is independent of the generator and also copes with undated
 * receipts, unknown account numbers and repeated numbers.
 */
#include "support/book_generator.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

#include "model/windows1252.h"

namespace tilivakka::testing {

namespace {

// Raw engine output only: the standard fixes mt19937's sequence but not what its distributions
// or std::shuffle make of it, and the books must not change with the standard library.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  /// A number in 0..n-1 (n > 0), unbiased: outputs below 2^32 mod n are drawn again.
  std::uint32_t below(std::uint32_t n) {
    // Unsigned wrap-around makes this 2^32 mod n. For n = 100 it is 96: raw values 0 to 95 are
    // drawn again, and the 4294967200 left divide evenly among the 100 results.
    const std::uint32_t threshold = (0u - n) % n;
    for (;;) {
      const auto raw = static_cast<std::uint32_t>(engine_());
      if (raw >= threshold) return raw % n;
    }
  }
  /// A number in low..high, both included.
  std::int64_t between(std::int64_t low, std::int64_t high) {
    // high must not be below low: high = low - 1 would ask below() for 0 and divide by zero. The
    // number of values must also fit in 32 bits.
    return low + below(static_cast<std::uint32_t>(high - low + 1));
  }
  bool percent(int chance) { return below(100) < static_cast<std::uint32_t>(chance); }

  template <typename T>
  void shuffle(std::vector<T>& items) {
    // Fisher-Yates from the end: each step settles the last open place with one of the n items
    // still open, possibly the one already there.
    for (std::size_t n = items.size(); n > 1; --n) {
      std::swap(items[n - 1], items[below(static_cast<std::uint32_t>(n))]);
    }
  }

 private:
  std::mt19937 engine_;
};

constexpr std::string_view kAssetNames[] = {
    "Kassa"_w,          "Pankkitili"_w,         "Säästötili"_w,         "Käteisvarat"_w,
    "Myyntisaamiset"_w, "Jäsenmaksusaamiset"_w, "Siirtosaamiset"_w,     "Arvopaperit"_w,
    "Kalusto"_w,        "Ennakkomaksut"_w,      "Ålandsbankenin tili"_w};
constexpr std::string_view kCapitalNames[] = {
    "Oma pääoma"_w,  "Edellisten kausien ylijäämä"_w,  "Rahastot"_w,  "Ostovelat"_w,
    "Siirtovelat"_w, "Ennakkoon saadut jäsenmaksut"_w, "Muut velat"_w};
constexpr std::string_view kIncomeNames[] = {
    "Jäsenmaksut"_w,  "Pääsymaksut"_w, "Myyntituotot"_w,   "Avustukset"_w,     "Kurssimaksut"_w,
    "Lahjoitukset"_w, "Korkotuotot"_w, "Ilmoitustuotot"_w, "Arpajaistuotot"_w, "Vuokratuotot"_w};
constexpr std::string_view kExpenseNames[] = {
    "Kahvitarvikkeet"_w, "Tilavuokrat"_w, "Postikulut"_w,        "Puhelinkulut"_w, "Matkakulut"_w,
    "Pankkikulut"_w,     "Painatus"_w,    "Öljy ja lämmitys"_w,  "Sähkö"_w,        "Vakuutukset"_w,
    "Kokouskulut"_w,     "Äänentoisto"_w, "Toimistotarvikkeet"_w};
constexpr std::string_view kSumNames[] = {"Vastaavaa yhteensä"_w, "Vastattavaa yhteensä"_w,
                                          "Tuotot yhteensä"_w,    "Kulut yhteensä"_w,
                                          "Ryhmä yhteensä"_w,     "Välisumma"_w};
// Plain ASCII, whose bytes are the same in UTF-8 and Windows-1252, so it needs no _w.
constexpr std::string_view kResultName = "Tilikauden tulos";

constexpr std::string_view kReceiptTexts[] = {
    "Jäsenmaksu"_w,          "Kahvitarvikkeet"_w, "Öljylasku"_w,    "Tilavuokra"_w,
    "Pankin palvelumaksu"_w, "Arpajaistuotto"_w,  "Postimerkit"_w,  "Kurssimaksu"_w,
    "Lahjoitus"_w,           "Sähkölasku"_w,      "Matkakorvaus"_w, "Äänentoistolaitteet"_w,
    "Siirto säästötilille"_w};
constexpr std::string_view kPlaces[] = {"Äänekoski"_w, "Ähtäri"_w,    "Öja"_w,
                                        "Åland"_w,     "Jyväskylä"_w, "Hämeenlinna"_w,
                                        "Pyhäjärvi"_w, "Mäntsälä"_w,  "Pääkaupunkiseutu"_w,
                                        "Ylöjärvi"_w,  "Sjundeå"_w,   "Pålsböle"_w};
constexpr std::string_view kMonths[] = {"tammikuu"_w, "helmikuu"_w, "maaliskuu"_w, "huhtikuu"_w,
                                        "toukokuu"_w, "kesäkuu"_w,  "heinäkuu"_w,  "elokuu"_w,
                                        "syyskuu"_w,  "lokakuu"_w,  "marraskuu"_w, "joulukuu"_w};
constexpr std::string_view kFiller = " Öljymäen Åbo-kerho"_w;

// Openings and receipts share this budget so that no total over any range of the chart, and so
// no balance, can leave the range of Money.
constexpr std::int64_t kTotalBudget = 2'000'000'000;
// Leaves 1 800 000 000 for the receipts. Up to 1800 receipts can thus reach kLargestReceipt each;
// with 32767 the limit falls to 54933.
constexpr std::int64_t kOpeningBudget = 200'000'000;
constexpr std::int64_t kLargestOpening = 2'000'000;
constexpr std::int64_t kLargestReceipt = 1'000'000;

template <std::size_t N>
std::string_view pick(Random& random, const std::string_view (&words)[N]) {
  return words[random.below(N)];
}

// Cuts to the field's length without leaving a trailing blank, which a reader may not keep.
std::string fitted(std::string text, std::size_t length) {
  // Cutting comes first, because the cut itself can expose a blank at the end.
  if (text.size() > length) text.resize(length);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Now and then a text fills its field to the last byte, the edge the file format must keep.
std::string withFillerSometimes(Random& random, std::string text, std::size_t length) {
  if (random.percent(5)) {
    while (text.size() < length) text += kFiller;
    // The filler may overshoot, so the text is cut to exactly the field's length. A blank that
    // lands on the last byte becomes a full stop; fitted() would otherwise strip it and the field
    // would no longer be full.
    text.resize(length);
    if (text.back() == ' ') text.back() = '.';
  }
  return fitted(std::move(text), length);
}

template <std::size_t N>
std::string numberedName(Random& random, const std::string_view (&words)[N], int index) {
  // Names repeat with a number once the list is used up: with the 11 asset names, index 0 gives
  // "Kassa" and index 11 gives "Kassa 2". The number may still be cut off when the name is fitted
  // to its field.
  std::string name(words[static_cast<std::size_t>(index) % N]);
  if (static_cast<std::size_t>(index) >= N) name += " " + std::to_string(index / N + 1);
  return withFillerSometimes(random, std::move(name), kAccountNameLength);
}

// settings.accounts distinct numbers in ascending order.
std::vector<std::int16_t> accountNumbers(Random& random, const BookGeneratorSettings& settings) {
  std::vector<std::int16_t> numbers;
  numbers.reserve(static_cast<std::size_t>(settings.accounts));
  if (settings.numbering == AccountNumbering::Consecutive) {
    for (int n = 1; n <= settings.accounts; ++n) numbers.push_back(static_cast<std::int16_t>(n));
    return numbers;
  }
  // Selection sampling: each candidate is taken with the chance needed / left.
  int needed = settings.accounts;
  for (int candidate = 1000; candidate <= 9999 && needed > 0; ++candidate) {
    const int left = 9999 - candidate + 1;
    // When as many candidates are left as are needed, the chance is 1, so the loop cannot end
    // short. At 9999, for example, left is 1 and below(1) is 0, which takes the candidate if one
    // is still needed.
    if (random.below(static_cast<std::uint32_t>(left)) < static_cast<std::uint32_t>(needed)) {
      numbers.push_back(static_cast<std::int16_t>(candidate));
      --needed;
    }
  }
  return numbers;
}

void validate(const BookGeneratorSettings& settings) {
  // Typical numbers come from 1000 to 9999, which gives 9000 different ones.
  const int largest = settings.numbering == AccountNumbering::Typical ? 9000 : kMaxRecords;
  // Besides the sums, the chart needs the result account and one account of each ordinary type,
  // five in all. With fewer, the expense list would be empty and pickAccount would ask for a
  // number below 0.
  if (settings.sumAccounts < 0 || settings.accounts < settings.sumAccounts + 5 ||
      settings.accounts > largest) {
    throw std::invalid_argument("generateBook: accounts must be sumAccounts + 5 up to " +
                                std::to_string(largest));
  }
  if (settings.receipts < 0 || settings.receipts > kMaxRecords) {
    throw std::invalid_argument("generateBook: receipts must be 0 to 32767");
  }
}

// Slots are 1-based places in book.accounts, in ascending order. Sum and result accounts are in
// none of the lists, so neither openings nor postings are generated for them.
struct Chart {
  std::vector<int> assets, capital, income, expense, ordinary;  // slots by type
};

// The chart in number order: runs of ordinary accounts, each run but the last closed by a sum
// account. The ordinary accounts come type by type (assets, capital with the result account,
// income, expense), as an association's chart usually does, so a run may cross types.
Chart makeChart(Random& random, const BookGeneratorSettings& settings, Book& book) {
  const int sums = settings.sumAccounts;
  // The 1 is the result account. With 40 accounts of which 5 are sums, 34 are ordinary: 6 assets,
  // 5 capital, 8 income and the remaining 15 expense. Expense takes the remainder so that rounding
  // never changes the total.
  const int ordinary = settings.accounts - sums - 1;
  const int assets = std::max(1, ordinary / 5);
  const int capital = std::max(1, ordinary * 15 / 100);
  const int income = std::max(1, ordinary / 4);
  const int expense = ordinary - assets - capital - income;

  std::vector<AccountType> plain;
  plain.insert(plain.end(), static_cast<std::size_t>(assets), AccountType::Asset);
  plain.insert(plain.end(), static_cast<std::size_t>(capital), AccountType::Capital);
  plain.push_back(AccountType::Result);
  plain.insert(plain.end(), static_cast<std::size_t>(income), AccountType::Income);
  plain.insert(plain.end(), static_cast<std::size_t>(expense), AccountType::Expense);

  // Where each sum account closes its run: after that many plain accounts. Runs may be empty.
  std::vector<std::size_t> cuts;
  for (int s = 0; s < sums; ++s) {
    // The + 1 allows a cut after the last plain account, which puts a sum account at the very end
    // of the chart.
    cuts.push_back(random.below(static_cast<std::uint32_t>(plain.size() + 1)));
  }
  std::sort(cuts.begin(), cuts.end());

  std::vector<AccountType> types;              // the whole chart in order
  std::vector<std::size_t> runStart, sumSlot;  // 0-based chart positions
  std::size_t next = 0;
  // With five plain accounts and cuts 2, 2 and 5 the chart becomes p p S S p p p S. runStart is
  // then 0, 3, 4 and sumSlot is 2, 3, 7; the second run is empty, since its start is its own sum
  // account.
  for (const std::size_t cut : cuts) {
    runStart.push_back(types.size());
    for (; next < cut; ++next) types.push_back(plain[next]);
    sumSlot.push_back(types.size());
    types.push_back(AccountType::Sum);
  }
  for (; next < plain.size(); ++next) types.push_back(plain[next]);

  // The numbers ascend with the chart positions, so a range of numbers always covers a contiguous
  // stretch of the chart.
  const std::vector<std::int16_t> numbers = accountNumbers(random, settings);
  const std::int16_t lowest = settings.numbering == AccountNumbering::Typical ? 1000 : 1;
  const std::int16_t highest = settings.numbering == AccountNumbering::Typical
                                   ? 9999
                                   : static_cast<std::int16_t>(kMaxRecords);

  Chart chart;
  // Indexed by the type's numeric value, which must stay below 7.
  int seen[7] = {};
  for (std::size_t i = 0; i < types.size(); ++i) {
    Tili& account = book.accounts.append();
    account.number = numbers[i];
    account.type = static_cast<std::int16_t>(types[i]);
    const int slot = static_cast<int>(i) + 1;
    const int index = seen[static_cast<int>(types[i])]++;
    switch (types[i]) {
      case AccountType::Asset:
        account.name = numberedName(random, kAssetNames, index);
        chart.assets.push_back(slot);
        break;
      case AccountType::Capital:
        account.name = numberedName(random, kCapitalNames, index);
        chart.capital.push_back(slot);
        break;
      case AccountType::Income:
        account.name = numberedName(random, kIncomeNames, index);
        chart.income.push_back(slot);
        break;
      case AccountType::Expense:
        account.name = numberedName(random, kExpenseNames, index);
        chart.expense.push_back(slot);
        break;
      case AccountType::Result:
        account.name = kResultName;
        break;
      default:
        account.name = numberedName(random, kSumNames, index);
        break;
    }
    if (types[i] != AccountType::Sum && types[i] != AccountType::Result) {
      chart.ordinary.push_back(slot);
    }
  }

  // The ranges need a second pass, because they are read back from the account numbers given in
  // the loop above. Positions are 0-based and slots 1-based, hence the + 1 here and in numberAt.
  for (std::size_t s = 0; s < sumSlot.size(); ++s) {
    Tili& sum = book.accounts[sumSlot[s] + 1];
    const bool emptyRun = runStart[s] == sumSlot[s];
    const auto numberAt = [&](std::size_t position) { return book.accounts[position + 1].number; };
    // Mostly the run itself; sometimes from the gap below it, or from an earlier run's start so
    // that the range holds other sum accounts, which must add nothing.
    const int startChoice = static_cast<int>(random.below(100));
    if (startChoice < 20) {
      // s + 1 includes this sum's own run, so the choice may also be the ordinary one.
      sum.rangeStart = numberAt(runStart[random.below(static_cast<std::uint32_t>(s + 1))]);
    } else if (startChoice < 35) {
      // The account before a run is the previous sum account. If that is 1200 and the run begins
      // at 1210, the range starts at 1201, a number that no account has. A run at the very
      // beginning of the chart starts from the lowest possible number instead.
      sum.rangeStart =
          runStart[s] == 0 ? lowest : static_cast<std::int16_t>(numberAt(runStart[s] - 1) + 1);
    } else {
      sum.rangeStart = numberAt(runStart[s]);
    }
    if (!emptyRun && random.percent(70)) {
      // The last account of the run; an empty run has none, so it is excluded from this choice.
      sum.rangeEnd = numberAt(sumSlot[s] - 1);
    } else if (s + 1 == sumSlot.size() && random.percent(30)) {
      sum.rangeEnd = highest;  // past the last account: the walk must stop at the table's end
    } else {
      // The range then takes in the sum account itself, which adds nothing to its own total.
      sum.rangeEnd = sum.number;
    }
  }
  return chart;
}

void addOpeningBalances(Random& random, const Chart& chart, Book& book) {
  // Up to 100 asset accounts may open with kLargestOpening each; beyond that the budget is divided
  // among them, so the total stays within kOpeningBudget. The chart has at least one asset
  // account, so the division is sound.
  const std::int64_t largest = std::max<std::int64_t>(
      1,
      std::min(kLargestOpening, kOpeningBudget / static_cast<std::int64_t>(chart.assets.size())));
  std::int64_t total = 0;
  for (const int slot : chart.assets) {
    if (random.percent(25)) continue;
    const auto amount = static_cast<Money>(random.between(1, largest));
    book.accounts[static_cast<std::size_t>(slot)].openingDebit = amount;
    total += amount;
  }
  // The capital accounts take the same total on the credit side; the first takes what is left.
  std::int64_t left = total;
  // The index is lowered after the comparison: three accounts are visited as 2 and 1, and 0 is
  // left for the line after the loop.
  for (std::size_t i = chart.capital.size(); i-- > 1;) {
    if (left == 0 || random.percent(30)) continue;
    const std::int64_t amount = random.between(0, std::min(left, largest));
    book.accounts[static_cast<std::size_t>(chart.capital[i])].openingCredit =
        static_cast<Money>(amount);
    left -= amount;
  }
  // Taking the exact remainder makes opening credits equal opening debits, even when all the
  // others were skipped. This amount may therefore exceed largest, but not the total.
  book.accounts[static_cast<std::size_t>(chart.capital.front())].openingCredit =
      static_cast<Money>(left);
}

int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// n positive parts that add up to total (total >= n).
std::vector<Money> split(Random& random, Money total, int n) {
  std::vector<Money> parts;
  Money left = total;
  for (int i = 1; i < n; ++i) {
    // The upper limit keeps one unit back for each later part. Splitting 5 into 3 allows 1 to 3
    // first; after a 3, the next part can only be 1, and 1 is left for the last.
    const auto part = static_cast<Money>(random.between(1, left - (n - i)));
    parts.push_back(part);
    left -= part;
  }
  parts.push_back(left);
  return parts;
}

// Hot accounts first: most receipts of an association go through its cash and bank accounts.
int pickAccount(Random& random, const std::vector<int>& slots) {
  // slots must not be empty. Half the draws go to the first three slots and the other half to any
  // slot, so with ten slots the first three get about 65 % of the postings.
  const std::size_t hot = std::min<std::size_t>(3, slots.size());
  if (random.percent(50)) return slots[random.below(static_cast<std::uint32_t>(hot))];
  return slots[random.below(static_cast<std::uint32_t>(slots.size()))];
}

void addReceipts(Random& random, const BookGeneratorSettings& settings, const Chart& chart,
                 Book& book) {
  const int count = settings.receipts;
  // The max avoids dividing by zero when no receipts are wanted. Multiplied by the count, the
  // result stays within what the openings leave of the budget.
  const std::int64_t largest =
      std::min(kLargestReceipt, (kTotalBudget - kOpeningBudget) / std::max<std::int64_t>(1, count));

  // All the dates are drawn and sorted before any receipt is made, so receipt numbers and dates
  // rise together.
  std::vector<PackedDate> dates;
  for (int i = 0; i < count; ++i) {
    const int month = static_cast<int>(random.between(1, 12));
    const int day = static_cast<int>(random.between(1, daysInMonth(month, settings.year)));
    dates.push_back(packDate(day, month, settings.year));
  }
  std::sort(dates.begin(), dates.end());  // as the renumbering leaves a book

  struct Line {
    std::int16_t account;
    Money debit, credit;
  };
  for (int i = 1; i <= count; ++i) {
    Kirjaus& receipt = book.receipts.append(static_cast<std::int16_t>(i));
    receipt.date = dates[static_cast<std::size_t>(i - 1)];

    const int shape = static_cast<int>(random.below(100));
    // 60 % of the receipts have two lines, 25 % three and 15 % four. With more than two lines,
    // debits is 1 to lines - 1, so both sides get at least one.
    const int lines = shape < 60 ? 2 : shape < 85 ? 3 : 4;
    const int debits = lines == 2 ? 1 : static_cast<int>(random.between(1, lines - 1));
    const int sizeClass = static_cast<int>(random.below(100));
    // Three sizes in hundredths: 10 % stay below 1,00, 60 % reach up to a tenth of the limit and
    // 30 % up to the whole limit.
    const std::int64_t upper = sizeClass < 10   ? 99
                               : sizeClass < 70 ? std::max<std::int64_t>(100, largest / 10)
                                                : largest;
    // The lower bound is the number of lines, which is more than either side has, so split() can
    // give each part at least 1.
    auto total = static_cast<Money>(random.between(lines, std::max<std::int64_t>(lines, upper)));
    // Half the larger totals lose their hundredths: 1250 becomes 1200. Totals below 100 are left
    // alone, as 75 would become 0 and could not be split.
    if (total >= 100 && random.percent(50)) total -= total % 100;

    const int pattern = static_cast<int>(random.below(100));
    // 45 % are income received into an asset account, 45 % an expense paid from one, and the rest
    // use any ordinary accounts. The sides are drawn independently, so one account may occur on
    // both.
    const std::vector<int>& debitSide = pattern < 45   ? chart.assets
                                        : pattern < 90 ? chart.expense
                                                       : chart.ordinary;
    const std::vector<int>& creditSide = pattern < 45   ? chart.income
                                         : pattern < 90 ? chart.assets
                                                        : chart.ordinary;

    std::vector<Line> posted;
    // Both sides split the same total, which is what keeps each receipt in balance.
    for (const Money amount : split(random, total, debits)) {
      posted.push_back(
          {book.accounts[static_cast<std::size_t>(pickAccount(random, debitSide))].number, amount,
           0});
    }
    for (const Money amount : split(random, total, lines - debits)) {
      posted.push_back(
          {book.accounts[static_cast<std::size_t>(pickAccount(random, creditSide))].number, 0,
           amount});
    }
    // Mixes debit and credit lines, so that a reader of the book cannot rely on debits coming
    // first.
    random.shuffle(posted);
    for (std::size_t k = 0; k < posted.size(); ++k) {
      receipt.account[k] = posted[k].account;
      receipt.debit[k] = posted[k].debit;
      receipt.credit[k] = posted[k].credit;
    }

    std::string text(pick(random, kReceiptTexts));
    text += ' ';
    text += pick(random, kPlaces);
    if (random.percent(50)) {
      text += ' ';
      text += kMonths[dateMonth(receipt.date) - 1];
    }
    receipt.text = withFillerSometimes(random, std::move(text), kReceiptTextLength);
  }
}

std::string decimalCents(std::int64_t cents) {
  // Negating as unsigned also works for the most negative value, whose positive counterpart does
  // not fit in 64 signed bits.
  const std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  // The sign is written separately, since the whole part alone would lose it: -5 gives "-0.05" and
  // -305 gives "-3.05".
  std::string text = cents < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += '.';
  text += static_cast<char>('0' + magnitude % 100 / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

std::string ledgerDate(PackedDate date) {
  const int month = dateMonth(date);
  const int day = dateDay(date);
  if (month < 1 || month > 12 || day < 1) return "1980/01/01";  // undated: any valid date does
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", dateYear(date), month, day);
  return text;
}

}  // namespace

Book generateBook(const BookGeneratorSettings& settings) {
  // Has to come before the steps below, which rely on its limits for non-empty lists and for
  // numbers that fit in 16 bits.
  validate(settings);
  Random random(settings.seed);
  Book book;
  book.info.associationName = "Äänekosken Öljymäen kerho ry."_w;
  book.info.periodStart = "1.1." + std::to_string(settings.year);
  book.info.periodEnd = "31.12." + std::to_string(settings.year);
  book.accounts.reserve(static_cast<std::size_t>(settings.accounts));
  book.receipts.reserve(static_cast<std::size_t>(settings.receipts));

  // The order of these calls, and of the draws inside them, is part of the result: one draw more
  // or less shifts the later ones and changes the book for a given seed.
  const Chart chart = makeChart(random, settings, book);
  addOpeningBalances(random, chart, book);
  addReceipts(random, settings, chart, book);
  return book;
}

std::string_view ledgerGroupName(AccountType type) {
  switch (type) {
    case AccountType::Income:
      return "Tulot";
    case AccountType::Expense:
      return "Menot";
    case AccountType::Asset:
      return "Vastaavaa";
    case AccountType::Capital:
      return "Vastattavaa";
    case AccountType::Result:
      return "Tulos";
    case AccountType::Sum:
      return "Summat";
    case AccountType::Unset:
      // Values outside the enumeration match no case either and also end as "Muut"; the type comes
      // from a plain stored number.
      break;
  }
  return "Muut";
}

// The number distinguishes accounts within a group: an asset account 1000 becomes
// "Vastaavaa:1000". The account's own name appears only as a note in the journal.
std::string ledgerAccountName(const Tili& account) {
  return std::string(ledgerGroupName(static_cast<AccountType>(account.type))) + ":" +
         std::to_string(account.number);
}

std::string ledgerJournal(const Book& book) {
  std::string out;
  out.reserve(120 * static_cast<std::size_t>(book.receiptCount() + book.accountCount()) + 256);
  out += "; " + windows1252ToUtf8(book.info.associationName.view()) + "\n\n";

  // The ledger name of the first account with each number, as the calculation finds accounts.
  std::vector<std::string> names(65536);
  // Maps every 16-bit number to its own place in names, negative ones included: -1 becomes 65535.
  const auto key = [](std::int16_t number) { return static_cast<std::uint16_t>(number); };
  // Runs backwards so that, when a number occurs twice, the earlier account overwrites the later
  // one.
  for (int i = book.accountCount(); i >= 1; --i) {
    names[key(book.accounts[i].number)] = ledgerAccountName(book.accounts[i]);
  }
  const auto lineAccount = [&](std::int16_t number) {
    const std::string& name = names[key(number)];
    // A posting to a number that no account has is kept under a name of its own, such as
    // "Tuntematon:5000", rather than dropped.
    return name.empty() ? "Tuntematon:" + std::to_string(number) : name;
  };

  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    if (account.hasType(AccountType::Sum)) continue;
    out += "account " + ledgerAccountName(account) + "\n";
    if (!account.name.empty()) out += "    note " + windows1252ToUtf8(account.name.view()) + "\n";
  }

  PackedDate first = 0;
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const PackedDate date = book.receipts[r].date;
    // Zero marks an undated receipt and must not win as the earliest date; first stays 0 when no
    // receipt has a date.
    if (date != 0 && (first == 0 || date < first)) first = date;
  }
  std::string opening;
  for (int i = 1; i <= book.accountCount(); ++i) {
    const Tili& account = book.accounts[i];
    // Widened before subtracting, so the difference cannot overflow. Debits come out positive and
    // credits negative: an opening credit of 50000 is written as -500.00.
    const std::int64_t net = std::int64_t{account.openingDebit} - account.openingCredit;
    // Sum accounts store no opening balance of their own; the calculation totals them.
    if (account.hasType(AccountType::Sum) || net == 0) continue;
    opening += "    " + ledgerAccountName(account) + "  " + decimalCents(net) + "\n";
  }
  // Openings are dated 1 January of the earliest dated receipt's year, so they don't come after
  // it. Without any dates, ledgerDate(0) gives 1980/01/01.
  if (!opening.empty()) {
    out += "\n" + ledgerDate(first == 0 ? 0 : packDate(1, 1, dateYear(first))) +
           " Avaavat saldot\n" + opening;
  }

  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    out += "\n" + ledgerDate(receipt.date) + " * (" + std::to_string(receipt.receiptNumber) + ") " +
           windows1252ToUtf8(receipt.text.view()) + "\n";
    for (int k = 0; k < kPostingLines; ++k) {
      const PostingLine line = postingLine(receipt, k);
      if (line.empty()) continue;
      // The two spaces matter: in ledger's journal format they end the account name, which may
      // itself contain single ones.
      out += "    " + lineAccount(line.account) + "  " +
             decimalCents(std::int64_t{line.debit} - line.credit) + "\n";
    }
  }
  return out;
}

}  // namespace tilivakka::testing
