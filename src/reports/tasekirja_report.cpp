/*
 * Lays the tasekirja, or its itemisations alone, out on a PageSketch and then prints that sketch.
 * sketchTasekirja checks the period, then runs the parts in document order, noting the page of
 * each just before it begins. Most parts write through one shared Layout, which keeps the current
 * height on the page and starts new pages, while the cover and the contents use fixed positions.
 * The contents page and the page headers are added last, since they need page numbers that are
 * known only when the last part is laid out. printTasekirja does all this inside the print job,
 * with the page height of the chosen printer.
 */
#include "reports/tasekirja_report.h"

#include <algorithm>

#include "model/blanks.h"
#include "model/money.h"
#include "model/windows1252.h"
#include "reports/page_runner.h"
#include "reports/report_text.h"
#include "yearend/tasekirja_period.h"

namespace tilivakka {
namespace {

// Text runs from 20 to 195 mm, the same edges that PrintSession::printPageHeader uses. The page
// header added at the end takes the heights 20 to 22, so parts have to stay below that.
constexpr double kLeft = 20;
constexpr double kRight = 195;
constexpr double kStep = 5;
constexpr double kTop = 32;  // the first baseline below the page header
// A free text is broken into lines of at most this many characters, which the body font keeps
// inside the page's width.
constexpr std::size_t kLineCharacters = 90;
// An itemisation line's text keeps clear of its amount.
constexpr std::size_t kItemCharacters = 70;

// Decides what counts as given: a text of blanks alone comes back empty and is treated as missing
// by the callers.
std::string given(const std::string& text) {
  return std::string(withoutBlanksAround(text));
}

// Words onto lines of at most width characters; a word longer than that stands alone, cut.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  // Runs of blanks shrink to one space, but each newline ends a line, even an empty one: "a\n\nb"
  // gives "a", "" and "b". A carriage return counts as a blank, so CRLF makes a single break. A
  // text without words or newlines gives no lines.
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\n') {
      lines.push_back(line);
      line.clear();
      ++at;
      continue;
    }
    if (text[at] == ' ' || text[at] == '\r' || text[at] == '\t') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r' &&
           text[end] != '\t') {
      ++end;
    }
    // The rest of an overlong word is dropped, not carried to the next line, because the scan goes
    // on from the end of the whole word.
    const std::string_view word = text.substr(at, std::min(end - at, width));
    // The 1 is the space between the words: at width 10, "kirja" and "tase" fit exactly as 5 + 1 +
    // 4, and a word one character longer would start a new line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    at = end;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string cut(std::string text, std::size_t width) {
  // The test is needed because resize would pad a shorter text with null characters.
  if (text.size() > width) text.resize(width);
  return text;
}

std::string periodText(const PeriodDates& period) {
  return tasekirjaDate(period.start) + " - " + tasekirjaDate(period.end);
}

// Lays out the parts one after another, each from a new page, and breaks a part's pages where
// its lines reach the foot.
class Layout {
 public:
  // Keeps the lowest 20 mm free: on a page of 270 mm the last baseline is at 250. The sketch is
  // held by reference and has to outlive the layout.
  Layout(PageSketch& sketch, double pageHeightMm) : sketch_(sketch), limit_(pageHeightMm - 20) {}

  // Resets the height as well as starting a page. This matters because other code draws on the
  // same sketch without moving y_, so a part that follows such drawings must begin here. The title
  // lands at 32 + 7 = 39 mm and the first ordinary line at 46.
  void startPart(std::string_view title) {
    sketch_.startPage();
    y_ = kTop;
    heading(title);
    y_ += 2;
  }

  // A line of space for a line of text, on a new page when this one is full.
  double next(double step = kStep) {
    // With a limit of 250, a step of 5 from 245 still fits, while from 246 it opens a new page.
    // The height moves before it is returned, so the first ordinary line after such a break is at
    // 37 mm.
    if (y_ + step > limit_) {
      sketch_.startPage();
      y_ = kTop;
    }
    y_ += step;
    return y_;
  }

