#pragma once

// The ISO 20022 bank-to-customer statement (camt.053), as banks send it in XML.

#include <string_view>

#include "bankimport/statement.h"
#include "model/refusal.h"

namespace tilivakka {

/// True when the bytes start (after a byte order mark and blanks) as XML does, with "<".
bool looksLikeXml(std::string_view bytes);

/// Reads a camt.053 statement (the versions .001.02 to .001.13; the fields these share): one
/// row per booked entry, or per transaction of an entry that lists their amounts. The
/// counterparty is the debtor of money in and the creditor of money out; the message is the
/// unstructured remittance text, else the transaction's or the entry's additional text; the
/// reference is the structured creditor reference (RF or Finnish). An entry in another currency
/// than EUR, not booked, or without a readable date or amount is a RowProblem. A file that is
/// not XML, is cut short, or holds no camt.053 statement is refused whole, naming the line.
/// The document type and its entities are never read, so no entity reaches anything outside the
/// file.
Result<Statement> readCamtStatement(std::string_view bytes);

}  // namespace tilivakka
