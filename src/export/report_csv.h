#pragma once

// Each report as a CSV file made from the rows the report prints: one row per printed line, the
// report's headings as column titles and every figure a number, so that a spreadsheet sums them.
// Where a report prints lines of more than one kind (totals, closing balances, section labels)
// the first column, "Rivi", tells the kind, so that a filter on it leaves the rows to sum.

#include <string>

#include "model/book.h"
#include "reports/balance_sheet_report.h"

namespace tilivakka {

/// "Tilikartta": Tili;Tilin nimi;Tyyppi;Alkusaldo debet;Alkusaldo kredit;Loppusaldo debet;
/// Loppusaldo kredit, one row per account in table order. Tyyppi names the account's type
/// ("Summatili" for a sum account), so that the sum accounts' totals can be left out of a sum.
std::string chartOfAccountsCsv(const Book& book);

/// "Päiväkirja": Rivi;Tosite;Päiväys;Selitys;Tili;Tilin nimi;Debet;Kredit. Per receipt a
/// "Tosite" row with its date and text, a "Vienti" row per posting line and a "Yhteensä" row with
/// its totals; the receipt's number and date stand on all three kinds.
std::string journalCsv(const Book& book);

/// "Pääkirja": Rivi;Tili;Tilin nimi;Tosite;Päiväys;Selitys;Debet;Kredit. Per account an
/// "Alkusaldo" row with the opening figures, a "Vienti" row per posting, a "Yhteensä" row with
/// the totals and a "Loppusaldo" row with the closing balance on its own side only; the account's
/// number and name stand on every row of its block.
std::string generalLedgerCsv(const Book& book);

/// "Tuloslaskelma": Rivi;Tili;Tilin nimi;Tilin saldo. Per section an "Otsikko" row with its
/// label, a "Tili" row per account and a "Yhteensä" row with the total, then a "Tulos" row with
/// the period's result (a profit positive); the labels stand in Tilin nimi as printed, without
/// their colon. No "Tulos" row when the chart has no result account, as the print has none.
std::string incomeStatementCsv(const Book& book);

/// "Tase" or "Alkutase": Rivi;Tili;Tilin nimi;Tilin saldo, with the sections VASTAAVAA and
/// VASTATTAVAA as incomeStatementCsv has its sections.
std::string balanceSheetCsv(const Book& book, BalanceSheet which);

/// Every receipt with its lines: Tosite;Numero;Päiväys;Selitys;Tili;Tilin nimi;Debet;Kredit, one
/// row per posting line in table and line order, Numero the entry number the receipt was given
/// when entered. A receipt without lines has one row with no account, so that none is missed.
std::string receiptListCsv(const Book& book);

}  // namespace tilivakka
