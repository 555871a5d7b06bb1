/*
 * Turns our fonts into QFonts and measures them, keeping font metrics and text advances in caches
 * that any thread may use. Both caches sit behind one mutex. The metrics cache keeps one entry per
 * distinct font for the measurer's lifetime. The advance cache is emptied whole once it grows
 * large. Every measurement builds its QFont through toQFont, so measuring and drawing use the same
 * family, pixel size, weight and kerning.
 */
#include "platform/qt/QtFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace pellora::platform {

namespace {
// The desktop's general font family; DejaVu Sans where the desktop names none we have.
QString systemFamily() {
  static const QString family = [] {
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Worked out once: a family that is empty or not installed falls back to DejaVu Sans.
    if (!general.isEmpty() && QFontDatabase::hasFamily(general)) return general;
    return QStringLiteral("DejaVu Sans");
  }();
  return family;
}

// The height of the union of the glyph boxes, from the font's "head" table.
double boundingBoxHeight(const QFont& font, const QFontMetricsF& metrics) {
  const QRawFont raw = QRawFont::fromFont(font);
  const QByteArray head = raw.fontTable("head");
  // The head table keeps yMin at byte 38 and yMax at byte 42 as big-endian 16-bit values, so a
  // shorter table, or a zero em size, falls back to the line height.
  if (head.size() < 44 || raw.unitsPerEm() <= 0) return metrics.height();
  const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
  const qint16 yMin = qFromBigEndian<qint16>(bytes + 38);
  const qint16 yMax = qFromBigEndian<qint16>(bytes + 42);
  // Font units are scaled to pixels, e.g. yMax 2000, yMin −500, 2048 units per em at 16 px: 2500 ×
  // 16 / 2048 ≈ 19.5.
  return (yMax - yMin) * raw.pixelSize() / raw.unitsPerEm();
}
}  // namespace

QFont toQFont(const Font& font) {
  QFont converted(font.family.empty() ? systemFamily() : QString::fromStdString(font.family));
  // The point size is rounded to whole pixels and kept at least 1: 12.5 gives 13, 0.4 gives 1.
  converted.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSize))));
  converted.setBold(font.bold);
  converted.setKerning(true);
  return converted;
}

FontMetrics QtTextMeasurer::metrics(const Font& font) {
  std::lock_guard lock(mutex_);
  if (const auto found = metrics_.find(font); found != metrics_.end()) return found->second;
  const QFont qfont = toQFont(font);
  const QFontMetricsF m(qfont);
  const FontMetrics measured{m.ascent(), m.descent(), m.leading(), m.capHeight(), m.xHeight(),
                             boundingBoxHeight(qfont, m)};
  metrics_.emplace(font, measured);
  return measured;
}

// The shaped width of the text on one line, as QTextLayout lays it out for drawing.
double QtTextMeasurer::advance(std::string_view text, const Font& font) {
  if (text.empty()) return 0;
  auto key = std::make_pair(font, std::string(text));
  {
    std::lock_guard lock(mutex_);
    // The lock is let go while the text is laid out, so other threads can measure at the same
    // time. Two threads may measure the same key, and emplace keeps whichever is stored first.
    if (const auto found = advances_.find(key); found != advances_.end()) return found->second;
  }
  QTextLayout layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), toQFont(font));
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  // A layout that made no valid line measures 0.
  const double width = line.isValid() ? line.horizontalAdvance() : 0;
  std::lock_guard lock(mutex_);
  // At 20000 entries the whole cache is dropped rather than trimmed, which bounds its memory.
  if (advances_.size() >= 20000) advances_.clear();
  advances_.emplace(std::move(key), width);
  return width;
}

}  // namespace pellora::platform