  void heading(std::string_view text) {
    // The line is taken before the font is chosen: next may start a page, and a new page begins
    // with the body font selected, which would undo the choice.
    const double y = next(kStep + 2);
    sketch_.useHeadingFont();
    sketch_.textLeft(kLeft, y, text);
    sketch_.useBodyFont();
  }

  void text(std::string_view text, double x = kLeft) { sketch_.textLeft(x, next(), text); }

  void paragraph(std::string_view text, double x = kLeft) {
    // An empty line from wrapped still uses a step, so blank lines in a note stay visible. The
    // call needs this-> because the parameter hides the method of the same name.
    for (const std::string& line : wrapped(text, kLineCharacters)) this->text(line, x);
  }

  // A label and what was given, or a line to write it on by hand.
  void field(std::string_view label, const std::string& value, double x = kLeft) {
    const double y = next();
    sketch_.textLeft(x, y, std::string(label) + ":");
    // Values start 40 mm right of the label. The rule for handwriting is 80 mm long and lies 1 mm
    // below the baseline.
    if (given(value).empty()) {
      sketch_.drawRule(x + 40, x + 120, y + 1);
    } else {
      sketch_.textLeft(x + 40, y, given(value));
    }
  }

  // Does not check for the foot of the page. If the next line then breaks the page, the gap
  // vanishes, since the height starts again from the top.
  void blank(double height = kStep) { y_ += height; }

  PageSketch& sketch() { return sketch_; }

 private:
  PageSketch& sketch_;
  double limit_;
  double y_ = kTop;
};

// Works with fixed heights and without Layout, so nothing here breaks a page. The lowest line is
// at 250 mm, which equals the smallest printable height that openPrinter accepts; the two figures
// belong together.
void sketchCover(PageSketch& sketch, const TasekirjaSources& sources, const PeriodDates& period) {
  const TasekirjaDetails& details = sources.details;
  sketch.startPage();
  sketch.useHeadingFont();
  sketch.textLeft(30, 80, withoutBlanksAround(sources.book.info.associationName.view()));
  sketch.useBodyFont();
  // Differs from Layout::field in its columns, in printing no colon and in taking its height from
  // the caller.
  const auto field = [&](double y, std::string_view label, const std::string& value) {
    sketch.textLeft(30, y, std::string(label) + " ");
    if (given(value).empty()) {
      sketch.drawRule(55, 120, y + 1);
    } else {
      sketch.textLeft(55, y, given(value));
    }
  };
  field(90, "Y-tunnus", details.businessId);
  field(96, "Kotipaikka", details.homeTown);
  sketch.useHeadingFont();
  sketch.textLeft(30, 130, "Tilinpäätös"_w);
  sketch.useBodyFont();
  sketch.textLeft(30, 138, "Tilikausi " + periodText(period));
  sketch.textLeft(30, 250,
                  std::string("Säilytettävä vähintään "_w) + keepUntilText(period.end) + " saakka");
}

// The principles the chart shows: fixed assets when it has them, and the rest at nominal value.
std::vector<std::string> valuationPrinciples(const Book& book) {
  // Accounts are numbered from 1. The search looks at names and types only, never at balances, and
  // stops at the first match. Names are lowered first, so the texts compared with them must be
  // written in lower case.
  bool fixedAssets = false;
  for (int i = 1; i <= book.accountCount() && !fixedAssets; ++i) {
    const Tili& account = book.accounts[i];
    const std::string name = lowerWindows1252(account.name.view());
    fixedAssets =
        (account.hasType(AccountType::Sum) && name.starts_with("pysyvät vastaavat"_w)) ||
        (account.hasType(AccountType::Expense) && name.find("poisto") != std::string::npos);
  }
  std::vector<std::string> principles;
  if (fixedAssets) {
    principles.emplace_back(
        "Pysyvät vastaavat on merkitty taseeseen hankintamenoon vähennettynä suunnitelman "_w
        "mukaisilla poistoilla."_w);
  }
  principles.emplace_back("Saamiset, rahavarat ja velat on merkitty taseeseen nimellisarvoonsa."_w);
  return principles;
}

