#pragma once
// Colours in test failures as "#rrggbbaa".
#include <QColor>
#include <ostream>

inline void PrintTo(const QColor& color, std::ostream* out) {
  *out << color.name(QColor::HexRgb).toStdString() << QString::number(color.alpha(), 16).rightJustified(2, '0').toStdString();
}
