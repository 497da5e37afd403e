#pragma once

// Resource and command numbers, grouped by owner.

namespace tilivakka::resources {

// Menu 2601 and its commands.
inline constexpr int kMainMenu = 2601;
inline constexpr int kCommandNewBook = 2611;
inline constexpr int kCommandOpenBook = 2612;
inline constexpr int kCommandSave = 2613;
inline constexpr int kCommandSaveAs = 2614;
inline constexpr int kCommandSaveChart = 2615;
inline constexpr int kCommandQuit = 2616;
inline constexpr int kCommandNewReceipt = 2621;
inline constexpr int kCommandChangeReceipt = 2622;
inline constexpr int kCommandRenumberReceipts = 2623;
inline constexpr int kCommandNewAccount = 2631;
inline constexpr int kCommandChangeAccount = 2632;
inline constexpr int kCommandCalculate = 2641;
inline constexpr int kCommandPrintOpeningBalanceSheet = 2651;
inline constexpr int kCommandPrintChartOfAccounts = 2652;
inline constexpr int kCommandPrintJournal = 2653;
inline constexpr int kCommandPrintGeneralLedger = 2654;
inline constexpr int kCommandPrintIncomeStatement = 2655;
inline constexpr int kCommandPrintBalanceSheet = 2656;
inline constexpr int kCommandGeneralInfo = 2661;
inline constexpr int kCommandHelp = 101;
inline constexpr int kCommandAbout = 2701;

// Strings and the icon.
inline constexpr int kStringClassName = 2200;
inline constexpr int kStringWindowTitle = 2202;
inline constexpr int kIcon = 2502;

// Dialogs.
inline constexpr int kReceiptDialog = 2102;
inline constexpr int kAccountDialog = 2103;
inline constexpr int kAboutDialog = 2104;
inline constexpr int kPickerDialog = 2105;
inline constexpr int kGeneralInfoDialog = 2106;

// The about box.
inline constexpr int kAboutOk = 2501;

// The picker.
inline constexpr int kPickerLabel = 2801;
inline constexpr int kPickerList = 2802;
inline constexpr int kPickerOk = 2803;
inline constexpr int kPickerCancel = 2804;

// The general information dialog.
inline constexpr int kInfoOk = 2901;
inline constexpr int kInfoCancel = 2902;
inline constexpr int kInfoName = 2903;
inline constexpr int kInfoPeriodStart = 2904;
inline constexpr int kInfoPeriodEnd = 2905;

// Help buttons and help contexts.
inline constexpr int kAccountHelpButton = 3102;
inline constexpr int kReceiptHelpButton = 3103;
inline constexpr int kInfoHelpButton = 3104;
inline constexpr int kHelpContextGeneralInfo = 1002;
inline constexpr int kHelpContextAccounts = 1003;
inline constexpr int kHelpContextReceipts = 1004;

}  // namespace tilivakka::resources
