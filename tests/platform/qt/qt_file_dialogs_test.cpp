/*
 * Runs the application's save, open and folder dialogs as a user would, checking both how each
 * dialog is set up and what choice comes back. A WhenShown hand has to be in place before the
 * choosing call, since it acts on the dialog while that call is still running. The hand notes the
 * dialog's settings in local variables, types a name if the case has one, and accepts or rejects.
 * Only then does the call return its choice, and the expectations compare it and the notes with
 * paths in the fixture's temporary folder.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>
#include <functional>

#include "platform/qt/qt_test_application.h"
#include "support/temporary_folder.h"

namespace tilivakka::platform {
namespace {

using testing::WhenShown;
using tilivakka::testing::TemporaryFolder;

// Typed into the name field as a user types it. selectFile would leave the field as it is once
// the field has the focus, which it gets sooner or later after the dialog shows: a race.
void typeFileName(QFileDialog& dialog, const QString& name) {
  // The field is found by the object name Qt gives it inside its own widget dialog; a native
  // dialog has no such child. A failed ASSERT leaves only this helper, so the calling hand still
  // goes on to close the dialog.
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(field, nullptr);
  field->setText(name);
}

class QtFileDialogsTest : public testing::QtWidgetTest {
 protected:
  // The members are built before this body runs, so the folder is there to write into. This is the
  // one file that exists at the start of each test.
  QtFileDialogsTest() { folder.write("vanha.tvk", "x"); }

  TemporaryFolder folder;
  // Built from folder, so it must stay declared after it. Qt reports directories with forward
  // slashes, hence the conversion before comparing.
  QString folderName = QDir::fromNativeSeparators(QString::fromStdString(folder.path().string()));
  testing::OwnerWindow owner;
  QtFileDialogs files;
};

TEST_F(QtFileDialogsTest, SaveAsOffersBookFilesAddsTheSuffixAndLeavesTheOverwriteQuestionToUs) {
  struct Case {
    const char* name;
    std::string proposed;
    const char* typed;  // null: the proposed name as it stands
    std::string path;
    std::string title;
  } cases[] = {
      {"a name without suffix", "", "kassa", folder.file("kassa.tvk"), "kassa.tvk"},
      {"another suffix stays", "", "kassa.txt", folder.file("kassa.txt"), "kassa.txt"},
      {"an existing file, without a question", "", "vanha.tvk", folder.file("vanha.tvk"),
       "vanha.tvk"},
      {"the proposed name", folder.file("kirja.tvk"), nullptr, folder.file("kirja.tvk"),
       "kirja.tvk"},
  };
  for (const Case& c : cases) {
    QStringList filters;
    QString suffix, directory;
    // Both flags start at the opposite of what is expected, so a hand that never ran fails the
    // test.
    bool confirmsOverwrite = true;
    bool saving = false;
    const WhenShown<QFileDialog> hand([&](QFileDialog& dialog) {
      filters = dialog.nameFilters();
      suffix = dialog.defaultSuffix();
      directory = dialog.directory().absolutePath();
      // The option is a negative one, so it is inverted here. Were the question left on, accepting
      // vanha.tvk would open a message box that nobody answers.
      confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
      saving = dialog.acceptMode() == QFileDialog::AcceptSave;
      if (c.typed != nullptr) typeFileName(dialog, QString::fromUtf8(c.typed));
      // accept is protected in QFileDialog but public in QDialog. The cast gets past that, and as
      // the method is virtual, QFileDialog's own version still runs.
      static_cast<QDialog&>(dialog).accept();  // the dialog's own Save or Open
    });
    // File type and suffix are left at their defaults, which must give the .tvk filter and suffix
    // expected below.
    const auto chosen = files.chooseFileToSave(
        owner, {folder.path().string(), c.proposed, /*fileMustExist=*/false});
    ASSERT_TRUE(chosen.has_value()) << c.name;
    EXPECT_EQ(chosen->path, c.path) << c.name;
    EXPECT_EQ(chosen->title, c.title) << c.name;
    EXPECT_EQ(filters, QStringList({QStringLiteral("Tilivakkatiedostot (*.tvk)"),
                                    QStringLiteral("Kaikki tiedostot (*.*)")}))
        << c.name;
    EXPECT_EQ(suffix, QStringLiteral("tvk")) << c.name;
    EXPECT_EQ(directory, folderName) << c.name;
    EXPECT_FALSE(confirmsOverwrite) << c.name;
    EXPECT_TRUE(saving) << c.name;
  }
}

