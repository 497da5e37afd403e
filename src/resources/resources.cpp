/*
 * Holds the program's menus, keys, dialog layouts, help topics and fixed strings as constant
 * tables and hands them out through small functions. The menu is a tree: an item with a child
 * table opens a submenu, an item with a command number is a leaf, and kMenuBar is the root. A
 * dialog is a table of controls plus a template that adds its number, title and size. The tables
 * live as long as the program, so the references and spans returned stay valid, and each table
 * stands above the one that points to it, because a name must be declared before its use.
 */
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

// Submenu items have command 0 too, so the flag is what marks a separator. Menus copy this one
// item wherever they need a line.
constexpr MenuItem kSeparator{"", 0, {}, true};

// Texts with letters outside ASCII carry the _w suffix, here and in the dialogs; plain ASCII texts
// go without, since their bytes are the same in Windows-1252. A new text with ä or ö needs the
// suffix.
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

// "Tulosteet" has command 0 and takes kReportsMenu as its children, so choosing a report sends
// that report's own command and never one for "Tulosteet" itself.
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

// The key texts of these two stand in the items themselves, and kMainWindowKeys has no entry for
// them. The empty child list and the two false flags are only there to reach the key fields, as
// the initialiser goes by position. Redo has a second key after the first.
constexpr MenuItem kEditMenu[] = {
    {"Kumoa", kCommandUndo, {}, false, false, "Ctrl+Z"},
    {"Tee uudelleen", kCommandRedo, {}, false, false, "Ctrl+Y", "Ctrl+Shift+Z"},
};
constexpr MenuItem kCalculationMenu[] = {{"Laske", kCommandCalculate}};
constexpr MenuItem kSettingsMenu[] = {{"Yleistiedot", kCommandGeneralInfo}};
constexpr MenuItem kViewMenu[] = {
    {"Saldot", kCommandShowBalances},
    {"Kuittiluettelo", kCommandShowReceiptList},
    {"Tilin tapahtumat", kCommandShowAccountPostings},
    {"Muutoshistoria", kCommandShowChangeHistory},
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
// The offset from kCommandPdfFirst is the report's place in the catalogue, so "Tuloslaskelma" is
// 2721 + 4 = 2725. The six reports take 2721 to 2726 and "Kaikki raportit" has 2727, which leaves
// no number for a seventh report in this range.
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
// Same order and offsets as the PDF menu: "Tase" is 2731 + 5 = 2736. The receipt list is not one
// of the six reports and has its own command 2737, directly after them, so this range is full as
// well.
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
// The three submenus repeat the same reports; which range the command falls in tells the way out,
// and the offset in it tells the report.
constexpr MenuItem kExportMenu[] = {
    {"Esikatselu", 0, kPreviewMenu},
    {"PDF-tiedostoksi", 0, kPdfMenu},
    {"CSV-tiedostoksi", 0, kCsvMenu},
};
// The income statement is offset 0 in the preview, PDF and CSV pairs: 2745, 2747 and 2749.
// Printing has a command of its own, outside the pairs.
constexpr MenuItem kAssociationIncomeStatementMenu[] = {
    {"Tulosta...", kCommandAssociationIncomeStatement},
    {"Esikatselu", kCommandAssociationPreviewFirst + 0},
    {"PDF-tiedostoksi...", kCommandAssociationPdfFirst + 0},
    {"CSV-tiedostoksi...", kCommandAssociationCsvFirst + 0},
};
// Offset 1 of the same pairs: 2746, 2748 and 2750. The pairs lie back to back, so an offset of 2
// would already be the next pair's first command; a third statement needs new numbers.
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
    {"Tasekirja...", kCommandTasekirja},
    kSeparator,
    {"Tarkastusaineisto...", kCommandAuditPack},
    {"Avaa tarkastettavaksi...", kCommandOpenForReview},
    {"Tarkastusmerkintä..."_w, kCommandAuditNote},
    {"Toiminnantarkastuskertomus...", kCommandAuditReportDraft},
};

constexpr MenuItem kImportMenu[] = {{"Tuo tiliote...", kCommandImportStatement}};

constexpr MenuItem kFinanceMenu[] = {
    {"Talousarvio...", kCommandBudget},
    {"Jäsenmaksut..."_w, kCommandMembers},
};

