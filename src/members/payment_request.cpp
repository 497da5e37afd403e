/*
 * Turns the register into payment requests or reminders and prints them, a page per member.
 * feeLetters checks the data and collects what the pages say; printFeeLetters then hands each
 * letter to placeLetter within one print job. The rows, the bank barcode and the QR code of a page
 * are all drawn from the same FeeLetter, so they ask for the same amount. Positions are in
 * millimetres, but the bars and modules are sized in whole device units to keep their widths even.
 */
#include "members/payment_request.h"

#include <algorithm>
#include <cmath>

#include "members/code128.h"
#include "members/epc_qr.h"
#include "members/reference.h"
#include "members/virtual_barcode.h"
#include "model/windows1252.h"
#include "reports/page_runner.h"

namespace tilivakka::members {

namespace {

constexpr double kLabelX = 20;
constexpr double kValueX = 75;
constexpr double kLineMm = 6;
constexpr double kBarcodeTopMm = 215;
constexpr double kBarcodeHeightMm = 15;
// The wanted width of the narrowest bar; placeBarcode rounds it to whole device units.
constexpr double kBarModuleMm = 0.33;
// Blank margin before the first bar, in modules, so it grows with the bars. Scanners need it to
// find where the code starts.
constexpr int kBarQuietModules = 10;
constexpr double kQrLeftMm = 150;
constexpr double kQrTopMm = 140;
constexpr double kQrSizeMm = 40;
constexpr int kQrQuietModules = 4;

Refusal lettersRefusal(std::string_view text) {
  return {std::string(text), std::string("Jäsenmaksut"_w), MessageIcon::Stop};
}

std::string euros(std::int64_t cents) {
  return formatMoney(cents) + " EUR";
}

// Affects the barcode and the QR code alone; the printed rows show both forms whatever the choice.
std::string letterReference(const FeeLetters& letters, const FeeLetter& letter) {
  return letters.form == ReferenceForm::Rf ? rfReference(letter.reference) : letter.reference;
}

// Bars a whole count of device units wide each, from the left edge at (x, y).
void placeBarcode(PrintSession& session, const std::string& digits, double xMm, double yMm) {
  const std::optional<std::vector<int>> symbols = code128SetC(digits);
  // Digits that cannot be encoded leave the space blank and the page goes on.
  if (!symbols) return;
  // At 300 dots per inch 0.33 mm is 3.9 dots and becomes 4. The lower bound of 1 keeps the bars
  // from vanishing on a coarse device.
  const int module =
      std::max(1, static_cast<int>(std::lround(kBarModuleMm * session.pixelsPerMmX())));
  const int left = session.deviceX(xMm) + kBarQuietModules * module;
  const int top = session.deviceY(yMm);
  // Taken as the difference of two converted positions, so the lower edge falls exactly where its
  // millimetre position does.
  const int height = session.deviceY(yMm + kBarcodeHeightMm) - top;
  for (const Bar& bar : code128Bars(*symbols)) {
    session.fillDeviceRectangle(left + bar.start * module, top, bar.width * module, height);
  }
}

void placeQrCode(PrintSession& session, const QrMatrix& code) {
  const int side = session.deviceX(kQrLeftMm + kQrSizeMm) - session.deviceX(kQrLeftMm);
  // The quiet zone counts on both sides, so the code and its margin share kQrSizeMm. With 472
  // units and 37 modules this is 472 / 45 = 10; the 22 units left over stay blank at the right and
  // below.
  const int module = std::max(1, side / (code.size + 2 * kQrQuietModules));
  const int left = session.deviceX(kQrLeftMm) + kQrQuietModules * module;
  const int top = session.deviceY(kQrTopMm) + kQrQuietModules * module;
  for (int row = 0; row < code.size; ++row) {
    // A run of dark modules is one rectangle: fewer drawing calls, no seams between them.
    for (int column = 0; column < code.size;) {
      if (!code.dark(row, column)) {
        ++column;
        continue;
      }
      // The module at column is dark, so end moves at least one step and the outer loop advances.
      // Dark modules 3 to 6 give end 7 and one rectangle four modules wide.
      int end = column;
      while (end < code.size && code.dark(row, end)) ++end;
      session.fillDeviceRectangle(left + column * module, top + row * module,
                                  (end - column) * module, module);
      column = end;
    }
  }
}

// Places and ends one page; false means that the device would not start or end it, and the caller
// must stop.
bool placeLetter(PrintSession& session, const FeeLetters& letters, const FeeLetter& letter) {
  if (!session.startPage()) return false;
  const bool reminder = letters.kind == LetterKind::Reminder;
  session.useHeadingFont();
  session.textLeft(kLabelX, 20, letters.payee);
  session.textRight(195, 20, reminder ? "MAKSUMUISTUTUS" : std::string("JÄSENMAKSU"_w));
  session.drawRule(20, 195, 22);
  session.useBodyFont();
  double y = 40;
  session.textLeft(kLabelX, y, letter.name);
  std::size_t start = 0;
  while (start < letter.address.size()) {
    // find gives npos on the last line, and the minimum turns that into the end of the text. An
    // empty address skips the loop, and a newline at the very end adds no blank line.
    const std::size_t end = std::min(letter.address.find('\n', start), letter.address.size());
    y += kLineMm * 0.8;
    session.textLeft(kLabelX, y, letter.address.substr(start, end - start));
    start = end + 1;
  }
  // Keeps the rows at the same height for short addresses: four lines end at 59.2 mm and still
  // start the rows at 72, while a fifth ends at 64 and moves them to 76.
  y = std::max(y, 60.0) + 2 * kLineMm;
  // Writes one label and value and moves y down, so the order of the calls is the order on the
  // page.
  const auto row = [&](std::string_view label, const std::string& value) {
    session.textLeft(kLabelX, y, label);
    session.textLeft(kValueX, y, value);
    y += kLineMm;
  };
  row("Jäsenmaksu"_w, letter.feeClass);
  // Left out when nothing has been paid, so a wholly unpaid reminder shows no zero row.
  if (reminder && letter.paid > 0) row("Maksettu aiemmin"_w, euros(letter.paid));
  row(reminder ? "Maksamatta"_w : "Maksettavaa"_w, euros(letter.amount));
  row("Eräpäivä"_w, shortDate(letters.due));
  y += kLineMm / 2;
  row("Saaja"_w, letters.payee);
  row("Saajan tilinumero"_w, groupedIban(letters.account.iban));
  if (!letters.account.bic.empty()) row("BIC"_w, letters.account.bic);
  row("Viitenumero"_w, groupedFinnishReference(letter.reference));
  row("RF-viite"_w, groupedRfReference(rfReference(letter.reference)));
  y += kLineMm;
  if (reminder) {
    session.textLeft(kLabelX, y, "Jäsenmaksusi on vielä maksamatta."_w);
    session.textLeft(kLabelX, y + kLineMm, "Jos olet jo maksanut, tämä muistutus on aiheeton."_w);
  } else {
    session.textLeft(kLabelX, y, "Maksathan viitenumerolla: niin maksu kirjautuu sinulle."_w);
  }

  // The caption belongs to the code: when the payload gives no code, neither is drawn.
  if (const std::optional<QrMatrix> code = qrCode(letterQrPayload(letters, letter))) {
    placeQrCode(session, *code);
    session.textRight(kQrLeftMm + kQrSizeMm, kQrTopMm + kQrSizeMm + 5,
                      "QR-koodi pankkisovellukselle"_w);
  }
  const std::string digits = letterBarcode(letters, letter);
  // Empty for an account that has no bank barcode; the heading, the bars and the digits are then
  // left out together.
  if (!digits.empty()) {
    session.textLeft(kLabelX, kBarcodeTopMm - 3, "Pankkiviivakoodi"_w);
    placeBarcode(session, digits, kLabelX, kBarcodeTopMm);
    session.textLeft(kLabelX + 3, kBarcodeTopMm + kBarcodeHeightMm + 5, digits);
  }
  session.yieldToSystem();
  return session.endPage();
}

}  // namespace

Result<FeeLetters> feeLetters(const MemberRegister& members, const Book& book, LetterKind kind,
                              PackedDate due, const std::vector<std::int64_t>& chosen) {
  // The stored IBAN is checked again here, since the barcode and the QR code are built from it.
  if (members.bankAccounts.empty() || !compactIban(members.bankAccounts.front().iban)) {
    return lettersRefusal(
        "Pankkitili puuttuu: anna yhdistyksen IBAN ja BIC ikkunassa Jäsenmaksut."_w);
  }
  if (due == 0) return lettersRefusal("Eräpäivä puuttuu."_w);
  FeeLetters letters;
  letters.kind = kind;
  letters.payee = std::string(book.info.associationName.view());
  letters.account = members.bankAccounts.front();
  letters.due = due;
  for (const Member& member : members.members) {
    // An empty choice means everybody. A chosen id that is not in the register is passed over
    // without a refusal.
    if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), member.id) == chosen.end()) {
      continue;
    }
    const FeeClass* feeClass = findFeeClass(members, member.feeClass);
    // A missing class or reference refuses the whole document instead of skipping the member. Both
    // tests come before the payment state is looked at, so they also hold for members who would
    // get no reminder.
    if (feeClass == nullptr) {
      return lettersRefusal(std::string("Jäsenmaksuluokka puuttuu: "_w) + member.name);
    }
    if (!isFinnishReference(member.reference)) {
      return lettersRefusal("Viitenumero puuttuu: " + member.name);
    }
    const FeeState state = feeState(members, member, book);
    // Starts as a request: the whole fee of the class and nothing paid, whatever has been
    // received. A class of 30,00 asks for 3000 cents.
    FeeLetter letter{member.name, member.address,  feeClass->name, feeClass->amount,
                     0,           member.reference};
    if (kind == LetterKind::Reminder) {
      // Members with nothing open get no page; for the others the open part replaces the whole
      // fee.
      if (state.open() == 0) continue;
      letter.amount = state.open();
      letter.paid = state.paid;
    }
    letters.letters.push_back(std::move(letter));
  }
  // For reminders this is the case where everyone chosen has paid; for requests, an empty register
  // or a choice that matches no member.
  if (letters.letters.empty()) {
    return lettersRefusal(kind == LetterKind::Reminder ? "Avoimia jäsenmaksuja ei ole."_w
                                                       : "Ei jäseniä."_w);
  }
  return letters;
}

