#pragma once
#include <QColor>
#include <QString>
#include <string>
#include <string_view>

namespace vo {

// The studio's two conversions between colours and their stored text form ("#RRGGBB").

// The sRGB colour a hex string names (see RGB::fromHex for the accepted forms), opacity 1; white when the text
// does not parse, so a bad stored colour shows as white instead of failing.
QColor colorFromHex(std::string_view text);
QColor colorFromHex(const QString& text);
inline QColor colorFromHex(const char* text) { return colorFromHex(std::string_view(text)); }

// "#RRGGBB" of a colour's red, green and blue, each clamped to 0...1 (opacity is dropped); "#FFFFFF" for a colour
// that has no sRGB form (an invalid QColor).
std::string hexString(const QColor& colour);

} // namespace vo
