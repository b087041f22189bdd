#pragma once
#include <QColor>
#include <QString>
#include <string_view>

namespace vo {

// A "#RRGGBB" text as a colour at full opacity, parsed as everywhere else in the system; white when it does
// not parse.
QColor colorFromHex(std::string_view text);
inline QColor colorFromHex(const QString& text) { return colorFromHex(std::string_view(text.toStdString())); }

} // namespace vo
