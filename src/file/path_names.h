#pragma once

#include <string>
#include <string_view>

namespace tilivakka {

/// The folder part of a path as the system resolves it: "/srv/kassa.tvk" gives "/srv",
/// "/kassa.tvk" gives "/", and a bare "kassa.tvk" gives "." (the current folder, where the
/// system finds it).
std::string folderOf(const std::string& path);

/// The last part of a path: "/srv/kassa.tvk" and "kassa.tvk" both give "kassa.tvk".
std::string fileNameOf(const std::string& path);

/// What is kept beside the book at bookPath under suffix: "kassa.tvk" and "KASSA.TVK" with
/// ".tilivakka" give "kassa.tilivakka" and "KASSA.tilivakka"; a book of another extension keeps
/// it ("kirja.dat.tilivakka").
std::string besideBook(const std::string& bookPath, std::string_view suffix);

}  // namespace tilivakka