void sketchNotes(Layout& layout, const TasekirjaSources& sources) {
  const TasekirjaDetails& details = sources.details;
  layout.startPart("Liitetiedot");
  layout.heading("Tilinpäätöksen laatimisperiaatteet"_w);
  layout.paragraph(details.sizeClass == SizeClass::Small
                       ? "Tilinpäätös on laadittu pien- ja mikroyrityksen tilinpäätöksessä "_w
                         "esitettävistä tiedoista annetun valtioneuvoston asetuksen (1753/2015) "_w
                         "pienyrityssäännösten mukaisesti."_w
                       : "Tilinpäätös on laadittu pien- ja mikroyrityksen tilinpäätöksessä "_w
                         "esitettävistä tiedoista annetun valtioneuvoston asetuksen (1753/2015) "_w
                         "mikroyrityssäännösten mukaisesti."_w);
  layout.blank(2);
  layout.heading("Arvostusperiaatteet");
  for (const std::string& principle : valuationPrinciples(sources.book)) {
    layout.paragraph(principle);
  }
  layout.blank(2);
  layout.heading("Henkilöstö"_w);
  // A missing number becomes an empty text and so a line to fill in, whereas a given 0 prints as
  // "0".
  const auto count = [](const std::optional<int>& people) {
    return people ? std::to_string(*people) : std::string();
  };
  layout.field("Keskimäärin tilikaudella"_w, count(details.personnel));
  layout.field("Edellisellä tilikaudella"_w, count(details.previousPersonnel));
  for (const FreeNote& note : details.notes) {
    layout.blank(2);
    layout.heading(given(note.heading).empty() ? std::string("Muu liitetieto") : note.heading);
    // A note without text gets two full-width rules, 7 mm apart, to write on by hand.
    if (given(note.text).empty()) {
      for (int i = 0; i < 2; ++i) {
        const double y = layout.next(7);
        layout.sketch().drawRule(kLeft, kRight, y);
      }
    } else {
      layout.paragraph(note.text);
    }
  }
}

// A line to sign on, and under it the name and the role.
void signature(Layout& layout, double x, double y, const std::string& name,
               const std::string& role) {
  // Draws at the given height without moving the layout, so the caller must reserve the room
  // first. The role sits 10 mm below the rule, which the 20 mm kept free at the foot can still
  // hold.
  PageSketch& sketch = layout.sketch();
  sketch.drawRule(x, x + 75, y);
  if (!given(name).empty()) sketch.textLeft(x, y + 5, given(name));
  if (!given(role).empty()) sketch.textLeft(x, y + 10, given(role));
}

void placeAndDate(Layout& layout) {
  const double y = layout.next(10);
  PageSketch& sketch = layout.sketch();
  sketch.textLeft(kLeft, y, "Paikka ja aika");
  sketch.drawRule(kLeft + 28, kLeft + 110, y + 1);
}

void sketchSignatures(Layout& layout, const TasekirjaSources& sources) {
  const TasekirjaDetails& details = sources.details;
  layout.startPart("Tilinpäätöksen allekirjoitus"_w);
  placeAndDate(layout);
  // A copy, because the details are read-only and an empty board is filled with two nameless
  // members.
  std::vector<BoardMember> board = details.board;
  if (board.empty()) board.resize(2);  // lines to sign on even so
  layout.blank(10);
  // Two members share a row, with rules at 20 to 95 mm and 110 to 185 mm. With five members the
  // third row has only its left side, which the test of i + 1 allows for.
  for (std::size_t i = 0; i < board.size(); i += 2) {
    const double y = layout.next(22);
    signature(layout, kLeft, y, board[i].name, board[i].role);
    if (i + 1 < board.size())
      signature(layout, kLeft + 90, y, board[i + 1].name, board[i + 1].role);
  }
  layout.blank(15);
  layout.heading("Tilinpäätösmerkintä"_w);
  // One choice sets both the sentence and the role under the signature, so the two cannot
  // disagree.
  const bool accountant = details.auditorKind == AuditorKind::Tilintarkastaja;
  layout.paragraph(accountant
                       ? "Suoritetusta tilintarkastuksesta on tänään annettu kertomus."_w
                       : "Suoritetusta toiminnantarkastuksesta on tänään annettu kertomus."_w);
  placeAndDate(layout);
  layout.blank(10);
  const double y = layout.next(22);
  signature(layout, kLeft, y, details.auditorName,
            accountant ? "tilintarkastaja" : "toiminnantarkastaja");
}

