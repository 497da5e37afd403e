#pragma once

// Resource and command numbers, grouped by owner.

namespace tilivakka::resources {

// The main menu's commands.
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
inline constexpr int kCommandShowBalances = 2671;
inline constexpr int kCommandShowReceiptList = 2672;
inline constexpr int kCommandShowAccountPostings = 2673;
inline constexpr int kCommandShowChangeHistory = 2674;
// "Vie": a report's preview, PDF file and CSV file, by the catalogue's order of the six reports
// (first + 0 is "Alkutase", first + 5 "Tase").
inline constexpr int kCommandPreviewFirst = 2711;
// The report last previewed, once more: a key only, with no item of its own.
inline constexpr int kCommandPreviewAgain = 2719;
inline constexpr int kCommandPdfFirst = 2721;
inline constexpr int kCommandPdfAllReports = 2727;
inline constexpr int kCommandCsvFirst = 2731;
inline constexpr int kCommandCsvReceipts = 2737;
inline constexpr int kReportsInCatalogue = 6;
// "Tilinpäätös".
inline constexpr int kCommandTasekirja = 2740;
inline constexpr int kCommandNextPeriod = 2741;
inline constexpr int kCommandNewFromTemplate = 2742;
inline constexpr int kCommandAssociationIncomeStatement = 2743;
inline constexpr int kCommandAssociationBalanceSheet = 2744;
// The same two statements' preview, PDF file and CSV file: income statement first.
inline constexpr int kCommandAssociationPreviewFirst = 2745;
inline constexpr int kCommandAssociationPdfFirst = 2747;
inline constexpr int kCommandAssociationCsvFirst = 2749;
// The auditor's: the pack of the book, and a book opened only to be looked at.
inline constexpr int kCommandAuditPack = 2752;
inline constexpr int kCommandOpenForReview = 2753;
inline constexpr int kCommandAuditNote = 2754;
inline constexpr int kCommandAuditReportDraft = 2755;
// "Tuo".
inline constexpr int kCommandImportStatement = 2751;
// "Talous".
inline constexpr int kCommandBudget = 2770;
inline constexpr int kCommandMembers = 2771;
// "Muokkaa".
inline constexpr int kCommandUndo = 2761;
inline constexpr int kCommandRedo = 2762;
// Posted by the views: the record they asked for, opened once the running command has ended.
inline constexpr int kCommandEditAccountOfView = 2681;
inline constexpr int kCommandEditReceiptOfView = 2682;
// Posted when a later start of the program names a book: opened once the running command ends.
inline constexpr int kCommandOpenBookOfSecondStart = 2683;
// Posted by "Saapuneet tositteet": a new receipt for an inbox file, once the running command ends.
inline constexpr int kCommandNewReceiptFromInbox = 2688;
inline constexpr int kCommandHelp = 101;
inline constexpr int kCommandAbout = 2701;

// Strings.
inline constexpr int kStringClassName = 2200;
inline constexpr int kStringWindowTitle = 2202;

// Dialogs.
inline constexpr int kReceiptDialog = 2102;
inline constexpr int kAccountDialog = 2103;
inline constexpr int kAboutDialog = 2104;
inline constexpr int kPickerDialog = 2105;
inline constexpr int kGeneralInfoDialog = 2106;
inline constexpr int kNextPeriodDialog = 2107;
inline constexpr int kTasekirjaDialog = 2112;
inline constexpr int kTasekirjaNotesDialog = 2113;
inline constexpr int kOwnItemisationsDialog = 2114;
inline constexpr int kAuditNoteDialog = 2115;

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

// The next period's dialog "Uusi tilikausi".
inline constexpr int kNextPeriodStart = 3001;
inline constexpr int kNextPeriodEnd = 3002;
inline constexpr int kNextPeriodResultAccount = 3003;
inline constexpr int kNextPeriodOk = 3004;
inline constexpr int kNextPeriodCancel = 3005;

// The tasekirja's dialog "Tasekirja".
inline constexpr int kTasekirjaBusinessId = 3301;
inline constexpr int kTasekirjaHomeTown = 3302;
inline constexpr int kTasekirjaBoard = 3303;
inline constexpr int kTasekirjaMemberName = 3304;
inline constexpr int kTasekirjaMemberRole = 3305;
inline constexpr int kTasekirjaAddMember = 3306;
inline constexpr int kTasekirjaRemoveMember = 3307;
inline constexpr int kTasekirjaAuditorKind = 3308;
inline constexpr int kTasekirjaAuditorName = 3309;
inline constexpr int kTasekirjaSizeClass = 3310;
inline constexpr int kTasekirjaPersonnel = 3311;
inline constexpr int kTasekirjaCommitments = 3312;
inline constexpr int kTasekirjaBooksKeptAt = 3313;
inline constexpr int kTasekirjaZeroLines = 3314;
inline constexpr int kTasekirjaFindings = 3315;
inline constexpr int kTasekirjaPrint = 3316;
inline constexpr int kTasekirjaPreview = 3317;
inline constexpr int kTasekirjaPdf = 3318;
inline constexpr int kTasekirjaItemisationsPdf = 3319;
inline constexpr int kTasekirjaStore = 3320;
inline constexpr int kTasekirjaClose = 3321;
inline constexpr int kTasekirjaNotes = 3322;
inline constexpr int kTasekirjaOwnItemisations = 3323;
inline constexpr int kTasekirjaWithBudget = 3324;

// The tasekirja's further notes, "Muut liitetiedot".
inline constexpr int kNotesList = 3341;
inline constexpr int kNotesHeading = 3342;
inline constexpr int kNotesText = 3343;
inline constexpr int kNotesAdd = 3344;
inline constexpr int kNotesRemove = 3345;
inline constexpr int kNotesOk = 3346;
inline constexpr int kNotesCancel = 3347;

// The treasurer's own itemisations, "Omat erittelyt".
inline constexpr int kOwnAccount = 3361;
inline constexpr int kOwnLines = 3362;
inline constexpr int kOwnText = 3363;
inline constexpr int kOwnAmount = 3364;
inline constexpr int kOwnAdd = 3365;
inline constexpr int kOwnRemove = 3366;
inline constexpr int kOwnComputed = 3367;
inline constexpr int kOwnOk = 3368;
inline constexpr int kOwnCancel = 3369;

// The auditor's note on a receipt.
inline constexpr int kAuditNoteReceipt = 3371;
inline constexpr int kAuditNoteChecked = 3372;
inline constexpr int kAuditNoteComment = 3373;
inline constexpr int kAuditNoteOk = 3374;
inline constexpr int kAuditNoteCancel = 3375;

// The receipt dialog; the controls of posting line k (0 to 3) add k to the first line's ID.
inline constexpr int kReceiptEntryNumber = 2301;
inline constexpr int kReceiptNumber = 2302;
inline constexpr int kReceiptText = 2303;
inline constexpr int kReceiptDate = 2304;
inline constexpr int kReceiptCopyText = 2306;
inline constexpr int kReceiptOk = 2311;
inline constexpr int kReceiptOkNext = 2312;
inline constexpr int kReceiptCancel = 2313;
inline constexpr int kReceiptDelete = 2314;
inline constexpr int kReceiptPrevious = 2315;
inline constexpr int kReceiptNext = 2316;
inline constexpr int kReceiptClose = 2317;
inline constexpr int kReceiptLineAccount = 2321;
inline constexpr int kReceiptLinePick = 2331;
inline constexpr int kReceiptLineName = 2341;
inline constexpr int kReceiptLineType = 2351;
inline constexpr int kReceiptLineDebit = 2361;
inline constexpr int kReceiptLineCredit = 2371;
inline constexpr int kReceiptDebitSum = 2381;
inline constexpr int kReceiptCreditSum = 2382;
inline constexpr int kReceiptLinesFrame = 2391;

// The account dialog.
inline constexpr int kAccountNumber = 2401;
inline constexpr int kAccountName = 2402;
inline constexpr int kAccountType = 2403;
inline constexpr int kAccountOk = 2411;
inline constexpr int kAccountOkNext = 2412;
inline constexpr int kAccountCancel = 2413;
inline constexpr int kAccountDelete = 2414;
inline constexpr int kAccountPrevious = 2415;
inline constexpr int kAccountNext = 2416;
inline constexpr int kAccountClose = 2417;
inline constexpr int kAccountOpeningDebit = 2421;
inline constexpr int kAccountOpeningCredit = 2422;
inline constexpr int kAccountBalanceDebit = 2423;
inline constexpr int kAccountBalanceCredit = 2424;
inline constexpr int kAccountRangeEnd = 2431;
inline constexpr int kAccountRangeStart = 2432;

// Help buttons and help contexts.
inline constexpr int kAccountHelpButton = 3102;
inline constexpr int kReceiptHelpButton = 3103;
inline constexpr int kInfoHelpButton = 3104;
inline constexpr int kHelpContextGeneralInfo = 1002;
inline constexpr int kHelpContextAccounts = 1003;
inline constexpr int kHelpContextReceipts = 1004;

}  // namespace tilivakka::resources
