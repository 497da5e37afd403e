/*
 * Collects the details of the tasekirja and how it is to be produced. The main procedure edits a
 * copy of the details and opens two further dialogs over itself, one for the notes after the first
 * and one for own itemisation lines; both work on copies that are taken back if accepted. Lists
 * such as the board change in the copy at once, while the plain fields stay in their controls
 * until finish reads them. finish checks the personnel count, fills chosen and ends the dialog;
 * closing it otherwise leaves chosen empty and drops the edits.
 */
#include "app/dialogs/tasekirja_dialog.h"

#include <charconv>
#include <map>
#include <string>

#include "model/blanks.h"
#include "model/money.h"
#include "model/windows1252.h"
#include "resources/resources.h"

namespace tilivakka {

namespace {

using platform::Dialog;
using platform::Notification;
namespace ids = resources;

std::string memberLine(const BoardMember& member) {
  return member.role.empty() ? member.name : member.name + ", " + member.role;
}

std::string noteLine(const FreeNote& note) {
  return note.text.empty() ? note.heading : note.heading + ": " + note.text;
}

void showMessage(Dialog& dialog, std::string_view text) {
  dialog.messageBox(text, "Tasekirja", platform::MessageIcon::Information,
                    platform::MessageButtons::Ok);
}

// "Muut liitetiedot": the notes after the first, which the main dialog keeps.
class NotesProcedure final : public platform::DialogProcedure {
 public:
  // The parameter hides the member of the same name: the inner notes is the parameter, moved into
  // the member.
  explicit NotesProcedure(std::vector<FreeNote> notes) : notes(std::move(notes)) {}

  std::vector<FreeNote> notes;
  // Set by Ok alone. The main dialog ignores notes while this is false, so cancelling drops
  // additions and removals together.
  bool accepted = false;

  void initialize(Dialog& dialog) override {
    show(dialog);
    dialog.setFocus(ids::kNotesHeading);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    if (notification != Notification::Clicked) return;
    switch (id) {
      case ids::kNotesAdd: {
        // Blanks are removed before the test, so a heading of nothing but blanks is refused too.
        // The text may stay empty; noteLine then shows the heading without a colon.
        const std::string heading(withoutBlanksAround(dialog.text(ids::kNotesHeading)));
        if (heading.empty()) {
          showMessage(dialog, "Anna liitetiedon otsikko.");
          dialog.setFocus(ids::kNotesHeading);
          break;
        }
        notes.push_back({heading, std::string(withoutBlanksAround(dialog.text(ids::kNotesText)))});
        dialog.setText(ids::kNotesHeading, "");
        dialog.setText(ids::kNotesText, "");
        show(dialog);
        dialog.setFocus(ids::kNotesHeading);
        break;
      }
      case ids::kNotesRemove: {
        const int line = dialog.selection(ids::kNotesList);
        // The selected line serves as an index into notes, which holds because show lists them in
        // order and runs again after a change. A selection outside the list removes nothing.
        if (line < 0 || static_cast<std::size_t>(line) >= notes.size()) break;
        notes.erase(notes.begin() + line);
        show(dialog);
        break;
      }
      case ids::kNotesOk:
        accepted = true;
        dialog.end(1);
        break;
      case ids::kNotesCancel:
      case platform::kCancelCommand:
        dialog.end(0);
        break;
      default:
        break;
    }
  }

 private:
  void show(Dialog& dialog) {
    dialog.clearList(ids::kNotesList);
    for (const FreeNote& note : notes) dialog.addListLine(ids::kNotesList, noteLine(note));
  }
};

// "Omat erittelyt": the treasurer's lines in place of an account's computed itemisation.
class OwnItemisationsProcedure final : public platform::DialogProcedure {
 public:
  OwnItemisationsProcedure(std::map<std::int16_t, std::vector<ItemisationLine>> own,
                           const std::vector<Itemisation>& computed)
      : own(std::move(own)), computed_(computed) {}

  // Own lines by account number. An account without an entry uses its computed lines, so having an
  // entry is what switches an account over.
  std::map<std::int16_t, std::vector<ItemisationLine>> own;
  bool accepted = false;

