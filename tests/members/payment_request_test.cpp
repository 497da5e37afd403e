/*
 * Builds fee letters from a register and a book, prints them and reads the result back. feeLetters
 * picks the members and amounts or refuses with a text for the user, and printFeeLetters draws the
 * letters on whatever Printing it is given. One test looks at the recorded drawing operations;
 * another makes a real PDF and decodes its barcode and QR code. letterBarcode and letterQrPayload
 * give the texts those codes hold, so these can be checked without drawing.
 */
#include "members/payment_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "barcode_reading.h"
#include "member_fixture.h"
#include "platform/console/pdf_printing.h"
#include "platform/script/script_printing.h"
#include "support/decimal_separator_scope.h"
#include "support/scripted_ui.h"
#include "support/temporary_folder.h"

namespace tilivakka::members {
namespace {

using testing::bookFee;
using testing::feeBook;
using testing::feeRegister;

constexpr PackedDate kDue = packDate(31, 3, 2026);

// Collects the texts of one page, counting pages from 1 by the startpage operations seen so far.
// Anything drawn before the first startpage would belong to page 0.
std::vector<std::string> pageTexts(const std::vector<std::string>& trace, int page) {
  std::vector<std::string> texts;
  int current = 0;
  for (const std::string& operation : trace) {
    if (operation == "startpage") ++current;
    if (current == page && operation.starts_with("text ")) {
      // "text X Y left TEXT": the text after the alignment.
      const std::size_t start = operation.find(' ', operation.find(' ', 5) + 1);
      // For "text 10 20 left Perhe" the blank after Y is at 10 and the one after the alignment at
      // 15, so the text starts at 16. Blanks inside the text itself are kept.
      texts.push_back(operation.substr(operation.find(' ', start + 1) + 1));
    }
  }
  return texts;
}

// Compares whole texts, so "10016" is not found merely because the barcode's digits contain it.
bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(FeeLetters, RequestEveryChosenMemberAndRemindOnlyOfWhatIsOpen) {
  MemberRegister members = feeRegister();
  Book book = feeBook();
  bookFee(book, members, 1, 3000, packDate(1, 2, 2026));                        // Matti paid
  bookFee(book, members, 2, 2000, packDate(1, 2, 2026), testing::kFamilyFees);  // Maija in part

  // An empty list of ids means all members. A request asks for the full fee whatever has been
  // paid: Matti still gets a letter, and Maija's is for 4500 and not 2500.
  const Result<FeeLetters> requests = feeLetters(members, book, LetterKind::Request, kDue, {});
  ASSERT_TRUE(requests);
  ASSERT_EQ(requests.value().letters.size(), 3u);
  EXPECT_EQ(requests.value().letters[1].amount, 4500);

  // The list holds member ids, not positions: 3 is Ville.
  const Result<FeeLetters> chosen = feeLetters(members, book, LetterKind::Request, kDue, {3});
  ASSERT_TRUE(chosen);
  ASSERT_EQ(chosen.value().letters.size(), 1u);
  EXPECT_EQ(chosen.value().letters[0].name, "Ville Vallaton");

  // A reminder leaves out Matti, who owes nothing, and asks Maija for 4500 - 2000 = 2500. Her
  // letter therefore moves up to index 0.
  const Result<FeeLetters> reminders = feeLetters(members, book, LetterKind::Reminder, kDue, {});
  ASSERT_TRUE(reminders);
  ASSERT_EQ(reminders.value().letters.size(), 2u);
  EXPECT_EQ(reminders.value().letters[0].name, "Maija Virtanen");
  EXPECT_EQ(reminders.value().letters[0].amount, 2500);
  EXPECT_EQ(reminders.value().letters[0].paid, 2000);
  EXPECT_EQ(reminders.value().letters[1].amount, 3000);
}

TEST(FeeLetters, NameWhatIsMissing) {
  struct Case {
    const char* name;
    void (*change)(MemberRegister&);
    PackedDate due;
    LetterKind kind;
    std::string_view text;
  } cases[] = {
      {"no bank account", [](MemberRegister& m) { m.bankAccounts.clear(); }, kDue,
       LetterKind::Request,
       "Pankkitili puuttuu: anna yhdistyksen IBAN ja BIC ikkunassa Jäsenmaksut."_w},
      {"an IBAN that does not check",
       [](MemberRegister& m) { m.bankAccounts[0].iban = "FI2112345600000786"; }, kDue,
       LetterKind::Request,
       "Pankkitili puuttuu: anna yhdistyksen IBAN ja BIC ikkunassa Jäsenmaksut."_w},
      {"no due date", [](MemberRegister&) {}, 0, LetterKind::Request, "Eräpäivä puuttuu."_w},
      {"a member without a reference", [](MemberRegister& m) { m.members[1].reference.clear(); },
       kDue, LetterKind::Request, "Viitenumero puuttuu: Maija Virtanen"},
      {"no members", [](MemberRegister& m) { m.members.clear(); }, kDue, LetterKind::Request,
       "Ei jäseniä."_w},
      {"every fee paid",
       [](MemberRegister& m) {
         // A fee of 0 leaves nothing open without any payment being booked, so there is nobody to
         // remind.
         for (FeeClass& feeClass : m.classes) feeClass.amount = 0;
       },
       kDue, LetterKind::Reminder, "Avoimia jäsenmaksuja ei ole."_w},
  };
  for (const Case& c : cases) {
    // A new register for each case, since the change made by one would otherwise spoil the next.
    MemberRegister members = feeRegister();
    c.change(members);
    const Result<FeeLetters> letters = feeLetters(members, feeBook(), c.kind, c.due, {});
    // ASSERT and not EXPECT, because the next line reads the refusal, which is there only when no
    // letters were made.
    ASSERT_FALSE(letters) << c.name;
    EXPECT_EQ(letters.refusal().text, c.text) << c.name;
  }
}

TEST(FeeLetters, APageForEachMemberWithTheFeeTheAccountTheReferencesAndTheCodes) {
  // The expected amounts are written with a comma, so the separator is fixed for the length of
  // this test instead of being left to the surroundings.
  const tilivakka::testing::DecimalSeparatorScope comma(',');
  MemberRegister members = feeRegister();
  Book book = feeBook();
  bookFee(book, members, 2, 2000, packDate(1, 2, 2026), testing::kFamilyFees);
  const FeeLetters reminders = feeLetters(members, book, LetterKind::Reminder, kDue, {}).value();
  tilivakka::testing::ScriptedUi ui;
  platform::ScriptPrinting printing;
  ASSERT_TRUE(printFeeLetters(reminders, printing, ui.mainWindow));

  const std::vector<std::string>& trace = printing.trace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "startpage"), 3);
  // Nobody but Maija has paid, so all three members get a reminder in register order and hers is
  // page 2. The expected texts are plain UTF-8 literals without _w, as that is how the trace holds
  // them.
  const std::vector<std::string> maija = pageTexts(trace, 2);
  for (const std::string text :
       {"MAKSUMUISTUTUS", "Kylän Nuorisoseura ry", "Maija Virtanen", "Perhe", "Maksettu aiemmin",
        "20,00 EUR", "Maksamatta", "25,00 EUR", "31.3.2026", "FI21 1234 5600 0007 85", "NDEAFIHH",
        "10016", "RF08 1001 6",
        // 4 | IBAN | 25,00 | 000 | 10016 in 20 digits | 31.3.2026
        "421123456000007850000250000000000000000000010016260331"}) {
    EXPECT_TRUE(has(maija, text)) << text;
  }
  // The bars and squares of the codes are drawn as filled rectangles, which shows only that
  // something was drawn; reading them back is left to the PDF test.
  EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                          [](const std::string& op) { return op.starts_with("fill "); }));
  const std::vector<std::string> matti = pageTexts(trace, 1);
  EXPECT_TRUE(has(matti, "Matti Meikäläinen"));
  // The line for earlier payments appears only on a letter whose member has paid something.
  EXPECT_FALSE(has(matti, "Maksettu aiemmin"));
}

