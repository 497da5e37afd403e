#include "audit/audit_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audit/audit_checks.h"

namespace tilivakka {

namespace {

// splitmix64: a small generator whose numbers depend on the seed alone, on every system.
class SeededNumbers {
 public:
  explicit SeededNumbers(std::uint64_t seed) : state_(seed) {}
  // In (0, 1).
  double next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
  }

 private:
  std::uint64_t state_;
};

std::uint64_t seedOf(std::string_view hex) {
  std::uint64_t seed = 0;
  for (const char c : hex.substr(0, 16)) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
    seed = seed * 16 + static_cast<std::uint64_t>(digit);
  }
  return seed;
}

std::int64_t weightOf(const Kirjaus& receipt) {
  return std::max<std::int64_t>(receiptAmount(receipt), 1);
}

}  // namespace

std::vector<int> auditSample(const Book& book, std::string_view seed, int size) {
  std::vector<int> left;
  for (int r = 1; r <= book.receiptCount(); ++r) left.push_back(r);
  if (size <= 0) return {};
  if (static_cast<int>(left.size()) <= size) return left;

  std::vector<int> taken;
  // The large ones first, largest first: each one the amount left would give a place of its
  // own. Taking one leaves the rest's share of a place no larger, so the order cannot matter.
  std::stable_sort(left.begin(), left.end(), [&](int a, int b) {
    return weightOf(book.receipts[a]) > weightOf(book.receipts[b]);
  });
  std::int64_t total = 0;
  for (const int r : left) total += weightOf(book.receipts[r]);
  std::size_t large = 0;
  while (large < left.size() && static_cast<int>(taken.size()) < size) {
    const std::int64_t weight = weightOf(book.receipts[left[large]]);
    const std::int64_t places = size - static_cast<std::int64_t>(taken.size());
    if (weight * places < total) break;
    taken.push_back(left[large++]);
    total -= weight;
  }
  left.erase(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(large));
  std::sort(left.begin(), left.end());
  // The rest by keys u^(1/weight): the largest keys are a draw weighted by amount.
  SeededNumbers numbers(seedOf(seed));
  std::vector<std::pair<double, int>> keys;
  for (const int r : left) {
    keys.push_back({std::log(numbers.next()) / static_cast<double>(weightOf(book.receipts[r])), r});
  }
  const std::size_t wanted = static_cast<std::size_t>(size) - taken.size();
  std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(wanted), keys.end(),
                    [](const auto& a, const auto& b) {
                      return a.first > b.first || (a.first == b.first && a.second < b.second);
                    });
  for (std::size_t i = 0; i < wanted; ++i) taken.push_back(keys[i].second);
  std::sort(taken.begin(), taken.end());
  return taken;
}

}  // namespace tilivakka
