/*
 * Checks the names and labels that controlLabels works out for the controls of a dialog template.
 * Its answer runs parallel to the template's controls, entry i describing control i, and the tests
 * lean on that to get from a label back to an ID or a text. The program's real dialogs are checked
 * first for completeness and then for exact wording; a small made-up dialog at the end pins down
 * the geometry, where a few units decide which text a field gets.
 */
#include "platform/control_labels.h"

#include <gtest/gtest.h>

#include <map>

#include "model/windows1252.h"
#include "resources/resources.h"

namespace tilivakka::platform {
namespace {

namespace ids = resources;

// The names of the fields by ID, UTF-8.
std::map<int, std::string> namesOf(const DialogTemplate& dialog) {
  // Controls without a name are left out of the map, so comparing it with an expected map catches
  // a missing name as well as a name given to a control that should have none.
  const std::vector<ControlLabel> labels = controlLabels(dialog);
  std::map<int, std::string> names;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].name.empty()) names[dialog.controls[i].id] = windows1252ToUtf8(labels[i].name);
  }
  return names;
}

// The completeness test covers just the dialogs listed here, so a new dialog has to be added by
// hand.
const DialogTemplate* const kEveryDialog[] = {
    &resources::aboutDialog(),          &resources::pickerDialog(),
    &resources::generalInfoDialog(),    &resources::nextPeriodDialog(),
    &resources::receiptDialog(),        &resources::accountDialog(),
    &resources::tasekirjaDialog(),      &resources::tasekirjaNotesDialog(),
    &resources::ownItemisationsDialog()};

TEST(ControlLabels, EveryFieldOfEveryDialogHasAName) {
  for (const DialogTemplate* dialog : kEveryDialog) {
    const std::vector<ControlLabel> labels = controlLabels(*dialog);
    // The loop uses one index for both lists, so a difference in length must stop the test here.
    ASSERT_EQ(labels.size(), dialog->controls.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const ControlKind kind = dialog->controls[i].kind;
      const bool field = kind == ControlKind::Edit || kind == ControlKind::ListBox ||
                         kind == ControlKind::DropDownList;
      // This holds in both directions: the three field kinds must have a name, and the other
      // kinds, such as buttons and static texts, must not.
      EXPECT_EQ(labels[i].name.empty(), !field)
          << windows1252ToUtf8(dialog->caption) << ", control " << dialog->controls[i].id;
    }
  }
}

TEST(ControlLabels, TheDialogsFieldsAreNamedAsTheirTextsReadOnTheScreen) {
  // A name can join two texts. The row's text "Alkusaldo:" loses its colon and is followed by the
  // column's "DEBET", giving "Alkusaldo DEBET".
  EXPECT_EQ(namesOf(resources::accountDialog()),
            (std::map<int, std::string>{{ids::kAccountNumber, "Numero"},
                                        {ids::kAccountType, "Tyyppi"},
                                        {ids::kAccountName, "Selite"},
                                        {ids::kAccountOpeningDebit, "Alkusaldo DEBET"},
                                        {ids::kAccountOpeningCredit, "Alkusaldo KREDIT"},
                                        {ids::kAccountBalanceDebit, "Saldo DEBET"},
                                        {ids::kAccountBalanceCredit, "Saldo KREDIT"},
                                        {ids::kAccountRangeStart, "Rajat Alku"},
                                        {ids::kAccountRangeEnd, "Rajat Loppu"}}));
  std::map<int, std::string> receipt{
      {ids::kReceiptEntryNumber, "Numero"},   {ids::kReceiptNumber, "Kuitin numero"},
      {ids::kReceiptText, "Selitys"},         {ids::kReceiptDate, "Päiväys"},
      {ids::kReceiptDebitSum, "Summa DEBET"}, {ids::kReceiptCreditSum, "Summa KREDIT"}};
  // The receipt has four lines, and the ID of a field on line k is the first line's ID plus k, so
  // each of these ID ranges must stay consecutive. The account, name and type fields of a line
  // share one heading.
  for (int k = 0; k < 4; ++k) {
    for (const int id : {ids::kReceiptLineAccount, ids::kReceiptLineName, ids::kReceiptLineType}) {
      receipt[id + k] = "Tili";
    }
    receipt[ids::kReceiptLineDebit + k] = "DEBET";
    receipt[ids::kReceiptLineCredit + k] = "KREDIT";
  }
  EXPECT_EQ(namesOf(resources::receiptDialog()), receipt);
  EXPECT_EQ(namesOf(resources::pickerDialog()),
            (std::map<int, std::string>{{ids::kPickerList, "Valitse"}}));
  EXPECT_EQ(namesOf(resources::generalInfoDialog()),
            (std::map<int, std::string>{{ids::kInfoName, "Nimi"},
                                        {ids::kInfoPeriodStart, "Tilikauden alku"},
                                        {ids::kInfoPeriodEnd, "Tilikauden loppu"}}));
  EXPECT_EQ(namesOf(resources::nextPeriodDialog()),
            (std::map<int, std::string>{{ids::kNextPeriodStart, "Tilikauden alku"},
                                        {ids::kNextPeriodEnd, "Tilikauden loppu"},
                                        {ids::kNextPeriodResultAccount, "Tulos tilille"}}));
}

