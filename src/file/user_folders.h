#pragma once

// The user's own folders as the desktop names them (XDG user directories).

#include <optional>
#include <string>
#include <string_view>

namespace tilivakka {

/// The documents folder that the text of a user-dirs.dirs file names: its XDG_DOCUMENTS_DIR
/// line, "$HOME" at its start standing for home. None when the line is missing, is not an
/// absolute path or names home itself (the desktop's way of saying there is no such folder).
/// documentsFolderIn("XDG_DOCUMENTS_DIR=\"$HOME/Asiakirjat\"\n", "/home/anna") is
/// "/home/anna/Asiakirjat".
std::optional<std::string> documentsFolderIn(std::string_view userDirs, std::string_view home);

/// The user's documents folder: the one user-dirs.dirs (under XDG_CONFIG_HOME, else
/// ~/.config) names when it is a folder, else the home folder; empty without a home folder.
std::string userDocumentsFolder();

}  // namespace tilivakka
