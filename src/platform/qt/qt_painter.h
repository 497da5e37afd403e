#pragma once

#include <QFont>

#include "platform/main_window.h"

class QPainter;

namespace tilivakka::platform {

/// The Qt font for a font description: "Times New Roman" is Liberation Serif, the free font of
/// the same metrics; a negative height is the character height in pixels, a positive one the
/// cell height; weight 700 is bold.
QFont fontOf(const FontDescription& font);

/// A font's average character width as the old font tables give it: the advances of the
/// lowercase letters and the space weighted by how often they occur in English text. (Newer
/// tables, Liberation's among them, average over every glyph and come out a third wider.)
int averageCharacterWidth(const QFont& font);

/// Painter on a QPainter. Starts, as a window's device context does, with black text on an
/// opaque white background.
class QtPainter final : public Painter {
 public:
  QtPainter(QPainter& painter, int logicalPixelsY);

  int logicalPixelsY() const override { return logicalPixelsY_; }
  void selectFont(const FontDescription& font) override;
  void setTextColor(Rgb color) override;
  void setTransparentBackground() override;
  void drawTextExpandingTabs(Rect bounds, std::string_view text) override;
  void textOut(int x, int y, std::string_view text) override;

 private:
  QPainter& painter_;
  int logicalPixelsY_;
};

}  // namespace tilivakka::platform
