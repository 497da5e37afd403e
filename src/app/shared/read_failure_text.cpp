/*
 * Puts the reader's error values into Finnish words for one line of Windows-1252 output. A book
 * that could not be read at all gets the file's own reason, found by examining the path again; one
 * that was read but did not parse gets the line, the field and the problem, joined from the two
 * tables below.
 */
#include "app/shared/read_failure_text.h"

#include "model/windows1252.h"

namespace tilivakka {

namespace {

// Texts with letters outside ASCII carry the _w suffix; the others do without, as ASCII bytes are
// the same in UTF-8 and Windows-1252. The switch has no default, so a compiler can warn when a new
// enumerator lacks its text, and "?" is left for a value outside the enumeration.
std::string_view fieldText(BookFileField field) {
  switch (field) {
    case BookFileField::File:
      return "tiedosto";
    case BookFileField::AccountCount:
      return "tilien määrä"_w;
    case BookFileField::AccountNumber:
      return "tilin numero";
    case BookFileField::AccountType:
      return "tilin tyyppi";
    case BookFileField::OpeningDebit:
      return "alkusaldo debet";
    case BookFileField::OpeningCredit:
      return "alkusaldo kredit";
    case BookFileField::RangeStart:
      return "summavälin alku"_w;
    case BookFileField::RangeEnd:
      return "summavälin loppu"_w;
    case BookFileField::ReceiptCount:
      return "kuittien määrä"_w;
    case BookFileField::EntryNumber:
      return "kirjausnumero";
    case BookFileField::ReceiptNumber:
      return "kuitin numero";
    case BookFileField::Date:
      return "päivämäärä"_w;
    case BookFileField::Kind:
      return "kuitin laji";
    case BookFileField::PostingLine:
      return "vientirivi";
    case BookFileField::PostingAccount:
      return "viennin tili";
    case BookFileField::PostingDebit:
      return "viennin debet";
    case BookFileField::PostingCredit:
      return "viennin kredit";
  }
  return "?";
}

std::string_view problemText(BookFileProblem problem) {
  switch (problem) {
    case BookFileProblem::CannotRead:
      return "ei voi lukea";
    case BookFileProblem::OutOfMemory:
      return "muisti ei riitä"_w;
    case BookFileProblem::EndsEarly:
      return "tiedosto loppuu kesken";
    case BookFileProblem::NotANumber:
      return "ei ole luku";
    case BookFileProblem::OutOfRange:
      return "luku ei mahdu kenttäänsä"_w;
    case BookFileProblem::NegativeCount:
      return "negatiivinen";
    case BookFileProblem::FifthPostingLine:
      return "viides vientirivi, kuitissa voi olla neljä"_w;
  }
  return "?";
}

}  // namespace

std::string_view fileReadFailureText(FileReadFailure failure) {
  switch (failure) {
    case FileReadFailure::Missing:
      return "tiedostoa ei ole";
    case FileReadFailure::NoPermission:
      return "ei lukuoikeutta";
    case FileReadFailure::Folder:
      return "on kansio, ei tiedosto";
    case FileReadFailure::Fifo:
      return "on nimetty putki (FIFO), ei tiedosto";
    case FileReadFailure::Device:
      return "on laite, ei tiedosto";
    case FileReadFailure::NotARegularFile:
      return "ei ole tavallinen tiedosto";
    case FileReadFailure::TooLarge:
      return "liian suuri";
    case FileReadFailure::Unreadable:
      return "järjestelmä ei anna lukea sitä"_w;
  }
  return "?";
}

// The reason is looked up after the failed read, so it tells how the file is now. largest must be
// the limit that read used, or a file refused for its size would not be recognised as too large.
std::string fileReadFailureText(const std::string& path, std::size_t largest) {
  return utf8ToWindows1252Lossy(path) + ": " +
         std::string(fileReadFailureText(whyFileCannotBeRead(path, largest)));
}

std::string bookReadFailureText(const std::string& path, const BookFileError& error) {
  if (error.problem == BookFileProblem::CannotRead) {
    std::string text = fileReadFailureText(path, kLargestBookFileBytes);
    // The limit is added only when size was the reason. The figure in the text is written out by
    // hand, so it has to change together with kLargestBookFileBytes.
    if (whyFileCannotBeRead(path, kLargestBookFileBytes) == FileReadFailure::TooLarge) {
      text += " (kirjanpito on enintään 16 Mt)"_w;
    }
    return text;
  }
  std::string text = utf8ToWindows1252Lossy(path) + ": ";
  // Running out of memory tells nothing about the content, so this leaves before the file is
  // called something other than a book.
  if (error.problem == BookFileProblem::OutOfMemory)
    return text + std::string(problemText(error.problem));
  text += "ei ole kirjanpitotiedosto: ";
  if (error.line > 0) text += "rivi " + std::to_string(error.line) + ", ";
  return text + std::string(fieldText(error.field)) + ": " +
         std::string(problemText(error.problem));
}

}  // namespace tilivakka
