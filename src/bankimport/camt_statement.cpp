/*
 * Turns the XML of a bank statement into a Statement. The bytes are made UTF-8 and parsed under a
 * memory limit; broken XML or another kind of document refuses the whole file, while an entry that
 * cannot be booked becomes a numbered problem and reading goes on. One StatementReader goes
 * through the statements in file order, taking the account first, then the balances, then the
 * entries, so the row numbers and the account check run across the file. Elements are found by
 * local name, and the text views passed between the helpers point into the parsed document, which
 * must outlive them.
 */
#include "bankimport/camt_statement.h"

#include <algorithm>
#include <pugixml.hpp>
#include <vector>

#include "bankimport/xml_encoding.h"
#include "bankimport/xml_memory_limit.h"
#include "model/money.h"
#include "model/windows1252.h"

namespace tilivakka {

namespace {

constexpr std::string_view kCamtNamespace = "urn:iso:std:iso:20022:tech:xsd:";
constexpr std::string_view kStatementMessage = "camt.053.";

// Cuts the name after its first colon: "ns2:Document" and "Document" both give "Document".
std::string_view localName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first child element of this local name, whatever prefix the bank gave the namespace.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node found = node.first_child(); found; found = found.next_sibling()) {
    if (found.type() == pugi::node_element && localName(found) == name) return found;
  }
  return {};
}

// The element at the end of a path of local names; empty when any step is missing.
pugi::xml_node path(pugi::xml_node node, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (!node) break;
    node = child(node, name);
  }
  return node;
}

// Looks at direct children alone and keeps their order in the file. An empty node has no children
// in pugixml, so a missing parent gives an empty list and callers need not test for it.
std::vector<pugi::xml_node> children(const pugi::xml_node& node, std::string_view name) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node next = node.first_child(); next; next = next.next_sibling()) {
    if (next.type() == pugi::node_element && localName(next) == name) found.push_back(next);
  }
  return found;
}

// The view points into the document's own memory, so it must not be kept after the document is
// gone. A missing element and one without text both give an empty view.
std::string_view textOf(const pugi::xml_node& node) {
  return node ? std::string_view(node.text().get()) : std::string_view();
}

// The namespace the element's name stands in, by its prefix, looked up through its parents.
std::string_view namespaceOf(const pugi::xml_node& element) {
  const std::string_view name = element.name();
  const std::size_t colon = name.find(':');
  const std::string attribute =
      colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  // The search starts at the element itself, so the nearest declaration wins, as XML has it. For
  // "ns2:Document" it looks for the attribute "xmlns:ns2", for a plain "Document" for "xmlns".
  for (pugi::xml_node node = element; node; node = node.parent()) {
    if (const pugi::xml_attribute declared = node.attribute(attribute.c_str())) {
      return declared.value();
    }
  }
  return {};
}

// Line numbers of offsets met in ascending order, counted once over the file.
class LineCounter {
 public:
  explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}
  int lineAt(std::ptrdiff_t offset) {
    // pugixml gives a negative offset when it does not know the place; 0 then stands for no line,
    // as real lines start from 1.
    if (offset < 0) return 0;
    const auto end = std::min(static_cast<std::size_t>(offset), bytes_.size());
    // An offset before the last one counted starts again from the top: slower, but the line is
    // still right.
    if (end < counted_) {
      counted_ = 0;
      line_ = 1;
    }
    // Counts just the line breaks between the last offset and this one, so ascending calls scan
    // the file once in total rather than once an entry.
    line_ += static_cast<int>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                         bytes_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    counted_ = end;
    return line_;
  }

 private:
  std::string_view bytes_;
  std::size_t counted_ = 0;
  int line_ = 1;
};

