#pragma once

// Where the program's Windows-1252 texts meet Qt's Unicode.

#include <QString>
#include <QValidator>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace tilivakka::platform {

/// Windows-1252 bytes as a QString; the five undefined bytes become the C1 controls of the same
/// value, so they come back unchanged through fromQt.
QString toQt(std::string_view windows1252);

/// A window title as toQt gives it, written so that the title bar shows it as it is: Qt takes a
/// "[*]" in a title (a file name may hold one) for the mark of unsaved changes and hides it.
QString toQtTitle(std::string_view windows1252);

/// A QString as Windows-1252 bytes; characters the code page lacks are left out.
std::string fromQt(const QString& text);

/// Lets an edit field take only what Windows-1252 holds: characters it lacks are dropped from
/// what is typed or pasted, the rest goes in.
class Windows1252Validator final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};

/// A piece of a line between its tabs and where it starts, in pixels from the line's start.
struct TabbedRun {
  int x;
  QString text;
  friend bool operator==(const TabbedRun&, const TabbedRun&) = default;
};

/// Splits a line at its tab characters; each tab moves on to the next multiple of tabWidth,
/// counted from the line's start, as a text formatter that expands tabs does. advance gives the
/// width of a piece of text.
std::vector<TabbedRun> expandTabs(const QString& line, int tabWidth,
                                  const std::function<int(const QString&)>& advance);

/// Draws one line with expanded tabs, its top-left corner at (x, y), in the painter's font.
void drawTabbedLine(QPainter& painter, int x, int y, const QString& line, int tabWidth);

}  // namespace tilivakka::platform