  void initialize(Dialog& dialog) override {
    dialog.clearList(ids::kOwnAccount);
    // Line n of the list is computed_[n], which chosen relies on to find the account again.
    for (const Itemisation& item : computed_) {
      dialog.addListLine(ids::kOwnAccount, std::to_string(item.number) + " " + item.name + "  " +
                                               formatMoney(item.closing));
    }
    dialog.setSelection(ids::kOwnAccount, computed_.empty() ? -1 : 0);
    // Comes after setSelection, because show asks the dialog which account is selected.
    show(dialog);
    dialog.setFocus(ids::kOwnAccount);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    // Handled before the test for clicks below, which would otherwise drop the change and leave
    // the previous account's lines on show.
    if (id == ids::kOwnAccount && notification == Notification::SelectionChanged) {
      show(dialog);
      return;
    }
    if (notification != Notification::Clicked) return;
    const Itemisation* item = chosen(dialog);
    switch (id) {
      case ids::kOwnAdd: {
        if (item == nullptr) break;
        const std::string text(withoutBlanksAround(dialog.text(ids::kOwnText)));
        const std::string amountText(withoutBlanksAround(dialog.text(ids::kOwnAmount)));
        const std::int64_t amount = parseMoney(amountText);
        // Nothing is stored until the text and the amount are both given and the parsed amount
        // passes fitsMoney. With both fields wrong the focus goes to the text first.
        if (text.empty() || amountText.empty() || !fitsMoney(amount)) {
          showMessage(dialog, "Anna rivin teksti ja summa.");
          dialog.setFocus(text.empty() ? ids::kOwnText : ids::kOwnAmount);
          break;
        }
        // The first own line creates the entry and thereby replaces the computed lines as a whole:
        // an account showing three computed lines shows just this one afterwards.
        own[item->number].push_back({text, amount});
        dialog.setText(ids::kOwnText, "");
        dialog.setText(ids::kOwnAmount, "");
        show(dialog);
        dialog.setFocus(ids::kOwnText);
        break;
      }
      case ids::kOwnRemove: {
        if (item == nullptr) break;
        const auto lines = own.find(item->number);
        const int line = dialog.selection(ids::kOwnLines);
        // Without an entry the list is showing computed lines, and those cannot be removed one by
        // one.
        if (lines == own.end() || line < 0 ||
            static_cast<std::size_t>(line) >= lines->second.size()) {
          break;
        }
        lines->second.erase(lines->second.begin() + line);
        // An entry left empty would make show list nothing; erasing it with its last line brings
        // the computed lines back.
        if (lines->second.empty()) own.erase(lines);
        show(dialog);
        break;
      }
      case ids::kOwnComputed:
        // Returns the account to its computed lines by dropping its own ones; without an entry the
        // erase does nothing.
        if (item != nullptr) own.erase(item->number);
        show(dialog);
        break;
      case ids::kOwnOk:
        accepted = true;
        dialog.end(1);
        break;
      case ids::kOwnCancel:
      case platform::kCancelCommand:
        dialog.end(0);
        break;
      default:
        break;
    }
  }

 private:
  // Gives the itemisation behind the selected account line, or null when no valid line is
  // selected, so callers test it before use. The pointer refers into computed_, which this dialog
  // does not change.
  const Itemisation* chosen(Dialog& dialog) const {
    const int line = dialog.selection(ids::kOwnAccount);
    if (line < 0 || static_cast<std::size_t>(line) >= computed_.size()) return nullptr;
    return &computed_[static_cast<std::size_t>(line)];
  }

  // The account's own lines, or its computed ones until it has some.
  void show(Dialog& dialog) {
    dialog.clearList(ids::kOwnLines);
    const Itemisation* item = chosen(dialog);
    if (item == nullptr) return;
    const auto lines = own.find(item->number);
    for (const ItemisationLine& line : lines == own.end() ? item->lines : lines->second) {
      dialog.addListLine(ids::kOwnLines, line.text + "\t" + formatMoney(line.amount));
    }
  }

  // Held by reference, so the caller's vector must outlive the dialog; own is a copy.
  const std::vector<Itemisation>& computed_;
};

// Runs the main dialog. The board, the further notes and the own itemisations are changed directly
// in details_, the remaining fields are read from their controls in finish, and chosen is set
// nowhere else.
class TasekirjaProcedure final : public platform::DialogProcedure {
 public:
  TasekirjaProcedure(platform::DialogHost& host, const TasekirjaDetails& details,
                     const std::vector<YearEndFinding>& findings,
                     const std::vector<Itemisation>& computed, ZeroLines zeroLines)
      : host_(host),
        details_(details),
        findings_(findings),
        computed_(computed),
        zeroLines_(zeroLines) {}

  std::optional<TasekirjaChosen> chosen;

