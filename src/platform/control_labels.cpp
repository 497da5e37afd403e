#include "platform/control_labels.h"

#include <map>

namespace tilivakka::platform {

namespace {

bool isField(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ListBox ||
         kind == ControlKind::DropDownList;
}

// A drop-down list's template height is the control's with its list open; closed, it is a
// line as high as an edit's.
constexpr int kClosedDropDownHeight = 12;

int heightOnScreen(const ControlTemplate& control) {
  return control.kind == ControlKind::DropDownList ? kClosedDropDownHeight : control.height;
}

bool sharesRow(const ControlTemplate& a, const ControlTemplate& b) {
  return a.y < b.y + heightOnScreen(b) && b.y < a.y + heightOnScreen(a);
}

bool sharesColumn(const ControlTemplate& a, const ControlTemplate& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width;
}

// The group box around the control's centre; none for a control in no frame.
ControlIndex frameOf(const DialogTemplate& dialog, const ControlTemplate& control) {
  const int x = control.x + control.width / 2;
  const int y = control.y + control.height / 2;
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const ControlTemplate& box = dialog.controls[i];
    if (box.kind == ControlKind::GroupBox && x >= box.x && x < box.x + box.width && y >= box.y &&
        y < box.y + box.height) {
      return i;
    }
  }
  return std::nullopt;
}

// The static text nearest left of the field on its row.
ControlIndex rowLabel(const DialogTemplate& dialog, const ControlTemplate& field) {
  ControlIndex found;
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const ControlTemplate& text = dialog.controls[i];
    if (text.kind != ControlKind::StaticText || !sharesRow(text, field) ||
        text.x + text.width > field.x) {
      continue;
    }
    if (!found || text.x + text.width > dialog.controls[*found].x + dialog.controls[*found].width) {
      found = i;
    }
  }
  return found;
}

// The static text nearest above the field in its column; only in the field's own frame when
// sameFrame.
ControlIndex heading(const DialogTemplate& dialog, const ControlTemplate& field, bool sameFrame) {
  const ControlIndex frame = frameOf(dialog, field);
  ControlIndex found;
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const ControlTemplate& text = dialog.controls[i];
    if (text.kind != ControlKind::StaticText || !sharesColumn(text, field) ||
        text.y + text.height > field.y || (sameFrame && frameOf(dialog, text) != frame)) {
      continue;
    }
    if (!found ||
        text.y + text.height > dialog.controls[*found].y + dialog.controls[*found].height) {
      found = i;
    }
  }
  return found;
}

// The text as a name: no access markers, no colon at its end.
std::string nameFrom(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if (c != '&') name.push_back(c);
  }
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

std::string joined(std::string first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + " " + second;
}

}  // namespace

std::vector<ControlLabel> controlLabels(const DialogTemplate& dialog) {
  const auto& controls = dialog.controls;
  std::vector<ControlLabel> labels(controls.size());
  const auto textOf = [&controls](ControlIndex index) {
    return index ? nameFrom(controls[*index].text) : std::string();
  };
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!isField(controls[i].kind)) continue;
    labels[i].label = rowLabel(dialog, controls[i]);
    // Beside a label of its own, a text above is a column's heading only inside a frame: over
    // a field in none it is the label of the row above.
    const bool inFrame = frameOf(dialog, controls[i]).has_value();
    const ControlIndex above =
        !labels[i].label || inFrame ? heading(dialog, controls[i], true) : std::nullopt;
    labels[i].name = joined(textOf(labels[i].label), textOf(above));
  }
  // A text labels the field it stands beside; the others of its row only share its name.
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t k = 0; k < controls.size(); ++k) {
      if (k != i && labels[k].label && labels[k].label == labels[i].label &&
          controls[k].x < controls[i].x) {
        labels[i].label = std::nullopt;
        break;
      }
    }
  }
  std::map<std::string, int> uses;
  for (const ControlLabel& label : labels) {
    if (!label.name.empty()) ++uses[label.name];
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    ControlLabel& label = labels[i];
    if (!rowLabel(dialog, controls[i]) || uses[label.name] < 2 || frameOf(dialog, controls[i])) {
      continue;
    }
    label.name = joined(label.name, textOf(heading(dialog, controls[i], false)));
  }
  // Left to right, so that a row of unnamed fields all take the first one's name.
  for (bool named = true; named;) {
    named = false;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (!isField(controls[i].kind) || !labels[i].name.empty()) continue;
      ControlIndex left;
      for (std::size_t k = 0; k < controls.size(); ++k) {
        const ControlTemplate& other = controls[k];
        if (k == i || !isField(other.kind) || !sharesRow(other, controls[i]) ||
            other.x + other.width > controls[i].x) {
          continue;
        }
        if (!left || other.x > controls[*left].x) left = k;
      }
      if (left && !labels[*left].name.empty()) {
        labels[i].name = labels[*left].name;
        named = true;
      }
    }
  }
  return labels;
}

}  // namespace tilivakka::platform