TEST_F(QtFileDialogsTest, TheFolderDialogListsFoldersOnlyAndGivesTheOneChosen) {
  // Must exist before the dialog is accepted: in Directory mode Qt refuses a name that is not
  // there.
  std::filesystem::create_directory(folder.file("tarkastus"));
  bool foldersOnly = false;
  QString directory;
  const WhenShown<QFileDialog> hand([&](QFileDialog& dialog) {
    // Both are needed, as Directory mode alone still lists files beside the folders.
    foldersOnly =
        dialog.fileMode() == QFileDialog::Directory && dialog.testOption(QFileDialog::ShowDirsOnly);
    directory = dialog.directory().absolutePath();
    typeFileName(dialog, QStringLiteral("tarkastus"));
    static_cast<QDialog&>(dialog).accept();
  });
  FileDialogSettings settings;
  settings.initialFolder = folder.path().string();
  const auto chosen = files.chooseFolder(owner, settings);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->path, folder.file("tarkastus"));
  EXPECT_EQ(chosen->title, "tarkastus");
  EXPECT_TRUE(foldersOnly);
  EXPECT_EQ(directory, folderName);
}

TEST_F(QtFileDialogsTest, AReportsSaveDialogOffersItsOwnKindAndSuffix) {
  struct Case {
    const char* name;
    const char* typeName;
    const char* pattern;
    const char* suffix;
    QStringList filters;
    std::string path;  // of "raportti" typed
  } cases[] = {
      {"PDF",
       "PDF-tiedostot",
       "*.pdf",
       "pdf",
       {QStringLiteral("PDF-tiedostot (*.pdf)"), QStringLiteral("Kaikki tiedostot (*.*)")},
       folder.file("raportti.pdf")},
      {"CSV",
       "CSV-tiedostot",
       "*.csv",
       "csv",
       {QStringLiteral("CSV-tiedostot (*.csv)"), QStringLiteral("Kaikki tiedostot (*.*)")},
       folder.file("raportti.csv")},
  };
  for (const Case& c : cases) {
    QStringList filters;
    QString selectedFilter, suffix, proposed;
    const WhenShown<QFileDialog> hand([&](QFileDialog& dialog) {
      filters = dialog.nameFilters();
      selectedFilter = dialog.selectedNameFilter();
      suffix = dialog.defaultSuffix();
      // Read before typing, which replaces the proposed name. value(0) gives an empty string if
      // nothing is selected.
      proposed = dialog.selectedFiles().value(0);
      typeFileName(dialog, QStringLiteral("raportti"));
      static_cast<QDialog&>(dialog).accept();
    });
    FileDialogSettings settings;
    settings.initialFolder = folder.path().string();
    // For PDF this proposes kerho-tase.pdf. The hand then types raportti without a suffix, so the
    // .pdf in the result has to come from the default suffix.
    settings.proposedPath = folder.file(std::string("kerho-tase.") + c.suffix);
    settings.fileTypeName = c.typeName;
    settings.fileTypePattern = c.pattern;
    settings.defaultSuffix = c.suffix;
    const auto chosen = files.chooseFileToSave(owner, settings);
    ASSERT_TRUE(chosen.has_value()) << c.name;
    EXPECT_EQ(chosen->path, c.path) << c.name;
    EXPECT_EQ(filters, c.filters) << c.name;
    // The report's own kind must be the filter selected at first, not the one for all files.
    EXPECT_EQ(selectedFilter, c.filters.front()) << c.name;
    EXPECT_EQ(suffix, QString::fromUtf8(c.suffix)) << c.name;
    EXPECT_EQ(proposed, QDir::fromNativeSeparators(QString::fromStdString(settings.proposedPath)))
        << c.name;
  }
}

TEST_F(QtFileDialogsTest, OpenWantsAnExistingFileAndCancelChoosesNothing) {
  struct Case {
    const char* name;
    std::function<void(QFileDialog&)> act;
    std::optional<std::string> path;
  } cases[] = {
      {"an existing file",
       [](QFileDialog& dialog) {
         typeFileName(dialog, QStringLiteral("vanha.tvk"));
         static_cast<QDialog&>(dialog).accept();  // the dialog's own Save or Open
       },
       folder.file("vanha.tvk")},
      {"cancel", [](QFileDialog& dialog) { dialog.reject(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    // Starts at a mode other than the expected one, so it has to be read from the dialog.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QString directory;
    const WhenShown<QFileDialog> hand([&](QFileDialog& dialog) {
      mode = dialog.fileMode();
      directory = dialog.directory().absolutePath();
      c.act(dialog);
    });
    const auto chosen = files.chooseFileToOpen(owner, {folder.path().string(), "", true});
    // A cancelled dialog must give no value, so presence is compared first and the paths only when
    // both sides have one.
    EXPECT_EQ(chosen.has_value(), c.path.has_value()) << c.name;
    if (chosen && c.path) {
      EXPECT_EQ(chosen->path, *c.path) << c.name;
    }
    EXPECT_EQ(mode, QFileDialog::ExistingFile) << c.name;
    EXPECT_EQ(directory, folderName) << c.name;
  }
  EXPECT_TRUE(files.fileExists(folder.file("vanha.tvk")));
  EXPECT_FALSE(files.fileExists(folder.file("uusi.tvk")));
}

}  // namespace
}  // namespace tilivakka::platform
