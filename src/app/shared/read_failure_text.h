#pragma once

// The reader's reason in the user's words, for the line a batch command prints under "Tiedoston
// lukeminen epäonnistui!!!".

#include <string>
#include <string_view>

#include "file/atomic_file.h"
#include "file/book_file.h"

namespace tilivakka {

/// Why a file could not be read, in a few Finnish words (Windows-1252): "tiedostoa ei ole".
std::string_view fileReadFailureText(FileReadFailure failure);

/// The file's name and why the reader stopped, Windows-1252 (the name as the program shows
/// texts): "kassa.tvk: ei ole kirjanpitotiedosto: rivi 5, tilin tyyppi: ei ole luku".
std::string bookReadFailureText(const std::string& path, const BookFileError& error);

/// The file's name and why readWholeFile with largest could not read it.
std::string fileReadFailureText(const std::string& path, std::size_t largest);

}  // namespace tilivakka