  void initialize(Dialog& dialog) override {
    dialog.setText(ids::kTasekirjaBusinessId, details_.businessId);
    dialog.setText(ids::kTasekirjaHomeTown, details_.homeTown);
    showBoard(dialog);
    dialog.clearList(ids::kTasekirjaAuditorKind);
    dialog.addListLine(ids::kTasekirjaAuditorKind, "Toiminnantarkastaja");
    dialog.addListLine(ids::kTasekirjaAuditorKind, "Tilintarkastaja");
    dialog.setSelection(ids::kTasekirjaAuditorKind,
                        details_.auditorKind == AuditorKind::Tilintarkastaja ? 1 : 0);
    dialog.setText(ids::kTasekirjaAuditorName, details_.auditorName);
    dialog.clearList(ids::kTasekirjaSizeClass);
    dialog.addListLine(ids::kTasekirjaSizeClass, "Mikroyritys");
    dialog.addListLine(ids::kTasekirjaSizeClass, "Pienyritys");
    dialog.setSelection(ids::kTasekirjaSizeClass, details_.sizeClass == SizeClass::Small ? 1 : 0);
    // An empty field means the count is not given, which differs from a given 0; finish keeps the
    // same distinction.
    dialog.setText(ids::kTasekirjaPersonnel,
                   details_.personnel ? std::to_string(*details_.personnel) : std::string());
    // The first note is the one edited here, in a field of its own; the rest are left to the notes
    // dialog.
    dialog.setText(ids::kTasekirjaCommitments,
                   details_.notes.empty() ? std::string() : details_.notes[0].text);
    dialog.setText(ids::kTasekirjaBooksKeptAt, details_.booksKeptAt);
    dialog.clearList(ids::kTasekirjaZeroLines);
    dialog.addListLine(ids::kTasekirjaZeroLines, "Jätetään pois"_w);
    dialog.addListLine(ids::kTasekirjaZeroLines, "Tulostetaan");
    dialog.setSelection(ids::kTasekirjaZeroLines, zeroLines_ == ZeroLines::Keep ? 1 : 0);
    dialog.clearList(ids::kTasekirjaWithBudget);
    dialog.addListLine(ids::kTasekirjaWithBudget, "Ei");
    dialog.addListLine(ids::kTasekirjaWithBudget, "Mukana");
    // The budget choice is not part of the details and starts from "Ei" whenever the dialog opens.
    dialog.setSelection(ids::kTasekirjaWithBudget, 0);
    dialog.clearList(ids::kTasekirjaFindings);
    if (findings_.empty()) dialog.addListLine(ids::kTasekirjaFindings, "Ei huomautettavaa.");
    for (const YearEndFinding& finding : findings_) {
      dialog.addListLine(ids::kTasekirjaFindings, finding.text);
    }
    dialog.setFocus(ids::kTasekirjaBusinessId);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    if (notification != Notification::Clicked) return;
    switch (id) {
      case ids::kTasekirjaAddMember: {
        const std::string name(withoutBlanksAround(dialog.text(ids::kTasekirjaMemberName)));
        if (name.empty()) {
          dialog.messageBox("Anna hallituksen jäsenen nimi."_w, "Tasekirja",
                            platform::MessageIcon::Information, platform::MessageButtons::Ok);
          dialog.setFocus(ids::kTasekirjaMemberName);
          break;
        }
        details_.board.push_back(
            {name, std::string(withoutBlanksAround(dialog.text(ids::kTasekirjaMemberRole)))});
        showBoard(dialog);
        dialog.setText(ids::kTasekirjaMemberName, "");
        dialog.setText(ids::kTasekirjaMemberRole, "");
        dialog.setFocus(ids::kTasekirjaMemberName);
        break;
      }
      case ids::kTasekirjaRemoveMember: {
        const int line = dialog.selection(ids::kTasekirjaBoard);
        // Valid because showBoard lists the members in the order of details_.board and is called
        // after each change to it.
        if (line < 0 || static_cast<std::size_t>(line) >= details_.board.size()) break;
        details_.board.erase(details_.board.begin() + line);
        showBoard(dialog);
        break;
      }
      case ids::kTasekirjaPrint:
        finish(dialog, TasekirjaWay::Print);
        break;
      case ids::kTasekirjaPreview:
        finish(dialog, TasekirjaWay::Preview);
        break;
      case ids::kTasekirjaPdf:
        finish(dialog, TasekirjaWay::Pdf);
        break;
      case ids::kTasekirjaItemisationsPdf:
        finish(dialog, TasekirjaWay::ItemisationsPdf);
        break;
      case ids::kTasekirjaStore:
        // No way is passed, so the caller receives the edited details without a request for a
        // document.
        finish(dialog, std::nullopt);
        break;
      case ids::kTasekirjaNotes: {
        // The range below starts at begin() + 1, which needs a first note to exist; details
        // without notes take the ones of new details.
        if (details_.notes.empty()) details_.notes = newTasekirjaDetails().notes;
        NotesProcedure notes({details_.notes.begin() + 1, details_.notes.end()});
        host_.run(resources::tasekirjaNotesDialog(), notes, dialog);
        if (!notes.accepted) break;
        // Keeps the first note and replaces the rest. If the notes are A, B and C and B was
        // removed in the dialog, this leaves A and the insert makes it A, C.
        details_.notes.resize(1);
        details_.notes.insert(details_.notes.end(), notes.notes.begin(), notes.notes.end());
        break;
      }
      case ids::kTasekirjaOwnItemisations: {
        // Works on a copy of the own lines, so a cancelled dialog leaves details_ as it was.
        OwnItemisationsProcedure own(details_.ownItemisations, computed_);
        host_.run(resources::ownItemisationsDialog(), own, dialog);
        if (own.accepted) details_.ownItemisations = std::move(own.own);
        break;
      }
      case ids::kTasekirjaClose:
      case platform::kCancelCommand:
        // Ends with chosen still empty, so changes already accepted from the two further dialogs
        // are lost as well.
        dialog.end(0);
        break;
      default:
        break;
    }
  }