// The letter after & is the one Windows underlines and opens the menu with by Alt. The twelve
// letters in use (D, K, T, L, A, M, N, V, U, P, O, H) all differ, and a new menu needs a free one,
// which is why some marks stand inside the word. The order here is the order on the bar.
constexpr MenuItem kMenuBar[] = {
    {"Tie&dosto", 0, kFileMenu},      {"&Kirjaukset", 0, kReceiptsMenu},
    {"&Tilit", 0, kAccountsMenu},     {"&Laskenta", 0, kCalculationMenu},
    {"&Asetukset", 0, kSettingsMenu}, {"&Muokkaa", 0, kEditMenu},
    {"&Näytä"_w, 0, kViewMenu},       {"&Vie", 0, kExportMenu},
    {"T&uo", 0, kImportMenu},         {"Tilin&päätös"_w, 0, kYearEndMenu},
    {"Tal&ous", 0, kFinanceMenu},     {"O&hjeet", 0, kHelpMenu, false, true},
};

// Every key of the main window, so that a new one is added here and nowhere else. The first of a
// command is the one its menu item shows.
constexpr platform::CommandKey kMainWindowKeys[] = {
    {kCommandNewBook, "Ctrl+N"},
    {kCommandOpenBook, "Ctrl+O"},
    {kCommandSave, "Ctrl+S"},
    {kCommandNewReceipt, "Ins"},
    {kCommandNewReceipt, "Ctrl+Shift+N"},
    {kCommandShowBalances, "Ctrl+B"},
    {kCommandShowReceiptList, "Ctrl+L"},
    {kCommandShowAccountPostings, "Ctrl+T"},
    {kCommandPreviewAgain, "Ctrl+P"},
    {kCommandHelp, "F1"},
};

// The icon's text is its resource number, 2502, written as a string, so a change of that number
// must be made here by hand. The version macro has to be a string literal, because it is joined to
// "v. " by standing next to it.
constexpr ControlTemplate kAboutControls[] = {
    {kNoControlId, ControlKind::Icon, "2502", 7, 8, 13, 13},
    {kNoControlId, ControlKind::StaticText, "Tilivakka-ohjelma", 29, 6, 87, 8},
    // The release's first two numbers, as the about box has always shown them: "v. 1.21".
    {kNoControlId, ControlKind::StaticText, "v. " TILIVAKKA_VERSION_MAJOR_MINOR, 29, 19, 33, 8},
    {kAboutOk, ControlKind::PushButton, "OK", 40, 50, 40, 14, kDefaultButton | kTabStop},
};

// The label has an ID, unlike most static texts, so that code can reach it and replace "Valitse:".
// The list has kExpandTabs, as kOwnLines does, so its rows can hold tabs between columns; the
// other list boxes go without it.
constexpr ControlTemplate kPickerControls[] = {
    {kPickerLabel, ControlKind::StaticText, "Valitse:", 3, 3, 63, 8},
    {kPickerList, ControlKind::ListBox, "", 4, 14, 162, 72,
     kBorder | kVerticalScroll | kTabStop | kExpandTabs},
    {kPickerOk, ControlKind::PushButton, "Ok", 40, 90, 37, 15, kDefaultButton | kTabStop},
    {kPickerCancel, ControlKind::PushButton, "Peruuta", 88, 90, 37, 15, kTabStop},
};

// Each caption stands right before the field it names and is aligned right, ending at x 60, so
// that the captions meet the fields at x 65. The edit fields start empty. The help button takes
// the place under "Peruuta", in the same column at x 190.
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

