#pragma once

#include <string>
#include <string_view>

namespace tilivakka {

/// The folder part of a path as the system resolves it: "/srv/kassa.tvk" gives "/srv",
/// "/kassa.tvk" gives "/", and a bare "kassa.tvk" gives "." (the current folder, where the
/// system finds it).
std::string folderOf(const std::string& path);

/// The separator the system shows between folders.
#ifdef _WIN32
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

/// The path of the file by this name in folder, joined by the system's separator unless folder
/// ends with one: pathInFolder("/srv", "a.pdf") is "/srv/a.pdf", "C:\\Kirjat\\a.pdf" on Windows.
std::string pathInFolder(const std::string& folder, std::string_view name);

/// The last part of a path: "/srv/kassa.tvk" and "kassa.tvk" both give "kassa.tvk".
std::string fileNameOf(const std::string& path);

/// What is kept beside the book at bookPath under suffix: "kassa.tvk" and "KASSA.TVK" with
/// ".tilivakka" give "kassa.tilivakka" and "KASSA.tilivakka"; a book of another extension keeps
/// it ("kirja.dat.tilivakka").
std::string besideBook(const std::string& bookPath, std::string_view suffix);

}  // namespace tilivakka
