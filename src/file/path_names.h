#pragma once

#include <string>

namespace tilivakka {

/// The folder part of a path as the system resolves it: "/srv/kassa.tvk" gives "/srv",
/// "/kassa.tvk" gives "/", and a bare "kassa.tvk" gives "." (the current folder, where the
/// system finds it).
std::string folderOf(const std::string& path);

/// The last part of a path: "/srv/kassa.tvk" and "kassa.tvk" both give "kassa.tvk".
std::string fileNameOf(const std::string& path);

}  // namespace tilivakka
