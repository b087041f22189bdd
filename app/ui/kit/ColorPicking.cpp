/*
 * Holds a colour as hue, saturation and brightness and derives the QColor and hex text from them
 * on request. Picking, starting from a colour and typing hex all end in set(), the only place that
 * changes the three values and emits `changed`.
 */
#include "app/ui/kit/ColorPicking.h"

#include "app/ui/kit/ColorText.h"
#include "engine/RGB.h"

#include <algorithm>
#include <cmath>

namespace vo {

namespace {

// NaN needs its own case: std::clamp would let it through, and as NaN never equals itself, set()
// would then see a change on every call.
qreal unit(qreal value) { return std::isnan(value) ? 0 : std::clamp(value, qreal(0), qreal(1)); }

} // namespace

ColorPicking::ColorPicking(QObject* parent) : QObject(parent) {}

QColor ColorPicking::color() const { return QColor::fromHsvF(float(hue_), float(saturation_), float(brightness_)); }

QColor ColorPicking::hueColor() const { return QColor::fromHsvF(float(hue_), 1.0f, 1.0f); }

QString ColorPicking::hex() const { return QString::fromStdString(hexString(color())); }

void ColorPicking::start(const QColor& colour) {
    // With the hue at 0.6, starting from a mid grey keeps 0.6 and sets saturation 0 and brightness
    // about 0.5.
    const QColor hsv = (colour.isValid() ? colour : QColor(Qt::white)).toHsv();
    // Qt gives an achromatic colour the hue -1: it keeps the hue it had.
    const qreal hue = hsv.hsvHueF() < 0 ? hue_ : hsv.hsvHueF();
    set(hue, hsv.hsvSaturationF(), hsv.valueF());
}

void ColorPicking::pickHue(qreal hue) { set(hue, saturation_, brightness_); }

void ColorPicking::pickSaturationBrightness(qreal saturation, qreal brightness) { set(hue_, saturation, brightness); }

bool ColorPicking::typeHex(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::optional<RGB> rgb = RGB::fromHex(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!rgb) return false;
    start(QColor::fromRgbF(float(rgb->r()), float(rgb->g()), float(rgb->b())));
    return true;
}

void ColorPicking::set(qreal hue, qreal saturation, qreal brightness) {
    hue = unit(hue);
    saturation = unit(saturation);
    brightness = unit(brightness);
    // The comparison comes after clamping, so dragging on past an edge (1.2, then 1.3, both stored
    // as 1) emits nothing more.
    if (hue == hue_ && saturation == saturation_ && brightness == brightness_) return;
    hue_ = hue;
    saturation_ = saturation;
    brightness_ = brightness;
    emit changed();
}

} // namespace vo