// The receipts by what they are of: a bank's, the cash box's or neither.
struct ReceiptKinds {
  int bank = 0;
  int cash = 0;
  int memo = 0;
};

ReceiptKinds receiptKinds(const Book& book) {
  const auto named = [&book](std::int16_t number, std::string_view part) {
    // An unknown account number matches nothing. Only asset accounts count, so an expense account
    // with "pankki" in its name does not make a receipt a bank receipt.
    const Tili* account = findAccount(book, number);
    return account != nullptr && account->hasType(AccountType::Asset) &&
           lowerWindows1252(account->name.view()).find(part) != std::string::npos;
  };
  ReceiptKinds kinds;
  for (int r = 1; r <= book.receiptCount(); ++r) {
    const Kirjaus& receipt = book.receipts[r];
    bool bank = false;
    bool cash = false;
    for (const std::int16_t number : receipt.account) {
      bank = bank || named(number, "pankki");
      cash = cash || named(number, "kassa");
    }
    // Each receipt is counted once, and bank goes before cash: a receipt that moves money between
    // a cash account and a bank account is a bank receipt. The three counts therefore add up to
    // the number of receipts.
    ++(bank ? kinds.bank : cash ? kinds.cash : kinds.memo);
  }
  return kinds;
}

void sketchBooksList(Layout& layout, const TasekirjaSources& sources) {
  layout.startPart("Luettelo kirjanpidoista ja tositelajeista");
  layout.heading("Kirjanpidot");
  // A book that is untitled or has no file title gets a placeholder. It is plain ASCII, so the
  // conversion from UTF-8 below suits it as well as a real title.
  const std::string file = sources.book.untitled || sources.book.fileTitle.empty()
                               ? std::string("tallettamaton kirjanpito")
                               : sources.book.fileTitle;
  const struct Row {
    std::string_view book;
    std::string form;
  } rows[] = {
      {"Päiväkirja"_w, "PDF-tiedosto"},
      {"Pääkirja"_w, "PDF-tiedosto"},
      {"Tasekirja", "PDF-tiedosto, allekirjoitettu paperitulosteena"},
      {"Tase-erittelyt", "PDF-tiedosto"},
      {"Kirjanpitotiedosto", utf8ToWindows1252Lossy(file)},
  };
  for (const Row& row : rows) {
    const double y = layout.next();
    layout.sketch().textLeft(kLeft, y, row.book);
    layout.sketch().textLeft(kLeft + 50, y, row.form);
  }
  layout.blank(2);
  layout.field("Säilytyspaikka"_w, sources.details.booksKeptAt);
  layout.blank(4);
  layout.heading("Tositelajit");
  const ReceiptKinds kinds = receiptKinds(sources.book);
  // Imported receipts are shown as a share of the bank receipts, so the clamp keeps the first row
  // from going negative. With 12 bank receipts, 5 imported give rows of 7 and 5, while a count of
  // 15 is held to 12 and leaves the first row at 0.
  const int imported = std::clamp(sources.importedReceipts, 0, kinds.bank);
  const struct Kind {
    const char* name;
    int count;
  } rowsOfKinds[] = {
      {"Pankkitositteet", kinds.bank - imported},
      {"Tiliotteilta tuodut tositteet", imported},
      {"Kassatositteet", kinds.cash},
      {"Muistiotositteet", kinds.memo},
  };
  bool any = false;
  for (const Kind& kind : rowsOfKinds) {
    // Kinds without receipts are left out; when that empties the whole table, a single line says
    // so.
    if (kind.count == 0) continue;
    any = true;
    const double y = layout.next();
    layout.sketch().textLeft(kLeft, y, kind.name);
    layout.sketch().textRight(kLeft + 100, y, std::to_string(kind.count) + " kpl");
  }
  if (!any) layout.text("Ei tositteita");
}

