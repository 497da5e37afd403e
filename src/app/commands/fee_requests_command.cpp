/*
 * Turns a book and its members' register into a PDF of payment requests or reminders. Both inputs
 * are read first, then the optional class name is resolved to member ids, then the letters are
 * composed in memory, and last they are printed through a streamed write. A failure at a step is
 * told on the console and ends the run, so a refusal before the last step leaves the output alone.
 */
#include "app/commands/fee_requests_command.h"

#include "app/shared/batch_output.h"
#include "app/shared/member_register_file.h"
#include "file/book_file.h"
#include "members/payment_request.h"
#include "model/windows1252.h"
#include "platform/console/pdf_printing.h"

namespace tilivakka {

namespace {

// 1 is for a choice or a write that fails, 2 for a book or register that cannot be read.
constexpr int kExitRefused = 1;
constexpr int kExitUnreadable = 2;

// The members of the class named as the user typed it, without regard to case; none chosen
// when no class has that name.
std::optional<std::vector<std::int64_t>> membersOfClass(
    const members::MemberRegister& memberRegister, const std::string& name) {
  const std::optional<std::string> wanted = utf8ToWindows1252(name);
  // A name that Windows-1252 cannot express ends as an unknown class, since the comparison below
  // is made in that encoding.
  if (!wanted) return std::nullopt;
  for (const members::FeeClass& feeClass : memberRegister.classes) {
    if (lowerWindows1252(feeClass.name) != lowerWindows1252(*wanted)) continue;
    std::vector<std::int64_t> chosen;
    for (const members::Member& member : memberRegister.members) {
      if (member.feeClass == feeClass.id) chosen.push_back(member.id);
    }
    // A class without members writes to nobody, which the letters refuse.
    if (chosen.empty()) chosen.push_back(0);
    // The first class with a matching name decides; a later one of the same name is not looked at.
    return chosen;
  }
  return std::nullopt;
}

}  // namespace

int runFeeRequests(const FeeRequestsOptions& options, platform::Window& console) {
  Book book;
  if (const BookFileRead read = readBookFile(book, options.bookPath, FileReading::Mapped); !read) {
    platform::showRefusal(console, read.refusal());
    return kExitUnreadable;
  }
  const Result<members::MemberRegister> memberRegister = readMembersOfBook(options.bookPath);
  if (!memberRegister) {
    platform::showRefusal(console, memberRegister.refusal());
    return kExitUnreadable;
  }
  // Left empty when no class was asked for, which stands for everyone. That is why membersOfClass
  // gives the id 0, not an empty list, for a class without members.
  std::vector<std::int64_t> chosen;
  if (!options.feeClass.empty()) {
    const std::optional<std::vector<std::int64_t>> ofClass =
        membersOfClass(memberRegister.value(), options.feeClass);
    if (!ofClass) {
      platform::showRefusal(console, {std::string("Jäsenmaksuluokkaa ei ole: "_w) +
                                          utf8ToWindows1252Lossy(options.feeClass),
                                      std::string("Jäsenmaksut"_w), MessageIcon::Stop});
      return kExitRefused;
    }
    chosen = *ofClass;
  }
  // Composed whole before the output is touched, so a missing detail is refused here.
  const Result<members::FeeLetters> letters = members::feeLetters(
      memberRegister.value(), book,
      options.reminders ? members::LetterKind::Reminder : members::LetterKind::Request, options.due,
      chosen);
  if (!letters) {
    platform::showRefusal(console, letters.refusal());
    return kExitRefused;
  }
  const Result<bool> written = writeStreamed(
      [&options](const StreamedContent& content) {
        return writeBatchOutput(options.output, content);
      },
      [&](const WriteBytes& write) -> Result<bool> {
        platform::PdfPrinting printing(write);
        if (const Result<void> printed =
                members::printFeeLetters(letters.value(), printing, console);
            !printed) {
          return printed.refusal();
        }
        return printing.documentWhole();
      });
  // The write has three outcomes: a refusal with its own message, false for a file that was not
  // written whole, and true. The first two both exit with 1.
  if (!written) {
    platform::showRefusal(console, written.refusal());
    return kExitRefused;
  }
  if (!written.value()) {
    console.messageBox("Tulostiedostoa ei voi kirjoittaa.", utf8ToWindows1252Lossy(options.output),
                       platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return kExitRefused;
  }
  return 0;
}

}  // namespace tilivakka
