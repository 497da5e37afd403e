/*
 * Describes the receipt dialog as constant data: the receipt's own fields on top, a grid of four
 * posting lines, the sums below and the command buttons at the right. The grid's controls come
 * from one function that works out ID and position from line and column at compile time, while the
 * others are written out. Table order is keyboard order and differs from the order on screen, so
 * an entry cannot be moved for tidiness without changing how Tab travels.
 */
#include "model/windows1252.h"
#include "resources/resources.h"

namespace tilivakka::resources {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::kNoControlId;
using namespace platform;  // the style bits

constexpr std::uint32_t kField = kBorder | kTabStop;
// Disabled at the start, as in the account dialog, but here "OK, seuraava" and not "OK" is the
// default button, the one Enter presses.
constexpr std::uint32_t kCommandButton = kTabStop | kDisabled;
// What fits in each field: five digits for an account (so that 10000 can be typed and
// refused), the longest amount text, a date with some room to spare.
constexpr int kAccountDigits = 5;
constexpr int kAmountCharacters = 12;
// A full date such as "31.12.1996" takes 10 characters, which leaves two over.
constexpr int kDateCharacters = 12;
constexpr int kTextCharacters = 49;
// Lines are 14 units apart and fields 12 high, so 2 units stay free between them. The last line's
// shown fields end at 125 + 2 + 12 = 139, inside the frame's lower edge at 63 + 79 = 142; a fifth
// line would need a taller frame and the sums moved down.
constexpr int kLineY[] = {83, 97, 111, 125};

// Builds one control of the grid: line(2, 4) is the debit field with ID 2361 + 2 = 2363 at y 111.
// k must be 0 to 3, the entries of kLineY; a larger one in the constexpr table does not compile.
// The columns' first IDs are ten apart, so the IDs of different columns do not meet.
constexpr ControlTemplate line(int k, int column) {
  const int y = kLineY[k];
  // Columns are numbered from left to right on screen, but the table lists them as 0, 4, 5, 1, 2,
  // 3, which takes Tab from the account straight to debit and credit.
  switch (column) {
    case 0:
      return {kReceiptLineAccount + k, ControlKind::Edit, "", 8, y, 28, 12, kField, kAccountDigits};
    case 1:
      return {kReceiptLinePick + k, ControlKind::PushButton, "?", 38, y, 7, 12};
    case 2:
      return {kReceiptLineName + k, ControlKind::Edit, "", 50, y + 2, 105, 12, kReadOnly};
    case 3:
      return {kReceiptLineType + k, ControlKind::Edit, "", 158, y + 2, 34, 12, kReadOnly};
    case 4:
      return {kReceiptLineDebit + k, ControlKind::Edit, "", 194, y, 46, 12, kField,
              kAmountCharacters};
    // Column 5, but also any number not handled above: a mistyped column still compiles and yields
    // a second credit field with the same ID.
    default:
      return {kReceiptLineCredit + k, ControlKind::Edit, "", 243, y, 46, 12, kField,
              kAmountCharacters};
  }
}

// In tab order: text, date, each line's account, debit and credit, the command buttons, and
// "Ohjeet" last; "Kopioi selitys", "?" and the shown fields take no tab stop.
constexpr ControlTemplate kControls[] = {
    {kNoControlId, ControlKind::StaticText, "Numero:", 1, 3, 30, 8, kAlignRight},
    {kReceiptEntryNumber, ControlKind::Edit, "", 33, 3, 50, 12, kReadOnly},
    {kNoControlId, ControlKind::StaticText, "Kuitin numero:", 90, 3, 49, 8, kAlignRight},
    {kReceiptNumber, ControlKind::Edit, "", 141, 3, 48, 12, kReadOnly},
    {kNoControlId, ControlKind::StaticText, "Selitys:", 2, 22, 29, 8, kAlignRight},
    {kReceiptText, ControlKind::Edit, "", 33, 19, 159, 12, kField, kTextCharacters},
    {kReceiptCopyText, ControlKind::PushButton, "Kopioi selitys", 33, 31, 57, 14, kDisabled},
    {kNoControlId, ControlKind::StaticText, "Päiväys:"_w, 2, 53, 29, 8, kAlignRight},
    {kReceiptDate, ControlKind::Edit, "", 33, 50, 61, 12, kField, kDateCharacters},
    {kReceiptLinesFrame, ControlKind::GroupBox, "Kirjaukset:", 4, 63, 292, 79},
    {kNoControlId, ControlKind::StaticText, "Tili:", 10, 74, 30, 8},
    {kNoControlId, ControlKind::StaticText, "DEBET:", 196, 74, 40, 8},
    {kNoControlId, ControlKind::StaticText, "KREDIT:", 245, 74, 40, 8},
    line(0, 0),
    line(0, 4),
    line(0, 5),
    line(0, 1),
    line(0, 2),
    line(0, 3),
    line(1, 0),
    line(1, 4),
    line(1, 5),
    line(1, 1),
    line(1, 2),
    line(1, 3),
    line(2, 0),
    line(2, 4),
    line(2, 5),
    line(2, 1),
    line(2, 2),
    line(2, 3),
    line(3, 0),
    line(3, 4),
    line(3, 5),
    line(3, 1),
    line(3, 2),
    line(3, 3),
    {kNoControlId, ControlKind::StaticText, "Summa:", 143, 144, 49, 8, kAlignRight},
    {kReceiptDebitSum, ControlKind::Edit, "", 194, 144, 45, 12, kReadOnly},
    {kReceiptCreditSum, ControlKind::Edit, "", 244, 144, 45, 12, kReadOnly},
    {kReceiptOk, ControlKind::PushButton, "OK", 194, 2, 50, 14, kCommandButton},
    {kReceiptOkNext, ControlKind::PushButton, "OK, seuraava", 194, 18, 50, 14,
     kCommandButton | kDefaultButton},
    {kReceiptCancel, ControlKind::PushButton, "Peruuta", 194, 34, 50, 14, kCommandButton},
    {kReceiptDelete, ControlKind::PushButton, "Poista", 246, 2, 50, 14, kCommandButton},
    {kReceiptPrevious, ControlKind::PushButton, "Edellinen", 246, 18, 50, 14, kCommandButton},
    {kReceiptNext, ControlKind::PushButton, "Seuraava", 246, 34, 50, 14, kCommandButton},
    {kReceiptClose, ControlKind::PushButton, "Lopeta", 246, 50, 50, 14, kCommandButton},
    {kReceiptHelpButton, ControlKind::PushButton, "Ohjeet", 194, 50, 50, 14, kTabStop},
};

// The height is used to the last unit: the sums start at 144 and are 12 high, which makes 156.
// Anything placed below them needs a taller template.
constexpr platform::DialogTemplate kTemplate{kReceiptDialog, "Kuitin syöttö"_w, 11, 22, 298, 156,
                                             false,          kControls};

}  // namespace

// Refers to static data that is valid for the whole run.
const platform::DialogTemplate& receiptDialog() {
  return kTemplate;
}

}  // namespace tilivakka::resources
