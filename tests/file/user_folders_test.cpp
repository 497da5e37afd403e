/*
 * Checks how the documents folder is found in the text of a user-dirs file, given the home folder,
 * and which lines yield no folder at all.
 */
#include "file/user_folders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tilivakka {
namespace {

TEST(UserFolders, TheDocumentsFolderIsTheOneUserDirsNames) {
  // An empty optional means no usable line: the value must be quoted and, once $HOME is replaced,
  // be an absolute path other than home itself. A trailing slash is dropped.
  const struct Case {
    const char* name;
    const char* userDirs;
    std::optional<std::string> folder;
  } cases[] = {
      {"under home",
       "# xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Työpöytä\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Asiakirjat\"\n",
       "/home/anna/Asiakirjat"},
      {"an absolute path, blanks and CR LF", "  XDG_DOCUMENTS_DIR=\"/srv/kirjat/\"\r\n",
       "/srv/kirjat"},
      {"home itself means none", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},
      {"a relative path", "XDG_DOCUMENTS_DIR=\"Asiakirjat\"\n", std::nullopt},
      {"no quotes", "XDG_DOCUMENTS_DIR=$HOME/Asiakirjat\n", std::nullopt},
      {"commented out", "# XDG_DOCUMENTS_DIR=\"$HOME/Asiakirjat\"\n", std::nullopt},
      {"no such line", "XDG_MUSIC_DIR=\"$HOME/Musiikki\"\n", std::nullopt},
      {"an empty file", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(documentsFolderIn(c.userDirs, "/home/anna"), c.folder) << c.name;
  }
}

}  // namespace
}  // namespace tilivakka
