#include "resources/resources.h"

#include "model/windows1252.h"

namespace tilivakka::resources {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::kNoControlId;
using platform::MenuItem;
using namespace platform;  // the style bits

constexpr MenuItem kSeparator{"", 0, {}, true};

constexpr MenuItem kReportsMenu[] = {
    {"Alkutase", kCommandPrintOpeningBalanceSheet},
    {"Tilikartta", kCommandPrintChartOfAccounts},
    kSeparator,
    {"Päiväkirja"_w, kCommandPrintJournal},
    {"Pääkirja"_w, kCommandPrintGeneralLedger},
    kSeparator,
    {"Tuloslaskelma", kCommandPrintIncomeStatement},
    {"Tase", kCommandPrintBalanceSheet},
};

constexpr MenuItem kFileMenu[] = {
    {"Uusi", kCommandNewBook},
    kSeparator,
    {"&Hae levyltä"_w, kCommandOpenBook},
    {"Talleta", kCommandSave},
    {"Talleta nimellä..."_w, kCommandSaveAs},
    {"Talleta tilikartta", kCommandSaveChart},
    kSeparator,
    {"Tulosteet", 0, kReportsMenu},
    kSeparator,
    {"Lopeta", kCommandQuit},
};

constexpr MenuItem kReceiptsMenu[] = {
    {"Uusi kuitti", kCommandNewReceipt},
    {"Muuta kuittia", kCommandChangeReceipt},
    kSeparator,
    {"Numeroi kuitit", kCommandRenumberReceipts},
};

constexpr MenuItem kAccountsMenu[] = {
    {"Uusi tili", kCommandNewAccount},
    {"Muuta tiliä"_w, kCommandChangeAccount},
};

constexpr MenuItem kEditMenu[] = {
    {"Kumoa", kCommandUndo, {}, false, false, "Ctrl+Z"},
    {"Tee uudelleen", kCommandRedo, {}, false, false, "Ctrl+Y", "Ctrl+Shift+Z"},
};
constexpr MenuItem kCalculationMenu[] = {{"Laske", kCommandCalculate}};
constexpr MenuItem kSettingsMenu[] = {{"Yleistiedot", kCommandGeneralInfo}};
constexpr MenuItem kViewMenu[] = {
    {"Saldot", kCommandShowBalances, {}, false, false, "Ctrl+B"},
    {"Kuittiluettelo", kCommandShowReceiptList, {}, false, false, "Ctrl+L"},
    {"Tilin tapahtumat", kCommandShowAccountPostings, {}, false, false, "Ctrl+T"},
};
constexpr MenuItem kHelpMenu[] = {
    {"Ohjeet", kCommandHelp},
    kSeparator,
    {"Tietoja", kCommandAbout},
};

// The six reports of "Tulosteet" once more, for each way out of the program.
constexpr MenuItem kPreviewMenu[] = {
    {"Alkutase", kCommandPreviewFirst + 0},      {"Tilikartta", kCommandPreviewFirst + 1},
    {"Päiväkirja"_w, kCommandPreviewFirst + 2},  {"Pääkirja"_w, kCommandPreviewFirst + 3},
    {"Tuloslaskelma", kCommandPreviewFirst + 4}, {"Tase", kCommandPreviewFirst + 5},
};
constexpr MenuItem kPdfMenu[] = {
    {"Alkutase", kCommandPdfFirst + 0},
    {"Tilikartta", kCommandPdfFirst + 1},
    {"Päiväkirja"_w, kCommandPdfFirst + 2},
    {"Pääkirja"_w, kCommandPdfFirst + 3},
    {"Tuloslaskelma", kCommandPdfFirst + 4},
    {"Tase", kCommandPdfFirst + 5},
    kSeparator,
    {"Kaikki raportit", kCommandPdfAllReports},
};
constexpr MenuItem kCsvMenu[] = {
    {"Alkutase", kCommandCsvFirst + 0},
    {"Tilikartta", kCommandCsvFirst + 1},
    {"Päiväkirja"_w, kCommandCsvFirst + 2},
    {"Pääkirja"_w, kCommandCsvFirst + 3},
    {"Tuloslaskelma", kCommandCsvFirst + 4},
    {"Tase", kCommandCsvFirst + 5},
    kSeparator,
    {"Kuittiluettelo", kCommandCsvReceipts},
};
constexpr MenuItem kExportMenu[] = {
    {"Esikatselu", 0, kPreviewMenu},
    {"PDF-tiedostoksi", 0, kPdfMenu},
    {"CSV-tiedostoksi", 0, kCsvMenu},
};
constexpr MenuItem kAssociationIncomeStatementMenu[] = {
    {"Tulosta...", kCommandAssociationIncomeStatement},
    {"Esikatselu", kCommandAssociationPreviewFirst + 0},
    {"PDF-tiedostoksi...", kCommandAssociationPdfFirst + 0},
    {"CSV-tiedostoksi...", kCommandAssociationCsvFirst + 0},
};
constexpr MenuItem kAssociationBalanceSheetMenu[] = {
    {"Tulosta...", kCommandAssociationBalanceSheet},
    {"Esikatselu", kCommandAssociationPreviewFirst + 1},
    {"PDF-tiedostoksi...", kCommandAssociationPdfFirst + 1},
    {"CSV-tiedostoksi...", kCommandAssociationCsvFirst + 1},
};
constexpr MenuItem kYearEndMenu[] = {
    {"Uusi tilikausi...", kCommandNextPeriod},
    {"Uusi mallitilikartasta...", kCommandNewFromTemplate},
    kSeparator,
    {"Tuloslaskelma (yhdistys)", 0, kAssociationIncomeStatementMenu},
    {"Tase (yhdistys)", 0, kAssociationBalanceSheetMenu},
};

constexpr MenuItem kImportMenu[] = {{"Tuo tiliote...", kCommandImportStatement}};

constexpr MenuItem kMenuBar[] = {
    {"Tie&dosto", 0, kFileMenu},
    {"&Kirjaukset", 0, kReceiptsMenu},
    {"&Tilit", 0, kAccountsMenu},
    {"&Laskenta", 0, kCalculationMenu},
    {"&Asetukset", 0, kSettingsMenu},
    {"&Muokkaa", 0, kEditMenu},
    {"&Näytä"_w, 0, kViewMenu},
    {"&Vie", 0, kExportMenu},
    {"T&uo", 0, kImportMenu},
    {"Tilin&päätös"_w, 0, kYearEndMenu},
    {"O&hjeet", 0, kHelpMenu, false, true},
};

constexpr ControlTemplate kAboutControls[] = {
    {kNoControlId, ControlKind::Icon, "2502", 7, 8, 13, 13},
    {kNoControlId, ControlKind::StaticText, "Tilivakka-ohjelma", 29, 6, 87, 8},
    // The release's first two numbers, as the about box has always shown them: "v. 1.21".
    {kNoControlId, ControlKind::StaticText, "v. " TILIVAKKA_VERSION_MAJOR_MINOR, 29, 19, 33, 8},
    {kAboutOk, ControlKind::PushButton, "OK", 40, 50, 40, 14, kDefaultButton | kTabStop},
};

constexpr ControlTemplate kPickerControls[] = {
    {kPickerLabel, ControlKind::StaticText, "Valitse:", 3, 3, 63, 8},
    {kPickerList, ControlKind::ListBox, "", 4, 14, 162, 72,
     kBorder | kVerticalScroll | kTabStop | kExpandTabs},
    {kPickerOk, ControlKind::PushButton, "Ok", 40, 90, 37, 15, kDefaultButton | kTabStop},
    {kPickerCancel, ControlKind::PushButton, "Peruuta", 88, 90, 37, 15, kTabStop},
};

constexpr ControlTemplate kGeneralInfoControls[] = {
    {kNoControlId, ControlKind::StaticText, "Nimi:", 7, 8, 53, 8, kAlignRight},
    {kInfoName, ControlKind::Edit, "", 65, 6, 164, 12, kBorder | kTabStop, 38},
    {kNoControlId, ControlKind::StaticText, "Tilikauden alku:", 3, 25, 57, 8, kAlignRight},
    {kInfoPeriodStart, ControlKind::Edit, "", 65, 23, 70, 12, kBorder | kTabStop, 13},
    {kNoControlId, ControlKind::StaticText, "Tilikauden loppu:", 3, 42, 57, 8, kAlignRight},
    {kInfoPeriodEnd, ControlKind::Edit, "", 65, 40, 70, 12, kBorder | kTabStop, 13},
    {kInfoOk, ControlKind::PushButton, "Ok", 143, 22, 40, 14, kDefaultButton | kTabStop},
    {kInfoCancel, ControlKind::PushButton, "Peruuta", 190, 22, 40, 14, kTabStop},
    {kInfoHelpButton, ControlKind::PushButton, "Ohjeet", 190, 40, 40, 14, kTabStop},
};

// Laid out as "Yleistiedot", whose period fields it fills in for the next period.
constexpr ControlTemplate kNextPeriodControls[] = {
    {kNoControlId, ControlKind::StaticText, "Tilikauden alku:", 3, 8, 57, 8, kAlignRight},
    {kNextPeriodStart, ControlKind::Edit, "", 65, 6, 70, 12, kBorder | kTabStop, 13},
    {kNoControlId, ControlKind::StaticText, "Tilikauden loppu:", 3, 25, 57, 8, kAlignRight},
    {kNextPeriodEnd, ControlKind::Edit, "", 65, 23, 70, 12, kBorder | kTabStop, 13},
    {kNoControlId, ControlKind::StaticText, "Tulos tilille:", 3, 42, 57, 8, kAlignRight},
    {kNextPeriodResultAccount, ControlKind::DropDownList, "", 65, 40, 164, 80, kTabStop},
    {kNextPeriodOk, ControlKind::PushButton, "Ok", 143, 6, 40, 14, kDefaultButton | kTabStop},
    {kNextPeriodCancel, ControlKind::PushButton, "Peruuta", 190, 6, 40, 14, kTabStop},
};

constexpr DialogTemplate kAboutTemplate{kAboutDialog, "Tilit", 39,    18,
                                        121,          69,      false, kAboutControls};
constexpr DialogTemplate kPickerTemplate{kPickerDialog, "Tiedot:", 18,   18,
                                         170,           108,       true, kPickerControls};
constexpr DialogTemplate kGeneralInfoTemplate{
    kGeneralInfoDialog, "Yleistiedot", 18, 18, 235, 58, false, kGeneralInfoControls};

constexpr DialogTemplate kNextPeriodTemplate{
    kNextPeriodDialog, "Uusi tilikausi", 18, 18, 235, 58, false, kNextPeriodControls};

}  // namespace

std::span<const MenuItem> mainMenu() {
  return kMenuBar;
}

platform::HelpPages helpPages() {
  static constexpr platform::HelpTopic kTopics[] = {
      {kHelpContextGeneralInfo, "yleistiedot.html"},
      {kHelpContextAccounts, "tilit.html"},
      {kHelpContextReceipts, "kuitit.html"},
  };
  return {"index.html", kTopics};
}

std::string_view string(int id) {
  switch (id) {
    case kStringClassName:
      return "Tilit";
    case kStringWindowTitle:
      return "Tilivakka-ohjelma";
    default:
      return {};
  }
}

const DialogTemplate& aboutDialog() {
  return kAboutTemplate;
}
const DialogTemplate& pickerDialog() {
  return kPickerTemplate;
}
const DialogTemplate& generalInfoDialog() {
  return kGeneralInfoTemplate;
}
const DialogTemplate& nextPeriodDialog() {
  return kNextPeriodTemplate;
}

}  // namespace tilivakka::resources
