#pragma once
#include <QColor>
#include <QString>

#include <string>

namespace vo {

// An accent colour as "#RRGGBB", whichever form the store answers in.
inline QString accentText(const std::string& hex) { return QString::fromStdString(hex); }
inline QString accentText(const QColor& colour) { return colour.name(QColor::HexRgb).toUpper(); }

} // namespace vo