// The details down the left, the members' list with its name and role beside, the checks'
// findings at the foot and the ways out along the bottom.
constexpr ControlTemplate kTasekirjaControls[] = {
    {kNoControlId, ControlKind::StaticText, "Y-tunnus:", 3, 8, 77, 8, kAlignRight},
    {kTasekirjaBusinessId, ControlKind::Edit, "", 85, 6, 70, 12, kBorder | kTabStop, 20},
    {kNoControlId, ControlKind::StaticText, "Kotipaikka:", 3, 25, 77, 8, kAlignRight},
    {kTasekirjaHomeTown, ControlKind::Edit, "", 85, 23, 120, 12, kBorder | kTabStop, 40},
    {kNoControlId, ControlKind::StaticText, "Hallitus:", 85, 41, 100, 8},
    {kTasekirjaBoard, ControlKind::ListBox, "", 85, 51, 160, 44,
     kBorder | kTabStop | kVerticalScroll},
    {kTasekirjaRemoveMember, ControlKind::PushButton, "Poista", 252, 51, 50, 14, kTabStop},
    {kNoControlId, ControlKind::StaticText, "Nimi ja rooli:", 3, 103, 77, 8, kAlignRight},
    {kTasekirjaMemberName, ControlKind::Edit, "", 85, 101, 90, 12, kBorder | kTabStop, 40},
    {kTasekirjaMemberRole, ControlKind::Edit, "", 180, 101, 65, 12, kBorder | kTabStop, 30},
    {kTasekirjaAddMember, ControlKind::PushButton, "Lisää"_w, 252, 100, 50, 14, kTabStop},
    {kNoControlId, ControlKind::StaticText, "Tarkastaja:", 3, 120, 77, 8, kAlignRight},
    {kTasekirjaAuditorKind, ControlKind::DropDownList, "", 85, 118, 90, 60, kTabStop},
    {kTasekirjaAuditorName, ControlKind::Edit, "", 180, 118, 122, 12, kBorder | kTabStop, 40},
    {kNoControlId, ControlKind::StaticText, "Kokoluokka:", 3, 137, 77, 8, kAlignRight},
    {kTasekirjaSizeClass, ControlKind::DropDownList, "", 85, 135, 90, 60, kTabStop},
    {kNoControlId, ControlKind::StaticText, "Henkilöstö:"_w, 3, 154, 77, 8, kAlignRight},
    {kTasekirjaPersonnel, ControlKind::Edit, "", 85, 152, 30, 12, kBorder | kTabStop, 6},
    {kNoControlId, ControlKind::StaticText, "Vastuusitoumukset:", 3, 171, 77, 8, kAlignRight},
    {kTasekirjaCommitments, ControlKind::Edit, "", 85, 169, 217, 12, kBorder | kTabStop, 200},
    {kNoControlId, ControlKind::StaticText, "Säilytyspaikka:"_w, 3, 188, 77, 8, kAlignRight},
    {kTasekirjaBooksKeptAt, ControlKind::Edit, "", 85, 186, 217, 12, kBorder | kTabStop, 100},
    {kNoControlId, ControlKind::StaticText, "Nollarivit:", 3, 205, 77, 8, kAlignRight},
    {kTasekirjaZeroLines, ControlKind::DropDownList, "", 85, 203, 90, 60, kTabStop},
    {kNoControlId, ControlKind::StaticText, "Talousarvio:", 182, 205, 50, 8, kAlignRight},
    {kTasekirjaWithBudget, ControlKind::DropDownList, "", 237, 203, 65, 60, kTabStop},
    {kNoControlId, ControlKind::StaticText, "Tarkistukset:", 85, 221, 100, 8},
    {kTasekirjaFindings, ControlKind::ListBox, "", 85, 231, 217, 44,
     kBorder | kTabStop | kVerticalScroll},
    {kTasekirjaPrint, ControlKind::PushButton, "Tulosta...", 3, 283, 55, 14,
     kDefaultButton | kTabStop},
    {kTasekirjaPreview, ControlKind::PushButton, "Esikatselu", 62, 283, 55, 14, kTabStop},
    {kTasekirjaPdf, ControlKind::PushButton, "PDF-tiedostoksi...", 121, 283, 75, 14, kTabStop},
    {kTasekirjaItemisationsPdf, ControlKind::PushButton, "Tase-erittelyt...", 200, 283, 65, 14,
     kTabStop},
    {kTasekirjaStore, ControlKind::PushButton, "Talleta", 3, 301, 55, 14, kTabStop},
    {kTasekirjaNotes, ControlKind::PushButton, "Liitetiedot...", 62, 301, 60, 14, kTabStop},
    {kTasekirjaOwnItemisations, ControlKind::PushButton, "Erittelyt...", 126, 301, 55, 14,
     kTabStop},
    {kTasekirjaClose, ControlKind::PushButton, "Sulje", 259, 301, 43, 14, kTabStop},
};

