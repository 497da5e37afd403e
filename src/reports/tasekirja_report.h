#pragma once

// The tasekirja: the statements the board signs, with their notes, the signatures, the list of
// the books and, kept apart, the itemisations of the balance sheet; one document whose pages
// are numbered "Sivu N (M)".

#include <functional>
#include <string>
#include <vector>

#include "model/book.h"
#include "model/refusal.h"
#include "platform/print_device.h"
#include "platform/window.h"
#include "reports/association_statement.h"
#include "reports/page_sketch.h"
#include "yearend/itemisations.h"
#include "yearend/tasekirja_details.h"

namespace tilivakka {

/// What the tasekirja is made of besides its layout.
struct TasekirjaSources {
  const Book& book;      // calculated
  const Book* previous;  // the previous period's calculated book; none for none
  const TasekirjaDetails& details;
  std::vector<StatementBalance> statements;  // the imported statements' closing balances
  int importedReceipts = 0;  // of the book's receipts, those made from imported statements
  AssociationStatementOptions options;
  /// A part for the meeting after the list of books, laid out by its caller from a new page
  /// (the budget's realisation), under this title in the contents; none for none.
  std::string meetingPartTitle = {};
  std::function<void(PageSketch& sketch, double pageHeightMm)> meetingPart = {};
};

/// Which document is made.
enum class TasekirjaPart {
  Whole,         // the tasekirja, its itemisations in a section of their own at the end
  Itemisations,  // the tase-erittelyt alone, as their own file
};

/// The parts of the tasekirja as its contents page lists them, with the page each starts on.
struct TasekirjaContentsEntry {
  std::string title;  // Windows-1252
  int page = 0;
};

/// The tasekirja laid out on pages of pageHeightMm millimetres: for Whole, the cover (the
/// association, its Y-tunnus and kotipaikka, "Tilinpäätös" and the period, "Säilytettävä
/// vähintään D saakka"), the contents, "Tuloslaskelma (yhdistys)" and "Tase (yhdistys)",
/// "Liitetiedot", the signatures with "Tilinpäätösmerkintä", "Luettelo kirjanpidoista ja
/// tositelajeista" and "Tase-erittelyt"; each part from a new page, every page but the cover
/// headed by the association and "Sivu N (M)". A detail not given prints as a line to fill in by
/// hand. The refusal of tasekirjaPeriod when the period's texts are no dates.
Result<PageSketch> sketchTasekirja(const TasekirjaSources& sources, TasekirjaPart part,
                                   double pageHeightMm,
                                   std::vector<TasekirjaContentsEntry>* contents = nullptr);

/// Prints the tasekirja (or its itemisations) on the printer the user picks over owner, as
/// sketchTasekirja lays it out for that printer; its refusal, or "Tasekirjan tulostus
/// epäonnistui." when the device fails. The guard of the statements is the caller's.
Result<void> printTasekirja(const TasekirjaSources& sources, TasekirjaPart part,
                            platform::Printing& printing, platform::Window& owner);

}  // namespace tilivakka
