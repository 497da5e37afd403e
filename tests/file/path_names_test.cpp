#include "file/path_names.h"

#include <gtest/gtest.h>

namespace tilivakka {
namespace {

TEST(PathNames, FolderAndNameOfEveryShapeOfPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      // A bare name is found in the current folder, so that is where a dialog or a temporary
      // file beside it belongs.
      {"kassa.tvk", ".", "kassa.tvk"},
      {"/kassa.tvk", "/", "kassa.tvk"},
      {"/srv/kirjat/kassa.tvk", "/srv/kirjat", "kassa.tvk"},
      {"kirjat/kassa.tvk", "kirjat", "kassa.tvk"},
      {"./kassa.tvk", ".", "kassa.tvk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace tilivakka
