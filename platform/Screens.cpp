/*
 * Reads Qt's screens into ScreenDescription values and converts between Qt's top-left coordinates
 * and the bottom-left ones used here. Each call queries Qt afresh and keeps nothing, so a result
 * is a snapshot. Both directions flip against the primary screen's height.
 */
#include "platform/Screens.h"
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace vo {

namespace {

ScreenDescription describe(QScreen* screen, double primaryHeight) {
    ScreenDescription d;
    // The pointer serves only as a number to compare; it is not dereferenced later.
    d.identity = reinterpret_cast<std::uintptr_t>(screen);
    d.name = screen->name().toStdString();
    const QRect g = screen->geometry();
    d.frame = flipVertically(QRectF(g), primaryHeight);
    d.backingScaleFactor = screen->devicePixelRatio();
    d.refreshRate = screen->refreshRate();
    // 59.94 Hz becomes 60; a non-finite rate becomes 0, since lround has no defined result for it.
    d.maximumFramesPerSecond = std::isfinite(d.refreshRate) ? std::int64_t(std::lround(d.refreshRate)) : 0;
    // An output name is the only display identity Qt gives; without one the display counts as unidentified.
    if (!d.name.empty()) d.isBuiltin = isBuiltinOutputName(d.name);
    // No camera housing and no extended range on Linux: insets, auxiliary areas and headroom keep their defaults.
    return d;
}

QScreen* primary() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

bool isBuiltinOutputName(const std::string& name) {
    // rfind with position 0 matches only at the start: "eDP-1" passes, "HDMI-1" does not.
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

std::vector<ScreenDescription> QtScreenSource::screens() const {
    std::vector<ScreenDescription> out;
    QScreen* main = primary();
    if (!main) return out;
    // The primary's height serves for every screen, because all frames share one global origin.
    const double h = main->geometry().height();
    out.push_back(describe(main, h));
    for (QScreen* s : QGuiApplication::screens())
        if (s != main) out.push_back(describe(s, h));
    return out;
}

std::optional<ScreenDescription> QtScreenSource::mainScreen() const {
    QScreen* main = primary();
    if (!main) return std::nullopt;
    return describe(main, main->geometry().height());
}

QRect qtWindowGeometry(const QRectF& frame) {
    const QScreen* main = primary();
    const double h = main ? main->geometry().height() : frame.height();
    // toAlignedRect rounds outwards, so a fractional frame is covered whole: x from 10.4 to 20.2
    // becomes 10 to 21.
    return flipVertically(frame, h).toAlignedRect();
}

ScreenSource& ScreenSource::system() {
    static QtScreenSource source;
    return source;
}

} // namespace vo