// The heading and text fields below the list describe one note, and "Lisää" and "Poista" stand in
// the same row as "Ok" and "Peruuta". Only "Ok" has kDefaultButton; each dialog here gives that
// style to exactly one button.
constexpr ControlTemplate kTasekirjaNotesControls[] = {
    {kNoControlId, ControlKind::StaticText, "Liitetiedot:", 7, 6, 100, 8},
    {kNotesList, ControlKind::ListBox, "", 7, 16, 246, 50, kBorder | kTabStop | kVerticalScroll},
    {kNoControlId, ControlKind::StaticText, "Otsikko:", 3, 74, 50, 8, kAlignRight},
    {kNotesHeading, ControlKind::Edit, "", 58, 72, 195, 12, kBorder | kTabStop, 60},
    {kNoControlId, ControlKind::StaticText, "Teksti:", 3, 91, 50, 8, kAlignRight},
    {kNotesText, ControlKind::Edit, "", 58, 89, 195, 12, kBorder | kTabStop, 500},
    {kNotesAdd, ControlKind::PushButton, "Lisää"_w, 58, 108, 45, 14, kTabStop},
    {kNotesRemove, ControlKind::PushButton, "Poista", 108, 108, 45, 14, kTabStop},
    {kNotesOk, ControlKind::PushButton, "Ok", 158, 108, 45, 14, kDefaultButton | kTabStop},
    {kNotesCancel, ControlKind::PushButton, "Peruuta", 208, 108, 45, 14, kTabStop},
};

// Text and amount share a row: the text field runs from x 42 to 192 and the amount from 197 to
// 253, where the list above also ends. The amount field is the one edit field here aligned right,
// as figures are.
constexpr ControlTemplate kOwnItemisationsControls[] = {
    {kNoControlId, ControlKind::StaticText, "Tili:", 3, 8, 35, 8, kAlignRight},
    {kOwnAccount, ControlKind::DropDownList, "", 42, 6, 211, 80, kTabStop},
    {kNoControlId, ControlKind::StaticText, "Erittely:", 42, 24, 100, 8},
    {kOwnLines, ControlKind::ListBox, "", 42, 34, 211, 50,
     kBorder | kTabStop | kVerticalScroll | kExpandTabs},
    {kNoControlId, ControlKind::StaticText, "Rivi:", 3, 92, 35, 8, kAlignRight},
    {kOwnText, ControlKind::Edit, "", 42, 90, 150, 12, kBorder | kTabStop, 70},
    {kOwnAmount, ControlKind::Edit, "", 197, 90, 56, 12, kBorder | kTabStop | kAlignRight, 14},
    {kOwnAdd, ControlKind::PushButton, "Lisää"_w, 42, 108, 45, 14, kTabStop},
    {kOwnRemove, ControlKind::PushButton, "Poista", 92, 108, 45, 14, kTabStop},
    {kOwnComputed, ControlKind::PushButton, "Laskettu", 142, 108, 50, 14, kTabStop},
    {kOwnOk, ControlKind::PushButton, "Ok", 158, 126, 45, 14, kDefaultButton | kTabStop},
    {kOwnCancel, ControlKind::PushButton, "Peruuta", 208, 126, 45, 14, kTabStop},
};

// The four numbers after the title are left, top, width and height. The controls have to stay
// inside the last two: the button ends at 50 + 14 = 64 of the height 69.
constexpr DialogTemplate kAboutTemplate{kAboutDialog, "Tilit", 39,    18,
                                        121,          69,      false, kAboutControls};
constexpr DialogTemplate kPickerTemplate{kPickerDialog, "Tiedot:", 18,   18,
                                         170,           108,       true, kPickerControls};
// The help button is the control nearest the corner, ending at 190 + 40 = 230 of 235 across and at
// 40 + 14 = 54 of 58 down.
constexpr DialogTemplate kGeneralInfoTemplate{
    kGeneralInfoDialog, "Yleistiedot", 18, 18, 235, 58, false, kGeneralInfoControls};

// The account list starts at 40 and is 80 high, past the dialog's 58. In a Windows dialog that
// height takes in the opened list, not just the closed box, so it should not be cut to fit.
constexpr DialogTemplate kNextPeriodTemplate{
    kNextPeriodDialog, "Uusi tilikausi", 18, 18, 235, 58, false, kNextPeriodControls};

// The widest rows end at x 302 of 308, and the lower row of buttons at 301 + 14 = 315 of 320. A
// further row of fields means moving everything under it, both button rows included, and raising
// the height by as much. "Tulosta..." is the default button here, so Enter means printing rather
// than storing or closing.
constexpr DialogTemplate kTasekirjaTemplate{kTasekirjaDialog,  "Tasekirja", 18, 18, 308, 320, false,
                                            kTasekirjaControls};