void sketchItemisations(Layout& layout, const TasekirjaSources& sources,
                        const PeriodDates& period) {
  layout.startPart("Tase-erittelyt " + tasekirjaDate(period.end));
  layout.paragraph(
      "Tase-erittelyt eivät kuulu julkiseen tilinpäätökseen; ne säilytetään tasekirjan "_w
      "rinnalla."_w);
  const std::vector<Itemisation> items =
      itemisations(sources.book, sources.details, sources.statements, period.end);
  if (items.empty()) layout.text("Taseen kaikki tilit ovat nollia.");
  for (const Itemisation& item : items) {
    layout.blank(3);
    // As in Layout::heading, the line comes before the font, since a page break would select the
    // body font again.
    const double y = layout.next();
    PageSketch& sketch = layout.sketch();
    sketch.useHeadingFont();
    sketch.textLeft(kLeft, y, accountNumberText(item.number) + "  " + item.name);
    sketch.textRight(kRight, y, formatMoney(item.closing));
    sketch.useBodyFont();
    std::int64_t total = 0;
    for (const ItemisationLine& line : item.lines) {
      const double at = layout.next();
      // Lines are indented by 8 mm and their amounts end at 165 mm, 30 mm left of the closing
      // balance, so the two columns stay apart.
      sketch.textLeft(kLeft + 8, at, cut(line.text, kItemCharacters));
      sketch.textRight(kRight - 30, at, formatMoney(line.amount));
      total += line.amount;
    }
    // Only itemisations of the Own source show a difference. Lines of 60 and 30 against a closing
    // balance of 100 print 10, lines of 110 in all print -10, and an item without lines prints its
    // whole balance.
    if (item.source == ItemisationSource::Own && total != item.closing) {
      const double at = layout.next();
      sketch.textLeft(kLeft + 8, at, "Erotus loppusaldoon");
      sketch.textRight(kRight - 30, at, formatMoney(item.closing - total));
    }
  }
}

using Operation = SketchOperation::Kind;

void sketchContents(PageSketch& sketch, const std::vector<TasekirjaContentsEntry>& contents) {
  // Repeats the heights that startPart would give, as the shared layout has long left this page.
  // Entries follow from 49 mm in steps of 6; there are at most seven, so the last is at 85 mm and
  // no page break is needed.
  double y = kTop + kStep + 2;
  // Index 1 is the second page, which sketchTasekirja leaves empty for this in the whole document.
  // The drawings run in the order added, so the heading font has to be switched off again before
  // the entries.
  sketch.addTo(1, {Operation::HeadingFont, 0, 0, 0, {}});
  sketch.addTo(1, {Operation::TextLeft, kLeft, y, 0, std::string("Sisällys"_w)});
  sketch.addTo(1, {Operation::BodyFont, 0, 0, 0, {}});
  y += 4;
  for (const TasekirjaContentsEntry& entry : contents) {
    y += kStep + 1;
    sketch.addTo(1, {Operation::TextLeft, kLeft, y, 0, entry.title});
    sketch.addTo(1, {Operation::TextRight, kRight, y, 0, std::to_string(entry.page)});
  }
}

// Every page but the cover gets the association and its number among all of them.
void addPageHeaders(PageSketch& sketch, const BookInfo& info, const PeriodDates& period,
                    bool withCover) {
  // The total is read once here, so no page may be started after this call.
  const int pages = sketch.pageCount();
  const std::string left = std::string(withoutBlanksAround(info.associationName.view())) +
                           std::string(",   tilinpäätös "_w) + periodText(period);
  // The cover is skipped but still counted: the page at index 1 of nine is headed "Sivu 2 (9)".
  for (int page = withCover ? 1 : 0; page < pages; ++page) {
    // The header is drawn after everything else on its page, so the body font is selected again in
    // case the page ended in another.
    sketch.addTo(page, {Operation::BodyFont, 0, 0, 0, {}});
    sketch.addTo(page, {Operation::TextLeft, kLeft, 20, 0, left});
    sketch.addTo(page, {Operation::TextRight, kRight, 20, 0,
                        "Sivu " + std::to_string(page + 1) + " (" + std::to_string(pages) + ")"});
    sketch.addTo(page, {Operation::Rule, kLeft, 22, kRight, {}});
  }
}

}  // namespace

