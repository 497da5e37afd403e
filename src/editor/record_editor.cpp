/*
 * Derives the enabled buttons from its arguments alone: Viewing slot 1 of 3 enables next but not
 * previous; Changed disables both.
 */
#include "editor/record_editor.h"

namespace tilivakka {

EditorButtons editorButtons(EditorState state, int current, int count) {
  const bool viewing = state == EditorState::Viewing;
  return {
      .ok = !viewing,
      .okNext = state == EditorState::Entering,
      .cancel = !viewing,
      .remove = viewing,
      .previous = viewing && current > 1,
      .next = viewing && current < count,
      .close = viewing,
  };
}

}  // namespace tilivakka