// Banks may print account numbers and references in groups. Without the blanks "RF18 5390" and
// "RF185390" are the same text, which the comparison of accounts in setAccount relies on.
std::string withoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// The party's name: camt.053.001.02 puts it straight under the party, later versions under Pty.
std::string_view partyName(const pugi::xml_node& party) {
  if (!party) return {};
  if (const pugi::xml_node name = child(party, "Nm")) return textOf(name);
  return textOf(path(party, {"Pty", "Nm"}));
}

// The amount that moved for one transaction of an entry: the transaction amount, where the
// version keeps it. The instructed amount is what the payer asked for, not what was booked.
pugi::xml_node transactionAmount(const pugi::xml_node& details) {
  if (const pugi::xml_node amount = path(details, {"AmtDtls", "TxAmt", "Amt"})) return amount;
  return child(details, "Amt");
}

// The signed cents of an amount and its indicator; none when either cannot be read.
std::optional<std::int64_t> signedAmount(const pugi::xml_node& amount, std::string_view indicator) {
  // The direction stands in the indicator, so an amount with a minus of its own is not accepted.
  // "12.50" in EUR gives 1250 with CRDT and -1250 with DBIT.
  if (!amount || (indicator != "CRDT" && indicator != "DBIT")) return std::nullopt;
  const std::optional<std::int64_t> cents = parseStatementAmount(textOf(amount), '.');
  if (!cents || *cents < 0 || std::string_view(amount.attribute("Ccy").value()) != "EUR") {
    return std::nullopt;
  }
  return indicator == "CRDT" ? *cents : -*cents;
}

// A transaction without an indicator of its own moves in the direction of its entry. One with its
// own may go against it, as a returned payment within a batch does.
std::string_view indicatorOf(const pugi::xml_node& details, std::string_view entryIndicator) {
  return child(details, "CdtDbtInd") ? textOf(child(details, "CdtDbtInd")) : entryIndicator;
}

// Takes the plain date when there is one, else the date with a time. An empty node gives empty
// text.
std::string_view dateTextOf(const pugi::xml_node& dated) {
  return child(dated, "Dt") ? textOf(child(dated, "Dt")) : textOf(child(dated, "DtTm"));
}

// The code stands under Cd when it is a standard one and under Prtry when it is the bank's own;
// the standard one is preferred.
std::string_view balanceCode(const pugi::xml_node& balance) {
  const pugi::xml_node code = path(balance, {"Tp", "CdOrPrtry"});
  return child(code, "Cd") ? textOf(child(code, "Cd")) : textOf(child(code, "Prtry"));
}

// Gathers one Statement over all the statements of a file. For each, the caller calls setAccount
// first and stops if it returns false, then readBalances and readEntry; take comes last. The bytes
// given must be the very ones that were parsed, since the line numbers are counted in them from
// the offsets of the nodes, and they must outlive the reader.
class StatementReader {
 public:
  explicit StatementReader(std::string_view bytes) : lines_(bytes) {}

  // Moves the result out, so the reader has nothing dependable left to give or add to afterwards.
  Statement take() { return std::move(statement_); }

