#pragma once

// The CSV columns' question of "Tuo tiliote...": the file's first records in a table, and which
// column is which, the separator and the decimal mark in drop-downs.

#include <QDialog>
#include <array>
#include <optional>
#include <string>

#include "bankimport/csv_format_form.h"
#include "bankimport/import_windows.h"

class QComboBox;
class QTableView;

namespace tilivakka::desktop {

/// Shows the file split by the chosen separator and asks for each field's column. "Ok" closes
/// only with a format that reads the file (checkCsvFormat; a refusal shows in a box over the
/// dialog, which stays open); "Peruuta" closes with none. Keeps its own copy of the file.
class CsvFormatDialog final : public QDialog {
 public:
  /// Opens with the question's proposal chosen; a separator or mark of 0 shows the detected
  /// separator and a comma.
  CsvFormatDialog(QWidget* parent, const CsvFormatQuestion& question);

  /// The format chosen; none until "Ok" closed the dialog.
  std::optional<CsvFormat> chosen() const { return chosen_; }

  /// What the form shows chosen now.
  CsvFormat shown() const;

  void accept() override;

 private:
  class PreviewModel;

  void showPreview(char separator);

  std::string bytes_;
  CsvPreview preview_;
  PreviewModel* model_;
  QTableView* table_;
  std::array<QComboBox*, kCsvFields.size()> columns_{};
  QComboBox* separator_;
  QComboBox* decimal_;
  std::optional<CsvFormat> chosen_;
};

/// Runs the dialog modal over parent; the format after "Ok", none after "Peruuta".
std::optional<CsvFormat> askCsvFormat(QWidget* parent, const CsvFormatQuestion& question);

}  // namespace tilivakka::desktop