constexpr DialogTemplate kTasekirjaNotesTemplate{
    kTasekirjaNotesDialog, "Muut liitetiedot", 18, 18, 260, 128, false, kTasekirjaNotesControls};
// The receipt on top, then whether it was checked and the auditor's words on it.
constexpr ControlTemplate kAuditNoteControls[] = {
    {kAuditNoteReceipt, ControlKind::StaticText, "", 3, 6, 254, 8},
    {kNoControlId, ControlKind::StaticText, "Tarkastettu:", 3, 23, 57, 8, kAlignRight},
    {kAuditNoteChecked, ControlKind::DropDownList, "", 65, 21, 70, 40, kTabStop},
    {kNoControlId, ControlKind::StaticText, "Kommentti:", 3, 40, 57, 8, kAlignRight},
    {kAuditNoteComment, ControlKind::Edit, "", 65, 38, 192, 12, kBorder | kTabStop, 200},
    {kAuditNoteOk, ControlKind::PushButton, "Ok", 170, 58, 40, 14, kDefaultButton | kTabStop},
    {kAuditNoteCancel, ControlKind::PushButton, "Peruuta", 217, 58, 40, 14, kTabStop},
};
// The top text is empty in the table but has an ID, so the receipt can be written into it when the
// dialog is shown. The buttons end at 58 + 14 = 72 of 78.
constexpr DialogTemplate kAuditNoteTemplate{
    kAuditNoteDialog, "Tarkastusmerkintä"_w, 18, 18, 260, 78, false, kAuditNoteControls};
constexpr DialogTemplate kOwnItemisationsTemplate{
    kOwnItemisationsDialog, "Omat erittelyt", 18, 18, 260, 146, false, kOwnItemisationsControls};

}  // namespace

// Only the twelve top items are in the span; the rest of the tree is reached through their
// children.
std::span<const MenuItem> mainMenu() {
  return kMenuBar;
}

// A command may come more than once: kCommandNewReceipt has Ins and then Ctrl+Shift+N, and Ins,
// being first, is the one the menu shows. The order of the table therefore matters for such
// commands.
std::span<const platform::CommandKey> mainWindowKeys() {
  return kMainWindowKeys;
}

// Tells whether a command falls in one of the two preview ranges, 2711 to 2716 for the six reports
// or 2745 to 2746 for the association's two statements. The upper bounds are exclusive, so 2747,
// the first association PDF command, gives false. kCommandPreviewAgain, 2719, gives false too,
// although it concerns a preview. The 6 and the 2 must grow along with the menus above.
bool isPreviewCommand(int command) {
  return (command >= kCommandPreviewFirst && command < kCommandPreviewFirst + 6) ||
         (command >= kCommandAssociationPreviewFirst &&
          command < kCommandAssociationPreviewFirst + 2);
}

platform::HelpPages helpPages() {
  // Static, so that the table outlives the call and the returned value can go on referring to it.
  // Each entry ties a help context number to its page.
  static constexpr platform::HelpTopic kTopics[] = {
      {kHelpContextGeneralInfo, "yleistiedot.html"},
      {kHelpContextAccounts, "tilit.html"},
      {kHelpContextReceipts, "kuitit.html"},
  };
  return {"index.html", kTopics};
}

// Gives the fixed text for a string number. The known texts are literals and so end in a null
// character.
std::string_view string(int id) {
  switch (id) {
    case kStringClassName:
      return "Tilit";
    case kStringWindowTitle:
      return "Tilivakka-ohjelma";
    default:
      // An unknown number gives an empty view whose data() is null, so it must not go to a
      // function that expects a C string.
      return {};
  }
}

// This and the accessors below return the one shared template by reference, without a copy. A new
// dialog needs a number in resource_ids.h, a control table, a template and an accessor like these.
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
const DialogTemplate& tasekirjaDialog() {
  return kTasekirjaTemplate;
}
const DialogTemplate& tasekirjaNotesDialog() {
  return kTasekirjaNotesTemplate;
}
const DialogTemplate& ownItemisationsDialog() {
  return kOwnItemisationsTemplate;
}
const DialogTemplate& auditNoteDialog() {
  return kAuditNoteTemplate;
}

}  // namespace tilivakka::resources
