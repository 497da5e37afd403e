/*
 * Shows modal Qt dialogs for picking a file or folder and turns the result into a ChosenFile
 * holding the full path and its last part. Opening and saving share one routine that differs by
 * purpose; the folder dialog is set up separately. Each call builds its own dialog and blocks
 * until it ends, and cancelling gives nullopt.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace tilivakka::platform {

namespace {

enum class Purpose { Open, Save };

std::optional<ChosenFile> chooseFile(Window& owner, const FileDialogSettings& settings,
                                     Purpose purpose) {
  QWidget* parent = widgetOf(owner);
  QFileDialog dialog(parent);
  // Options come first, since Qt wants them, this one above all, set before other properties.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The program asks its own question before it overwrites a file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // exec() keeps a modality set beforehand; left unset, it would block the whole application even
  // with a parent.
  dialog.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  // Qt takes the pattern from the parentheses: a type "Text" with "*.txt" becomes "Text (*.txt)".
  dialog.setNameFilters({toQt(settings.fileTypeName) + QStringLiteral(" (") +
                             toQt(settings.fileTypePattern) + QStringLiteral(")"),
                         QStringLiteral("Kaikki tiedostot (*.*)")});
  dialog.setDefaultSuffix(toQt(settings.defaultSuffix));
  if (purpose == Purpose::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet.
    dialog.setFileMode(settings.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  }
  if (!settings.initialFolder.empty()) {
    dialog.setDirectory(toQtPath(settings.initialFolder));
  }
  // Must follow setDirectory: an absolute proposed path moves the dialog to its own folder,
  // overriding initialFolder.
  if (!settings.proposedPath.empty()) {
    dialog.selectFile(toQtPath(settings.proposedPath));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString path = dialog.selectedFiles().front();
  return ChosenFile{fromQtPath(path), fromQtPath(QFileInfo(path).fileName())};
}

}  // namespace

std::optional<ChosenFile> QtFileDialogs::chooseFileToOpen(Window& owner,
                                                          const FileDialogSettings& settings) {
  return chooseFile(owner, settings, Purpose::Open);
}

std::optional<ChosenFile> QtFileDialogs::chooseFileToSave(Window& owner,
                                                          const FileDialogSettings& settings) {
  return chooseFile(owner, settings, Purpose::Save);
}

// Of the settings, only initialFolder is used here.
std::optional<ChosenFile> QtFileDialogs::chooseFolder(Window& owner,
                                                      const FileDialogSettings& settings) {
  QWidget* parent = widgetOf(owner);
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  dialog.setFileMode(QFileDialog::Directory);
  if (!settings.initialFolder.empty()) {
    dialog.setDirectory(toQtPath(settings.initialFolder));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString path = dialog.selectedFiles().front();
  // For "/srv/data" the name is "data"; for the root "/" it is empty.
  return ChosenFile{fromQtPath(path), fromQtPath(QFileInfo(path).fileName())};
}

bool QtFileDialogs::fileExists(const std::string& path) const {
  // A dangling link is a name in use: a save through it creates the file it names.
  std::error_code error;
  // Going through u8string makes the bytes count as UTF-8, not as Windows' narrow code page.
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

}  // namespace tilivakka::platform