  // Adds an entry in one of three ways: as one row, as a row for each transaction of a batch, or
  // as one row for a whole batch with a note on why it was not split. An entry that is not booked
  // becomes a problem before anything else in it is read.
  void readEntry(const pugi::xml_node& entry) {
    const int line = lines_.lineAt(entry.offset_debug());
    // A status other than booked is an entry the bank may still take back.
    const pugi::xml_node status = child(entry, "Sts");
    // The status is either in a Cd child or straight in Sts, depending on the version. An entry
    // with no Sts at all is taken as booked.
    const std::string_view statusCode =
        child(status, "Cd") ? textOf(child(status, "Cd")) : textOf(status);
    if (status && statusCode != "BOOK") {
      // The number goes up for a problem too, so the numbers shown to the user follow the entries
      // in the file and not the rows that were accepted.
      problem(++number_, line,
              std::string("tapahtumaa ei ole vielä kirjattu (tila "_w) + statementText(statusCode) +
                  ").");
      return;
    }
    const std::optional<CalendarDate> date =
        parseStatementDate(dateTextOf(child(entry, "BookgDt")));
    const std::string_view entryIndicator = textOf(child(entry, "CdtDbtInd"));

    // The transactions may be spread over several NtryDtls, so they are gathered from all of these
    // before their count decides how the entry is read.
    std::vector<pugi::xml_node> transactions;
    for (const pugi::xml_node& details : children(entry, "NtryDtls")) {
      for (const pugi::xml_node& transaction : children(details, "TxDtls")) {
        transactions.push_back(transaction);
      }
    }
    if (transactions.size() <= 1) {
      // With one transaction or none, the amount and direction are the entry's own; the
      // transaction gives just the party, message and reference. An empty node stands in when
      // there is none, and those fields are then looked up in nothing.
      const pugi::xml_node details = transactions.empty() ? pugi::xml_node() : transactions[0];
      addRow(++number_, line, date, child(entry, "Amt"), entryIndicator, details, entry);
      return;
    }
    // A batch: what moved on the account is the entry's amount. Its transactions are booked one
    // by one only when their amounts add up to it exactly.
    const std::optional<std::int64_t> entryAmount =
        signedAmount(child(entry, "Amt"), entryIndicator);
    // The sum is signed: transactions of 130.00 CRDT and 30.00 DBIT come to 10000 cents and match
    // an entry of 100.00 CRDT.
    std::int64_t total = 0;
    bool eachAmounted = true;
    for (const pugi::xml_node& details : transactions) {
      const std::string_view indicator = indicatorOf(details, entryIndicator);
      const std::optional<std::int64_t> amount =
          signedAmount(transactionAmount(details), indicator);
      if (!amount) {
        // The total is incomplete from here on. It is used below solely when eachAmounted is true,
        // so the flag must be set before leaving the loop.
        eachAmounted = false;
        break;
      }
      total += *amount;
    }
    // The comparison is in whole cents, so there is no rounding to allow for. A difference of one
    // cent keeps the batch together.
    if (entryAmount && eachAmounted && total == *entryAmount) {
      for (const pugi::xml_node& details : transactions) {
        // The entry's own text names the batch, not the payment.
        addRow(++number_, lines_.lineAt(details.offset_debug()), date, transactionAmount(details),
               indicatorOf(details, entryIndicator), details, pugi::xml_node());
      }
      return;
    }
    // One number is taken for the whole batch and used for both the row and its note, so the two
    // point at the same place.
    const int number = ++number_;
    // addRow may record a problem instead of a row. Comparing the count tells which happened;
    // without it, the message and note below would land on the row of an earlier entry, or back()
    // would be called on an empty list.
    const std::size_t rowsBefore = statement_.rows.size();
    addRow(number, line, date, child(entry, "Amt"), entryIndicator, pugi::xml_node(), entry);
    if (statement_.rows.size() == rowsBefore || !entryAmount) return;
    const std::string count = std::to_string(transactions.size());
    BankTransaction& row = statement_.rows.back();
    if (row.message.empty()) row.message = std::string("Erä, "_w) + count + " tapahtumaa";
    const std::string reason =
        eachAmounted
            ? std::string("erän "_w) + count + std::string(" tapahtumaa ovat yhteensä "_w) +
                  formatMoney(total) + std::string(", erän summa on "_w) +
                  formatMoney(*entryAmount) + ": ero " + formatMoney(*entryAmount - total) +
                  std::string(". Erä tuodaan yhtenä kuittina erän summalla."_w)
            : std::string("erän "_w) + count +
                  std::string(
                      " tapahtumalta puuttuu kirjattu summa; erä tuodaan yhtenä kuittina "_w
                      "erän summalla "_w) +
                  formatMoney(*entryAmount) + ".";
    // The row is still imported; the note tells why it is one. For three transactions of 90.00 in
    // an entry of 100.00 it names both sums and the difference, 10.00.
    row.note = rowProblemText(number, line, reason);
  }