TEST(FeeLetters, RfFormMakesVersionFiveAndTheQrCarriesTheSameReference) {
  MemberRegister members = feeRegister();
  FeeLetters letters = feeLetters(members, feeBook(), LetterKind::Request, kDue, {1}).value();
  // The form is looked at when the codes are made, so it can be switched on finished letters
  // without building them again.
  letters.form = ReferenceForm::Rf;
  // 5 | IBAN without FI | 000030 00 | 68 | 10003 in 21 digits | 260331. The check digits of RF68
  // stand apart from the reference.
  EXPECT_EQ(letterBarcode(letters, letters.letters[0]),
            "521123456000007850000300068000000000000000010003260331");
  // The amount has a point here, unlike the comma on the printed page, and the name is in UTF-8.
  // The empty line before the reference is a field left blank and must stay, or the reference
  // would move into its place.
  EXPECT_EQ(letterQrPayload(letters, letters.letters[0]),
            "BCD\n002\n1\nSCT\nNDEAFIHH\nKylän Nuorisoseura ry\nFI2112345600000785\nEUR30.00\n\n"
            "RF6810003");
}

// The printed PDF read as a scanner and a phone would read the paper: the barcode's strip and
// the QR code's square cut out of the page, each decoded alone.
TEST(FeeLetters, TheCodesOfThePrintedPdfReadBack) {
  if (tilivakka::testing::programOnPath("zbarimg").empty())
    GTEST_SKIP() << tilivakka::testing::kNoZbar;
  if (tilivakka::testing::programOnPath("pdftoppm").empty()) {
    GTEST_SKIP() << "pdftoppm is not installed; install poppler-utils to draw the PDF's pages";
  }
  const MemberRegister members = feeRegister();
  const FeeLetters letters = feeLetters(members, feeBook(), LetterKind::Request, kDue, {1}).value();
  tilivakka::testing::ScriptedUi ui;
  platform::PdfPrinting printing;
  ASSERT_TRUE(printFeeLetters(letters, printing, ui.mainWindow));
  const tilivakka::testing::TemporaryFolder folder;
  const std::string pdf = folder.write("pyynnot.pdf", printing.document());

  constexpr int kDpi = 300;
  // Millimetres to whole pixels at 300 dots per inch: 210 mm is 210 * 300 / 25.4 = 2480.3, so
  // 2480.
  const auto pixels = [](double mmFromPageEdge) {
    return std::to_string(static_cast<int>(std::lround(mmFromPageEdge * kDpi / 25.4)));
  };
  // The leading 5 in x and y is the margin between the paper's edge and the drawing area; the
  // number added to it is the place inside that area. The expected texts come from the letter, so
  // this checks the drawing and the tests above check the texts.
  struct Region {
    const char* name;
    double x, y, width, height;  // millimetres from the page's edge
    std::string expected;
  } regions[] = {
      {"barcode", 5, 5 + 205, 200, 35, letterBarcode(letters, letters.letters[0])},
      {"qr", 5 + 145, 5 + 135, 55, 50, letterQrPayload(letters, letters.letters[0])},
  };
  for (const Region& region : regions) {
    // A name for each region keeps the second picture from overwriting the first.
    const std::string prefix = folder.file(region.name);
    // With -singlefile pdftoppm adds no page number, so the picture is the prefix plus .pbm. The
    // crop leaves one code in each picture, and readCodes then returns just that one.
    const tilivakka::testing::ProcessResult drawn = tilivakka::testing::runProcess(
        tilivakka::testing::programOnPath("pdftoppm"),
        {"-r", std::to_string(kDpi), "-mono", "-singlefile", "-x", pixels(region.x), "-y",
         pixels(region.y), "-W", pixels(region.width), "-H", pixels(region.height), pdf, prefix});
    // Without a picture there is nothing to decode, so the test stops here and shows what pdftoppm
    // said.
    ASSERT_EQ(drawn.exitCode, 0) << drawn.errors;
    EXPECT_EQ(tilivakka::testing::readCodes(prefix + ".pbm"), region.expected) << region.name;
  }
}

}  // namespace
}  // namespace tilivakka::members
