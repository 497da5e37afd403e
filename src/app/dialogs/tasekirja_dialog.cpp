#include "app/dialogs/tasekirja_dialog.h"

#include <charconv>
#include <string>

#include "model/blanks.h"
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

class TasekirjaProcedure final : public platform::DialogProcedure {
 public:
  TasekirjaProcedure(const TasekirjaDetails& details, const std::vector<YearEndFinding>& findings,
                     ZeroLines zeroLines)
      : details_(details), findings_(findings), zeroLines_(zeroLines) {}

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
    dialog.setText(ids::kTasekirjaPersonnel,
                   details_.personnel ? std::to_string(*details_.personnel) : std::string());
    dialog.setText(ids::kTasekirjaCommitments,
                   details_.notes.empty() ? std::string() : details_.notes[0].text);
    dialog.setText(ids::kTasekirjaBooksKeptAt, details_.booksKeptAt);
    dialog.clearList(ids::kTasekirjaZeroLines);
    dialog.addListLine(ids::kTasekirjaZeroLines, "Jätetään pois"_w);
    dialog.addListLine(ids::kTasekirjaZeroLines, "Tulostetaan");
    dialog.setSelection(ids::kTasekirjaZeroLines, zeroLines_ == ZeroLines::Keep ? 1 : 0);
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
        finish(dialog, std::nullopt);
        break;
      case ids::kTasekirjaClose:
      case platform::kCancelCommand:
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

  void finish(Dialog& dialog, std::optional<TasekirjaWay> way) {
    const std::string personnel(withoutBlanksAround(dialog.text(ids::kTasekirjaPersonnel)));
    std::optional<int> count;
    if (!personnel.empty()) {
      int value = 0;
      const auto [end, error] =
          std::from_chars(personnel.data(), personnel.data() + personnel.size(), value);
      if (error != std::errc() || end != personnel.data() + personnel.size() || value < 0 ||
          value > 1000000) {
        dialog.messageBox("Henkilöstön määrän on oltava kokonaisluku 0 - 1000000."_w, "Tasekirja",
                          platform::MessageIcon::Stop, platform::MessageButtons::Ok);
        dialog.setFocus(ids::kTasekirjaPersonnel);
        return;
      }
      count = value;
    }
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
    if (details.notes.empty()) details.notes = newTasekirjaDetails().notes;
    details.notes[0].text = withoutBlanksAround(dialog.text(ids::kTasekirjaCommitments));
    details.booksKeptAt = withoutBlanksAround(dialog.text(ids::kTasekirjaBooksKeptAt));
    const ZeroLines zeroLines =
        dialog.selection(ids::kTasekirjaZeroLines) == 1 ? ZeroLines::Keep : ZeroLines::LeaveOut;
    chosen = TasekirjaChosen{std::move(details), zeroLines, way};
    dialog.end(1);
  }

  TasekirjaDetails details_;
  const std::vector<YearEndFinding>& findings_;
  ZeroLines zeroLines_;
};

}  // namespace

std::optional<TasekirjaChosen> askTasekirja(platform::DialogHost& host, platform::Window& owner,
                                            const TasekirjaDetails& details,
                                            const std::vector<YearEndFinding>& findings,
                                            ZeroLines zeroLines) {
  TasekirjaProcedure procedure(details, findings, zeroLines);
  host.run(resources::tasekirjaDialog(), procedure, owner);
  return std::move(procedure.chosen);
}

}  // namespace tilivakka