  /// The statement's balances: the opening one of the first statement that has it, the closing
  /// one of the last.
  void readBalances(const pugi::xml_node& statement) {
    std::optional<StatedBalance> opening;
    std::optional<StatedBalance> previouslyClosed;
    std::optional<StatedBalance> closing;
    std::optional<StatedBalance> available;
    for (const pugi::xml_node& balance : children(statement, "Bal")) {
      // A balance whose amount, currency or direction cannot be read is skipped without a problem,
      // since the rows do not depend on it.
      const std::optional<std::int64_t> amount =
          signedAmount(child(balance, "Amt"), textOf(child(balance, "CdtDbtInd")));
      if (!amount) continue;
      const std::string_view code = balanceCode(balance);
      // The last value is false for OPBD alone. PRCD is grouped with the closing codes because it
      // is the balance at which the period before was closed, even when it serves as the opening
      // one here.
      StatedBalance read{*amount, parseStatementDate(dateTextOf(child(balance, "Dt"))),
                         code != "OPBD"};
      if (code == "OPBD" && !opening) opening = read;
      if (code == "PRCD" && !previouslyClosed) previouslyClosed = read;
      if (code == "CLBD" && !closing) closing = read;
      if (code == "CLAV" && !available) available = read;
    }
    // The fallbacks wait until the whole list has been read, so the order of the balances does not
    // matter: OPBD wins over PRCD and CLBD over CLAV wherever they stand.
    if (!opening) opening = previouslyClosed;
    if (!closing) closing = available;
    // With statements for January and February in one file, the opening balance stays January's
    // while the closing one is replaced by February's.
    if (opening && !statement_.opening) statement_.opening = opening;
    if (closing) statement_.closing = closing;
  }

  /// False when the statement names another account than the ones before it.
  bool setAccount(std::string account) {
    // A statement without an account number is let through and leaves the known account as it is.
    // The first number met becomes the one that later statements are compared with.
    if (account.empty() || account == statement_.account) return true;
    if (!statement_.account.empty()) return false;
    statement_.account = std::move(account);
    return true;
  }
  const std::string& account() const { return statement_.account; }

 private:
  // The number and line are kept as values beside the text, which has them built in for showing.
  void problem(int number, int line, std::string reason) {
    statement_.problems.push_back({number, line, rowProblemText(number, line, reason)});
  }