 private:
  void showBoard(Dialog& dialog) {
    dialog.clearList(ids::kTasekirjaBoard);
    for (const BoardMember& member : details_.board) {
      dialog.addListLine(ids::kTasekirjaBoard, memberLine(member));
    }
  }

  // Checks the personnel count before anything else; a refusal returns with the dialog open,
  // chosen unset and the fields as typed. The way is passed on to the caller, and nothing is
  // printed here.
  void finish(Dialog& dialog, std::optional<TasekirjaWay> way) {
    const std::string personnel(withoutBlanksAround(dialog.text(ids::kTasekirjaPersonnel)));
    std::optional<int> count;
    if (!personnel.empty()) {
      int value = 0;
      const auto [end, error] =
          std::from_chars(personnel.data(), personnel.data() + personnel.size(), value);
      // from_chars stops at the first character it cannot use and still reports success, so "12 x"
      // would pass as 12 without the comparison of end. "-3" parses and falls to the sign test,
      // and a number too large for int comes back as an error.
      if (error != std::errc() || end != personnel.data() + personnel.size() || value < 0 ||
          value > 1000000) {
        dialog.messageBox("Henkilöstön määrän on oltava kokonaisluku 0 - 1000000."_w, "Tasekirja",
                          platform::MessageIcon::Stop, platform::MessageButtons::Ok);
        dialog.setFocus(ids::kTasekirjaPersonnel);
        return;
      }
      count = value;
    }
    // Starts from details_ to carry over the board, the further notes and the own itemisations;
    // the assignments below replace what the controls hold.
    TasekirjaDetails details = details_;
    details.businessId = withoutBlanksAround(dialog.text(ids::kTasekirjaBusinessId));
    details.homeTown = withoutBlanksAround(dialog.text(ids::kTasekirjaHomeTown));
    details.auditorKind = dialog.selection(ids::kTasekirjaAuditorKind) == 1
                              ? AuditorKind::Tilintarkastaja
                              : AuditorKind::Toiminnantarkastaja;
    details.auditorName = withoutBlanksAround(dialog.text(ids::kTasekirjaAuditorName));
    details.sizeClass =
        dialog.selection(ids::kTasekirjaSizeClass) == 1 ? SizeClass::Small : SizeClass::Micro;
    details.personnel = count;
    // Makes sure notes[0] exists before it is written, since the notes dialog may never have been
    // opened.
    if (details.notes.empty()) details.notes = newTasekirjaDetails().notes;
    details.notes[0].text = withoutBlanksAround(dialog.text(ids::kTasekirjaCommitments));
    details.booksKeptAt = withoutBlanksAround(dialog.text(ids::kTasekirjaBooksKeptAt));
    const ZeroLines zeroLines =
        dialog.selection(ids::kTasekirjaZeroLines) == 1 ? ZeroLines::Keep : ZeroLines::LeaveOut;
    chosen = TasekirjaChosen{std::move(details), zeroLines, way,
                             dialog.selection(ids::kTasekirjaWithBudget) == 1};
    dialog.end(1);
  }

  platform::DialogHost& host_;
  TasekirjaDetails details_;
  // The findings and the computed itemisations are the caller's, held by reference, and must
  // outlive the run of the dialog.
  const std::vector<YearEndFinding>& findings_;
  const std::vector<Itemisation>& computed_;
  ZeroLines zeroLines_;
};

}  // namespace

std::optional<TasekirjaChosen> askTasekirja(platform::DialogHost& host, platform::Window& owner,
                                            const TasekirjaDetails& details,
                                            const std::vector<YearEndFinding>& findings,
                                            const std::vector<Itemisation>& computed,
                                            ZeroLines zeroLines) {
  TasekirjaProcedure procedure(host, details, findings, computed, zeroLines);
  host.run(resources::tasekirjaDialog(), procedure, owner);
  // Empty unless finish was reached with a valid personnel count.
  return std::move(procedure.chosen);
}

}  // namespace tilivakka
