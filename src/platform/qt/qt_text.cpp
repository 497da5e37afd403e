#include "platform/qt/qt_text.h"

#include <QFontMetrics>
#include <QPainter>

#include "model/windows1252.h"

namespace tilivakka::platform {

QString toQt(std::string_view windows1252) {
  const std::string utf8 = windows1252ToUtf8(windows1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString toQtTitle(std::string_view windows1252) {
  // Qt shows a doubled placeholder as one, left alone whether the window is modified or not.
  QString title = toQt(windows1252);
  title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  return title;
}

std::string fromQt(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return keepWindows1252Characters(std::string_view(utf8.constData(), utf8.size()));
}

QValidator::State Windows1252Validator::validate(QString& input, int& position) const {
  // Every character of the code page lies in the Basic Multilingual Plane, so one QChar is one
  // character here and any surrogate belongs to a character to drop.
  QString kept;
  kept.reserve(input.size());
  int keptBeforeCursor = 0;
  for (qsizetype i = 0; i < input.size(); ++i) {
    const QChar c = input[i];
    if (c.isSurrogate() || !codePointToWindows1252(c.unicode())) continue;
    kept.append(c);
    if (i < position) ++keptBeforeCursor;
  }
  if (kept.size() != input.size()) {
    input = kept;
    position = keptBeforeCursor;
  }
  return Acceptable;
}

std::vector<TabbedRun> expandTabs(const QString& line, int tabWidth,
                                  const std::function<int(const QString&)>& advance) {
  std::vector<TabbedRun> runs;
  int x = 0;
  qsizetype start = 0;
  while (true) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
    const QString piece = line.mid(start, tab < 0 ? -1 : tab - start);
    if (!piece.isEmpty()) {
      runs.push_back({x, piece});
      x += advance(piece);
    }
    if (tab < 0) break;
    // A tab standing on a stop still moves on to the next one.
    if (tabWidth > 0) x = (x / tabWidth + 1) * tabWidth;
    start = tab + 1;
  }
  return runs;
}

void drawTabbedLine(QPainter& painter, int x, int y, const QString& line, int tabWidth) {
  const QFontMetrics metrics = painter.fontMetrics();
  const auto runs = expandTabs(
      line, tabWidth, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
  for (const TabbedRun& run : runs) {
    painter.drawText(QPoint(x + run.x, y + metrics.ascent()), run.text);
  }
}

}  // namespace tilivakka::platform