  // Adds exactly one row or one problem. The checks return at the first failure, so the user sees
  // one reason for an entry. Both details and entry may be empty nodes: the fields read from them
  // then come out empty, which is how a split batch keeps the entry's text off its rows.
  void addRow(int number, int line, const std::optional<CalendarDate>& date,
              const pugi::xml_node& amountNode, std::string_view indicator,
              const pugi::xml_node& details, const pugi::xml_node& entry) {
    if (!date) {
      problem(number, line, std::string("kirjauspäivä puuttuu tai on väärin."_w));
      return;
    }
    const std::string currency = amountNode.attribute("Ccy").value();
    const std::optional<std::int64_t> amount =
        amountNode ? parseStatementAmount(textOf(amountNode), '.') : std::nullopt;
    // As in signedAmount, a negative amount is refused because the indicator carries the sign. The
    // checks are repeated here one by one so that each failure gets a message of its own.
    if (!amount || *amount < 0) {
      problem(number, line,
              "summa \"" + statementText(textOf(amountNode)) + "\" ei ole luettavissa.");
      return;
    }
    if (indicator != "CRDT" && indicator != "DBIT") {
      problem(number, line, "tapahtumasta puuttuu tieto, onko se pano vai otto (CdtDbtInd).");
      return;
    }
    if (currency != "EUR") {
      problem(number, line,
              (currency.empty() ? std::string("valuutta puuttuu")
                                : "valuutta on " + statementText(currency)) +
                  std::string("; vain euromääräiset tapahtumat voi tuoda."_w));
      return;
    }
    if (!fitsReceiptLine(*amount)) {
      problem(number, line, "summa on suurempi kuin kirjanpitoon mahtuu.");
      return;
    }
    const bool credit = indicator == "CRDT";
    const pugi::xml_node parties = child(details, "RltdPties");
    std::string_view party = partyName(child(parties, credit ? "Dbtr" : "Cdtr"));
    // The ultimate party is a fallback for when the direct one has no name; it is looked up on the
    // same side, debtor for money in and creditor for money out.
    if (party.empty()) party = partyName(child(parties, credit ? "UltmtDbtr" : "UltmtCdtr"));

    const pugi::xml_node remittance = child(details, "RmtInf");
    std::string message;
    // The text may come in several pieces. They are joined with a blank between them, in the order
    // of the file.
    for (const pugi::xml_node& unstructured : children(remittance, "Ustrd")) {
      if (!message.empty()) message += ' ';
      message += textOf(unstructured);
    }
    // The test is made on what statementText leaves, the form that is stored, so a text that would
    // end up empty there gives way to the next source.
    if (statementText(message).empty()) message = textOf(child(details, "AddtlTxInf"));
    if (statementText(message).empty()) message = textOf(child(entry, "AddtlNtryInf"));
    std::string reference;
    for (const pugi::xml_node& structured : children(remittance, "Strd")) {
      // The first reference that is not empty is kept. A payment that lists several loses the
      // later ones, as a row has room for one.
      reference = withoutBlanks(textOf(path(structured, {"CdtrRefInf", "Ref"})));
      if (!reference.empty()) break;
    }
    statement_.rows.push_back({
        .number = number,
        .line = line,
        .bookingDate = *date,
        .amount = credit ? *amount : -*amount,
        .currency = currency,
        .counterparty = statementText(party),
        .message = statementText(message),
        .reference = statementText(reference),
    });
  }

  LineCounter lines_;
  Statement statement_;
  // The last number given. It runs on from one statement to the next, so a number is not used for
  // two entries of a file.
  int number_ = 0;
};

// Counts from the start of the file, as it is needed once, for a failed parse. Lines start from 1,
// and an offset outside the bytes is drawn to the nearest end.
int lineOfOffset(std::string_view bytes, std::ptrdiff_t offset) {
  const auto end =
      std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), bytes.size());
  return 1 + static_cast<int>(
                 std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// True when no tag closes after the offset: what failed there runs to the end of the file.
bool nothingClosesAfter(std::string_view bytes, std::ptrdiff_t offset) {
  // Starts one past the offset, so a ">" at the point of failure itself does not count as a later
  // tag. The minimum keeps the start within the bytes.
  const auto from =
      std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)) + 1, bytes.size());
  return bytes.find('>', from) == std::string_view::npos;
}

// Asks for the element, the namespace and the statement inside it together. The version is not
// looked at, so a newer one is read as far as its elements have the same names.
bool isStatementDocument(const pugi::xml_node& root) {
  return localName(root) == "Document" && namespaceOf(root).starts_with(kCamtNamespace) &&
         child(root, "BkToCstmrStmt");
}

}  // namespace

bool looksLikeXml(std::string_view bytes) {
  return startsAsXml(bytes);
}

