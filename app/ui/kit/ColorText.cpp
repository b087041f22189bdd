#include "app/ui/kit/ColorText.h"

#include "engine/RGB.h"

namespace vo {

QColor colorFromHex(std::string_view text) {
    const std::optional<RGB> rgb = RGB::fromHex(text);
    if (!rgb) return QColor(Qt::white);
    return QColor::fromRgbF(float(rgb->r()), float(rgb->g()), float(rgb->b()), 1.0f);
}

QColor colorFromHex(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return colorFromHex(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::string hexString(const QColor& colour) {
    if (!colour.isValid()) return "#FFFFFF";
    // An extended-range colour keeps components outside 0...1; the clamp folds them, as it does for any colour.
    const QColor rgb = colour.spec() == QColor::ExtendedRgb ? colour : colour.toRgb();
    return RGB::clamped(rgb.redF(), rgb.greenF(), rgb.blueF()).hexString();
}

} // namespace vo