// An account that gives no barcode becomes an empty text, which placeLetter reads as nothing to
// draw.
std::string letterBarcode(const FeeLetters& letters, const FeeLetter& letter) {
  return virtualBarcode(
             {letters.account.iban, letter.amount, letterReference(letters, letter), letters.due})
      .value_or(std::string());
}

std::string letterQrPayload(const FeeLetters& letters, const FeeLetter& letter) {
  // The payee is kept in Windows-1252 and must be converted, as the payload is UTF-8.
  return epcPayload({letters.account.bic, windows1252ToUtf8(letters.payee), letters.account.iban,
                     letter.amount, letterReference(letters, letter), ""});
}

Result<void> printFeeLetters(const FeeLetters& letters, platform::Printing& printing,
                             platform::Window& owner) {
  const bool reminder = letters.kind == LetterKind::Reminder;
  return runPrintJob(
      printing, owner,
      reminder ? "Tilivakka: maksumuistutukset" : std::string("Tilivakka: jäsenmaksut"_w),
      reminder ? "Maksumuistutusten tulostus epäonnistui."_w
               : "Jäsenmaksupyyntöjen tulostus epäonnistui."_w,
      [&](PrintSession& session) {
        for (const FeeLetter& letter : letters.letters) {
          // The first page that fails ends the job, and the false result is passed on to
          // runPrintJob together with the failure text given above.
          if (!placeLetter(session, letters, letter)) return false;
        }
        return true;
      });
}

}  // namespace tilivakka::members
