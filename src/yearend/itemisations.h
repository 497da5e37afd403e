#pragma once

// The tase-erittelyt: what makes up the closing balance of each account of the balance sheet.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/book.h"
#include "yearend/tasekirja_details.h"

namespace tilivakka {

/// A bank statement's closing balance as the import recorded it: the account it went to, the
/// statement's last day and its closing balance in cents.
struct StatementBalance {
  std::int16_t account = 0;
  PackedDate date = 0;
  std::int64_t closing = 0;

  friend bool operator==(const StatementBalance&, const StatementBalance&) = default;
};

/// Where an itemisation's lines come from.
enum class ItemisationSource {
  Postings,   // the period's postings, and what the opening balance leaves
  Statement,  // the bank statement of the period's last day
  Own,        // the treasurer's own lines
};

/// One account's itemisation. Its lines total its closing balance, except the treasurer's own,
/// which are printed as they were written.
struct Itemisation {
  std::int16_t number = 0;
  std::string name;          // Windows-1252
  std::int64_t closing = 0;  // on the account's own side: an asset debit less credit
  ItemisationSource source = ItemisationSource::Postings;
  std::vector<ItemisationLine> lines;

  friend bool operator==(const Itemisation&, const Itemisation&) = default;
};

/// The itemisation of every asset and capital account of a calculated book whose closing
/// balance is not zero, in the chart's order. An account of details.ownItemisations gets those
/// lines; one with a statement of periodEnd in statements (the last of them) gets "Tiliote
/// 31.12.2026" with its closing balance, and a "Erotus kirjanpitoon" line for any difference;
/// any other account the period's postings that raise its balance, newest first ("15.3.2026
/// kuitti 12 Jäsenmaksu"), until they make up the balance: an "Alkusaldosta" line for what the
/// opening balance still holds, or an "Erotus" line taking back what the last one overshoots.
/// A balance on the wrong side is itemised the same way round.
std::vector<Itemisation> itemisations(const Book& book, const TasekirjaDetails& details,
                                      const std::vector<StatementBalance>& statements,
                                      PackedDate periodEnd);

}  // namespace tilivakka
