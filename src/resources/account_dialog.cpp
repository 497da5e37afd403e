/*
 * Describes the account dialog as constant data: a table of controls with their places, sizes,
 * styles and text limits, wrapped in one template that is handed out by reference. The IDs from
 * resource_ids.h are what ties a control to the code that fills or reads it; plain captions and
 * group boxes have none. The geometry is set by hand, so a control that is added or moved has to
 * be checked against its neighbours and the template's size.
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
// Also used for the two "Rajat:" fields, which take account numbers and are therefore limited to
// kNumberDigits instead of the amount length.
constexpr std::uint32_t kAmountField = kBorder | kTabStop | kAlignRight;
// With neither border nor tab stop, Tab passes over the shown balances and they look different
// from the fields that can be typed in.
constexpr std::uint32_t kShownAmount = kReadOnly | kAlignRight;
// These buttons start disabled, so each stays dead until code enables it. "Ohjeet" is given
// kTabStop alone and works from the start.
constexpr std::uint32_t kCommandButton = kTabStop | kDisabled;
// What fits in each field: five digits (so that 40000 can be typed and refused), the name's
// 32 characters, and the longest amount text.
constexpr int kNumberDigits = 5;
// Set on the opening balances only; the shown balances are read-only, so nothing typed needs
// limiting there.
constexpr int kAmountCharacters = 12;

// In tab order: the fields, then the command buttons, "Ohjeet" last.
constexpr ControlTemplate kControls[] = {
    {kNoControlId, ControlKind::StaticText, "Numero:", 2, 6, 33, 8, kAlignRight},
    {kAccountNumber, ControlKind::Edit, "", 37, 4, 29, 12, kField, kNumberDigits},
    {kNoControlId, ControlKind::StaticText, "Tyyppi:", 70, 6, 28, 8, kAlignRight},
    {kAccountType, ControlKind::DropDownList, "", 100, 4, 63, 95, kTabStop},
    {kNoControlId, ControlKind::StaticText, "Selite:", 2, 22, 33, 8, kAlignRight},
    {kAccountName, ControlKind::Edit, "", 37, 19, 126, 12, kField, 32},
    {kNoControlId, ControlKind::GroupBox, "Saldot", 4, 35, 159, 44},
    {kNoControlId, ControlKind::StaticText, "DEBET", 40, 42, 60, 8, kAlignCenter},
    {kNoControlId, ControlKind::StaticText, "KREDIT", 100, 42, 60, 8, kAlignCenter},
    {kNoControlId, ControlKind::StaticText, "Alkusaldo:", 6, 52, 41, 8, kAlignRight},
    {kAccountOpeningDebit, ControlKind::Edit, "", 49, 50, 46, 12, kAmountField, kAmountCharacters},
    {kAccountOpeningCredit, ControlKind::Edit, "", 109, 50, 46, 12, kAmountField,
     kAmountCharacters},
    {kNoControlId, ControlKind::StaticText, "Saldo:", 16, 65, 32, 8, kAlignRight},
    {kAccountBalanceDebit, ControlKind::Edit, "", 50, 65, 46, 12, kShownAmount},
    {kAccountBalanceCredit, ControlKind::Edit, "", 110, 65, 46, 12, kShownAmount},
    {kNoControlId, ControlKind::GroupBox, "Summat", 4, 83, 159, 33},
    {kNoControlId, ControlKind::StaticText, "Alku", 40, 92, 60, 8, kAlignCenter},
    {kNoControlId, ControlKind::StaticText, "Loppu", 100, 92, 60, 8, kAlignCenter},
    {kNoControlId, ControlKind::StaticText, "Rajat:", 6, 102, 41, 8, kAlignRight},
    {kAccountRangeStart, ControlKind::Edit, "", 49, 100, 46, 12, kAmountField, kNumberDigits},
    {kAccountRangeEnd, ControlKind::Edit, "", 109, 100, 46, 12, kAmountField, kNumberDigits},
    {kAccountOk, ControlKind::PushButton, "OK", 171, 3, 49, 14, kCommandButton | kDefaultButton},
    {kAccountOkNext, ControlKind::PushButton, "OK, seuraava", 171, 21, 49, 14, kCommandButton},
    {kAccountCancel, ControlKind::PushButton, "Peruuta", 171, 39, 49, 14, kCommandButton},
    {kAccountDelete, ControlKind::PushButton, "Poista", 225, 3, 49, 14, kCommandButton},
    {kAccountPrevious, ControlKind::PushButton, "Edellinen", 225, 21, 49, 14, kCommandButton},
    {kAccountNext, ControlKind::PushButton, "Seuraava", 225, 39, 49, 14, kCommandButton},
    {kAccountClose, ControlKind::PushButton, "Lopeta", 225, 57, 49, 14, kCommandButton},
    {kAccountHelpButton, ControlKind::PushButton, "Ohjeet", 171, 57, 49, 14, kTabStop},
};

// 278 by 122 leaves a small margin: the rightmost buttons end at 225 + 49 = 274 and the lowest
// group box at 83 + 33 = 116.
constexpr platform::DialogTemplate kTemplate{kAccountDialog, "Tilin tiedot", 24, 25, 278, 122,
                                             false,          kControls};

}  // namespace

// The template is static data, so the reference holds for the whole run.
const platform::DialogTemplate& accountDialog() {
  return kTemplate;
}

}  // namespace tilivakka::resources
