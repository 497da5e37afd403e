/*
 * Looks for the folder of chart templates in a directory tree that grows step by step, from
 * nothing found to the installed place and then to the one beside the program.
 */
#include "app/menus/chart_templates.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file/path_names.h"
#include "support/temporary_folder.h"

namespace tilivakka {
namespace {

TEST(ChartTemplates, TheFolderIsFoundBesideTheProgramOrWhereItIsInstalled) {
  testing::TemporaryFolder root;
  std::filesystem::create_directories(root.file("usr/bin"));
  EXPECT_EQ(templateFolder(root.file("usr/bin")), "");
  EXPECT_EQ(templateFolder(""), "");
  std::filesystem::create_directories(root.file("usr/share/tilivakka/mallit"));
  EXPECT_EQ(templateFolder(root.file("usr/bin")),
            root.file("usr/bin") + kFolderSeparator + "../share/tilivakka/mallit");
  // Both folders exist from here on, so the one beside the program must win.
  std::filesystem::create_directories(root.file("usr/bin/mallit"));
  EXPECT_EQ(templateFolder(root.file("usr/bin")),
            root.file("usr/bin") + kFolderSeparator + "mallit");
}

}  // namespace
}  // namespace tilivakka