TEST(ControlLabels, ARowsTextLabelsTheFieldItStandsBesideAndTheOthersOnlyShareItsName) {
  const DialogTemplate& dialog = resources::accountDialog();
  const std::vector<ControlLabel> labels = controlLabels(dialog);
  const auto labelOf = [&](int id) {
    // The label is an index into dialog.controls, or empty. The ID must exist in the dialog,
    // because the result of controlIndex is used unchecked.
    const ControlIndex label = labels[*controlIndex(dialog, id)].label;
    return label ? windows1252ToUtf8(dialog.controls[*label].text) : std::string("none");
  };
  EXPECT_EQ(labelOf(ids::kAccountOpeningDebit), "Alkusaldo:");
  // The credit field is still named "Alkusaldo KREDIT", but only the debit field, the first on the
  // row, is tied to the text itself.
  EXPECT_EQ(labelOf(ids::kAccountOpeningCredit), "none");
  EXPECT_EQ(labelOf(ids::kAccountType), "Tyyppi:");
}

TEST(ControlLabels, ARowLabelIsTheNearestTextLeftOfTheFieldAndAHeadingStaysInItsFrame) {
  // Positions are x, y, width and height. Two texts stand left of field 1 at x 44: one ends at 20
  // and the other at 42, so the second wins, and its "&" and " :" are dropped. The frame spans y
  // 30 to 60, which leaves "Otsikko" at y 20 above it and "Sarake" at y 60 below it.
  static constexpr ControlTemplate kControls[] = {
      {kNoControlId, ControlKind::StaticText, "&Nimi:", 0, 0, 20, 8},
      {kNoControlId, ControlKind::StaticText, "&Toinen nimi :", 22, 0, 20, 8},
      {1, ControlKind::Edit, "", 44, 0, 40, 12},
      {kNoControlId, ControlKind::StaticText, "Otsikko", 44, 20, 40, 8},
      {kNoControlId, ControlKind::GroupBox, "Kehys", 40, 30, 60, 30},
      {2, ControlKind::Edit, "", 44, 40, 40, 12},
      {kNoControlId, ControlKind::StaticText, "Sarake", 44, 60, 40, 8},
      {3, ControlKind::ListBox, "", 44, 70, 40, 30},
      {4, ControlKind::DropDownList, "", 90, 70, 40, 30},
  };
  static constexpr DialogTemplate kDialog{1, "Testi", 0, 0, 140, 110, false, kControls};
  const std::vector<ControlLabel> labels = controlLabels(kDialog);
  EXPECT_EQ(labels[2].name, "Toinen nimi");
  EXPECT_EQ(labels[2].label, ControlIndex(1));
  // "Otsikko" lies outside the frame the field is in: a field without a name of its own takes
  // none from over the frame, and there is no field left of it to take one from.
  EXPECT_EQ(labels[5].name, "");
  EXPECT_EQ(labels[5].label, std::nullopt);
  EXPECT_EQ(labels[7].name, "Sarake");
  // A heading above gives a field its name but is not reported as its label; only a text on the
  // field's row is.
  EXPECT_EQ(labels[7].label, std::nullopt);
  // Nothing stands above field 4 at x 90, so it takes the name of the list on its left.
  EXPECT_EQ(labels[8].name, "Sarake");
}

}  // namespace
}  // namespace tilivakka::platform
