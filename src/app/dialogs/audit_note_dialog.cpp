/*
 * Lets the user edit a copy of one receipt's note. initialize fills the controls from the copy and
 * notify reads them back on Ok, so the caller gets either the complete edited note or nothing. The
 * result waits in chosen, which askAuditNote moves out once the dialog has run.
 */
#include "app/dialogs/audit_note_dialog.h"

#include "resources/resources.h"

namespace tilivakka {

namespace {

using platform::Dialog;
using platform::Notification;
namespace ids = resources;

class AuditNoteProcedure final : public platform::DialogProcedure {
 public:
  AuditNoteProcedure(const std::string& place, AuditNote note)
      : place_(place), note_(std::move(note)) {}

  std::optional<AuditNote> chosen;

  void initialize(Dialog& dialog) override {
    dialog.setText(ids::kAuditNoteReceipt, place_);
    dialog.clearList(ids::kAuditNoteChecked);
    dialog.addListLine(ids::kAuditNoteChecked, "-");
    dialog.addListLine(ids::kAuditNoteChecked, "Tarkastettu");
    // Selections count from 0 in the order the lines were added above, so 1 is "Tarkastettu";
    // notify compares with the same 1, and reordering the lines would swap the meanings.
    dialog.setSelection(ids::kAuditNoteChecked, note_.checked ? 1 : 0);
    dialog.setText(ids::kAuditNoteComment, note_.comment);
    dialog.setFocus(ids::kAuditNoteChecked);
  }

  void notify(Dialog& dialog, int id, Notification notification) override {
    if (notification != Notification::Clicked) return;
    if (id == ids::kAuditNoteOk) {
      note_.checked = dialog.selection(ids::kAuditNoteChecked) == 1;
      note_.comment = dialog.text(ids::kAuditNoteComment);
      chosen = note_;
      dialog.end(1);
    } else if (id == ids::kAuditNoteCancel) {
      dialog.end(0);
    }
  }

 private:
  std::string place_;
  AuditNote note_;
};

}  // namespace

std::optional<AuditNote> askAuditNote(platform::DialogHost& host, platform::Window& owner,
                                      const std::string& place, AuditNote note) {
  AuditNoteProcedure procedure(place, std::move(note));
  host.run(resources::auditNoteDialog(), procedure, owner);
  return std::move(procedure.chosen);
}

}  // namespace tilivakka