Result<Statement> readCamtStatement(std::string_view fileBytes) {
  Result<std::string> text = xmlAsUtf8(fileBytes);
  if (!text) return text.refusal();
  // A view into text, which therefore has to live until the function returns. The parser is given
  // these same bytes as UTF-8, so its offsets can be turned into line numbers here.
  const std::string_view bytes = text.value();
  // Made before the document and so destroyed after it: the limit covers the document's whole
  // life.
  const XmlMemoryLimit limit(xmlMemoryLimitFor(bytes.size()));
  pugi::xml_document document;
  // The default parse skips the document type whole: no entity is declared, none is fetched.
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    const int line = lineOfOffset(bytes, parsed.offset);
    // Told apart from broken XML because the file may be well formed and merely too large for the
    // limit.
    if (parsed.status == pugi::status_out_of_memory) {
      return statementRefusal(
          std::string("Tiliotetta ei voi lukea: XML-tiedostossa on rivistä "_w) +
          std::to_string(line) +
          std::string(
              " alkaen enemmän elementtejä kuin tiliotteessa voi olla. Mitään ei tuotu."_w));
    }
    // An element left open at the end of the file is a file cut short, not a wrong one.
    const bool cutShort =
        (parsed.status == pugi::status_end_element_mismatch ||
         parsed.status == pugi::status_bad_start_element ||
         parsed.status == pugi::status_bad_end_element ||
         parsed.status == pugi::status_bad_pcdata || parsed.status == pugi::status_bad_attribute ||
         parsed.status == pugi::status_bad_comment || parsed.status == pugi::status_bad_cdata ||
         parsed.status == pugi::status_bad_pi) &&
        nothingClosesAfter(bytes, parsed.offset);
    if (cutShort) {
      return statementRefusal(
          std::string("Tiliote on katkennut: tiedosto loppuu kesken rivillä "_w) +
          std::to_string(line) + std::string(". Mitään ei tuotu."_w));
    }
    return statementRefusal(
        std::string("Tiliotetta ei voi lukea: XML-tiedosto on virheellinen rivillä "_w) +
        std::to_string(line) + std::string(". Mitään ei tuotu."_w));
  }
  const pugi::xml_node root = document.document_element();
  const std::string_view space = namespaceOf(root);
  if (!isStatementDocument(root)) {
    const std::string_view message =
        space.starts_with(kCamtNamespace) ? space.substr(kCamtNamespace.size()) : "";
    // A namespace ending in "camt.054.001.02" does not start with "camt.053.", so the refusal can
    // name what the file is. Anything else that is not a statement gets the general text below.
    if (!message.empty() && !message.starts_with(kStatementMessage)) {
      return statementRefusal("Tiedosto ei ole tiliote vaan ISO 20022 -sanoma " +
                              statementText(message) + ". Tuoda voi vain tiliotteen (camt.053).");
    }
    return statementRefusal(
        "Tiedosto ei ole tiliote: tuoda voi vain ISO 20022 -tiliotteen "
        "(camt.053) tai pankin CSV-tiedoston.");
  }
  // A bank may join a month's statements into one file: documents one after another, or several
  // statements in one. Each is read, in the order they stand.
  StatementReader reader(bytes);
  for (pugi::xml_node next = root; next; next = next.next_sibling()) {
    // Other nodes between the documents, such as comments, are passed over, as is a document of
    // another kind after the first.
    if (next.type() != pugi::node_element || !isStatementDocument(next)) continue;
    for (const pugi::xml_node& statementRoot : children(next, "BkToCstmrStmt")) {
      for (const pugi::xml_node& statement : children(statementRoot, "Stmt")) {
        const pugi::xml_node account = path(statement, {"Acct", "Id"});
        // The IBAN is preferred; an account that has none is known by its other identification.
        std::string_view number = textOf(child(account, "IBAN"));
        if (number.empty()) number = textOf(path(account, {"Othr", "Id"}));
        const std::string iban = withoutBlanks(statementText(number));
        // One import goes to one bank account of the book.
        if (!reader.setAccount(iban)) {
          return statementRefusal(std::string("Tiedostossa on kahden tilin tiliotteet ("_w) +
                                  reader.account() + ", " + iban +
                                  std::string("); tuo kummankin tilin tiliote erikseen. Mitään "_w
                                              "ei tuotu."_w));
        }
        reader.readBalances(statement);
        for (const pugi::xml_node& entry : children(statement, "Ntry")) reader.readEntry(entry);
      }
    }
  }
  // A statement without entries is a result as well, with its balances and no rows.
  return reader.take();
}

}  // namespace tilivakka
