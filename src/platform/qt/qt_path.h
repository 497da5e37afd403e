#pragma once

// Where the program's paths meet Qt's. The program keeps UTF-8 with the system's own
// separators; Qt writes "/" everywhere, and its QFile::encodeName gives Windows' ANSI code page,
// in which a name outside that page loses its letters.

#include <QDir>
#include <QFile>
#include <QString>
#include <string>

namespace tilivakka::platform {

/// A path of the program as Qt takes it.
inline QString toQtPath(const std::string& path) {
#ifdef _WIN32
  return QString::fromStdString(path);
#else
  return QFile::decodeName(path.c_str());
#endif
}

/// A path from Qt as the program keeps it: "C:\Kirjat\kassa ä.tvk" on Windows (UTF-8).
inline std::string fromQtPath(const QString& path) {
#ifdef _WIN32
  return QDir::toNativeSeparators(path).toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace tilivakka::platform