// On a refusal contentsOut is left untouched. For the itemisations alone it receives one entry, on
// page 1.
Result<PageSketch> sketchTasekirja(const TasekirjaSources& sources, TasekirjaPart part,
                                   double pageHeightMm,
                                   std::vector<TasekirjaContentsEntry>* contentsOut) {
  const Result<PeriodDates> dates = tasekirjaPeriod(sources.book.info);
  if (!dates) return dates.refusal();
  const PeriodDates period = dates.value();
  PageSketch sketch;
  Layout layout(sketch, pageHeightMm);
  std::vector<TasekirjaContentsEntry> contents;
  const auto starting = [&](std::string title) {
    // Has to run before the part starts its page, as it records the page about to be opened. After
    // the cover and the contents page the first part is therefore listed on page 3.
    contents.push_back({std::move(title), sketch.pageCount() + 1});
  };
  if (part == TasekirjaPart::Whole) {
    sketchCover(sketch, sources, period);
    sketch.startPage();  // the contents, filled in once the pages are known
    for (const AssociationStatementKind kind :
         {AssociationStatementKind::IncomeStatement, AssociationStatementKind::BalanceSheet}) {
      const AssociationStatement statement =
          associationStatement(sources.book, sources.previous, kind, sources.options);
      starting(statement.title);
      // Draws on the sketch directly and leaves the height in layout as it was, which is harmless
      // because the notes begin with startPart.
      sketchAssociationStatement(sketch, statement, pageHeightMm);
    }
    starting("Liitetiedot");
    sketchNotes(layout, sources);
    starting(std::string("Tilinpäätöksen allekirjoitus"_w));
    sketchSignatures(layout, sources);
    starting("Luettelo kirjanpidoista ja tositelajeista");
    sketchBooksList(layout, sources);
    if (sources.meetingPart) {
      starting(sources.meetingPartTitle);
      // The caller's part must start its own page first, or it would run on under the list of
      // books and its contents entry would be one page too high.
      sources.meetingPart(sketch, pageHeightMm);
    }
  }
  starting("Tase-erittelyt (erillinen osa, ei julkinen)");
  sketchItemisations(layout, sources, period);
  // Only the whole document has a contents page at index 1; in the itemisations alone that index
  // could be missing or hold balance lines.
  if (part == TasekirjaPart::Whole) sketchContents(sketch, contents);
  addPageHeaders(sketch, sources.book.info, period, part == TasekirjaPart::Whole);
  if (contentsOut != nullptr) *contentsOut = std::move(contents);
  return sketch;
}

Result<void> printTasekirja(const TasekirjaSources& sources, TasekirjaPart part,
                            platform::Printing& printing, platform::Window& owner) {
  // Refused before the Print dialog, as a guard is.
  if (const Result<PeriodDates> period = tasekirjaPeriod(sources.book.info); !period) {
    return period.refusal();
  }
  const bool whole = part == TasekirjaPart::Whole;
  // The sketch is made inside the job because the page height, and with it every page break,
  // depends on the printer just chosen. The period was already checked above, so a bad date is
  // told as its own refusal and not as a printing failure.
  return runPrintJob(printing, owner, whole ? "Tilivakka: tasekirja" : "Tilivakka: tase-erittelyt",
                     "Tasekirjan tulostus epäonnistui."_w, [&](PrintSession& session) {
                       const Result<PageSketch> sketch =
                           sketchTasekirja(sources, part, session.pageHeightMm());
                       return sketch.ok() && printSketch(session, sketch.value());
                     });
}

}  // namespace tilivakka
