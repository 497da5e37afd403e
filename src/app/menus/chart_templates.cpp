#include "app/menus/chart_templates.h"

#include "file/book_file.h"
#include "file/file_system.h"
#include "file/path_names.h"

#ifndef TILIVAKKA_INSTALLED_TEMPLATES
#define TILIVAKKA_INSTALLED_TEMPLATES "../share/tilivakka/mallit"
#endif

namespace tilivakka {

namespace {

bool isFolder(const std::string& path) {
  return kindOfPath(path) == PathKind::Folder;
}

}  // namespace

std::string templateFolder(const std::string& programDirectory) {
  if (programDirectory.empty()) return {};
  for (const std::string& candidate :
       {programDirectory + kFolderSeparator + "mallit",
        programDirectory + kFolderSeparator + TILIVAKKA_INSTALLED_TEMPLATES}) {
    if (isFolder(candidate)) return candidate;
  }
  return {};
}

Result<Book> bookFromTemplate(const std::string& path) {
  Book book;
  if (const BookFileRead read = readBookFile(book, path); !read) return read.refusal();
  // The chart is what a template gives; receipts of a book chosen as one stay in that book.
  book.receipts.clear();
  book.modified = false;
  book.balancesCalculated = false;
  book.untitled = true;
  book.filePath.clear();
  book.fileTitle = "UUSI";
  return book;
}

}  // namespace tilivakka
