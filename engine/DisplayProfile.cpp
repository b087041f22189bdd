/*
 * Turns a screen's reported geometry, scale, EDR headroom and refresh rate into a bounded profile
 * in pixels. fromScreen gathers the readings together with low power and the SDR override, and
 * measure replaces unusable ones with defaults or limits. signedDistance then works from the
 * finished profile's resolution, corner radius and notch.
 */
#include "engine/DisplayProfile.h"
#include "engine/OverlayEtiquette.h"
#include <algorithm>
#include <cmath>

namespace vo {

namespace {

double sanitizedScale(double s) { return std::isfinite(s) ? std::max(s, 1.0) : 1.0; }
double atLeastOne(double v) { return std::isfinite(v) ? std::max(v, 1.0) : 1.0; }

// The notch is the gap between the two top areas, scaled to pixels only at the end. In a 1512×982
// frame at x 0, with areas ending at 663 and starting at 849, heights and inset 32 and scale 2, it
// measures 372×64 px, offset 0, radius min(28.8, 93, 20) = 20.
NotchGeometry measureNotch(const DisplayProfile::Inputs& in, double scale) {
    const double inset = in.safeAreaTopInset;
    if (!std::isfinite(inset) || !(inset > 4)) return {};
    if (!in.auxiliaryTopLeftArea || !in.auxiliaryTopRightArea) return {};
    const QRectF& frame = in.frame;
    // Written as !(a > b) so that NaN is rejected too.
    if (!(frame.width() > 1) || !(frame.height() > 1)) return {};
    const QRectF& left = *in.auxiliaryTopLeftArea;
    const QRectF& right = *in.auxiliaryTopRightArea;

    const double gap = minX(right) - maxX(left);
    const double h = std::min(left.height(), right.height());
    const double housing = (std::isfinite(h) && h > 4) ? std::min(h, inset) : inset;
    const double centre = (maxX(left) + minX(right)) / 2 - minX(frame);
    if (!std::isfinite(gap) || !std::isfinite(housing) || !std::isfinite(centre)) return {};
    if (!(gap > 4) || !(gap < frame.width() / 2)) return {};
    if (!(housing > 4) || !(housing < frame.height() / 5)) return {};
    if (!(centre > 0) || !(centre < frame.width())) return {};

    NotchGeometry n;
    n.centerOffsetXPx = float((centre - frame.width() / 2) * scale);
    n.widthPx = float(gap * scale);
    n.heightPx = float(housing * scale);
    n.cornerRadiusPx = std::min({0.45f * n.heightPx, 0.25f * n.widthPx, float(10 * scale)});
    return n;
}

// Negative inside the box, 0 on its edge. For half sizes 100 and 50 and r 10, the point (100, 0)
// gives qx 10 and qy -40, so 0 + 10 - 10 = 0.
float roundedBoxDistance(float px, float py, float halfX, float halfY, float r) {
    const float qx = std::abs(px) - halfX + r, qy = std::abs(py) - halfY + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return std::min(std::max(qx, qy), 0.0f) + outside - r;
}

// Plain maximum once a and b differ by k or more; closer together it rounds the crease, adding k/4
// when they are equal.
float smoothMax(float a, float b, float k) {
    const float h = std::max(k - std::abs(a - b), 0.0f) / std::max(k, 0.0001f);
    return std::max(a, b) + h * h * k / 4;
}

} // namespace

DisplayProfile DisplayProfile::measure(const Inputs& in) {
    DisplayProfile p;
    const double scale = sanitizedScale(in.backingScale);
    const double cornerFactor = in.isBuiltin ? 0.012 : 0.01;
    p.backingScaleFactor = scale;
    p.resolutionPx = QSizeF(atLeastOne(in.frame.width() * scale), atLeastOne(in.frame.height() * scale));
    p.notch = measureNotch(in, scale);
    if (p.notch.isPresent())
        p.cornerRadiusPx = std::min(float(22 * scale), 0.024f * p.minSidePx());
    else
        p.cornerRadiusPx = std::min(float(10 * scale), float(cornerFactor) * p.minSidePx());

    // Headroom stays within 1 to 1.75: a reported 2.0 is cut to 1.75.
    const double v = in.reportedEDR;
    if (in.lowPower || in.forceSDR || !std::isfinite(v) || v <= 1.01)
        p.edrHeadroom = 1;
    else
        p.edrHeadroom = float(std::min(1.75, v));

    std::int64_t fps =
        in.reportedMaxFramesPerSecond <= 0 ? 60 : std::clamp<std::int64_t>(in.reportedMaxFramesPerSecond, 30, 240);
    // Applied after the clamp, so low power lowers 120 to 60 but leaves 30 alone.
    if (in.lowPower) fps = std::min<std::int64_t>(fps, 60);
    p.maxFramesPerSecond = fps;
    return p;
}

DisplayProfile DisplayProfile::fromScreen(const ScreenDescription& screen, const Environment& environment,
                                          const LowPowerMode& lowPower) {
    Inputs in;
    in.auxiliaryTopLeftArea = screen.auxiliaryTopLeftArea;
    in.auxiliaryTopRightArea = screen.auxiliaryTopRightArea;
    // An unidentified display counts as external.
    in.isBuiltin = screen.isBuiltin.value_or(false);
    in.reportedMaxFramesPerSecond = screen.maximumFramesPerSecond;
    auto sdr = environment.find("VIVAD_OZUV_FORCE_SDR");
    in.forceSDR = sdr != environment.end() && sdr->second == "1";
    in.lowPower = OverlayEtiquette::isLowPower(lowPower.isLowPowerModeEnabled(), environment);
    in.frame = screen.frame;
    in.backingScale = screen.backingScaleFactor;
    in.safeAreaTopInset = screen.safeAreaTopInset;
    in.reportedEDR = screen.maximumPotentialEDR;
    return measure(in);
}

bool DisplayProfile::anyScreenHasNotch(const ScreenSource& screens, const LowPowerMode& lowPower) {
    for (const auto& screen : screens.screens())
        if (fromScreen(screen, processEnvironment(), lowPower).notch.isPresent()) return true;
    return false;
}

double DisplayProfile::primaryAspectRatio(const ScreenSource& screens) {
    std::optional<ScreenDescription> first;
    auto list = screens.screens();
    if (!list.empty())
        first = list.front();
    else
        first = screens.mainScreen();
    if (!first) return 1.6;
    const double w = first->frame.width(), h = first->frame.height();
    if (!(w > 1) || !(h > 1)) return 1.6;
    return w / h;
}

float DisplayProfile::srgbToLinear(float c) {
    if (!std::isfinite(c)) return 0;
    // Negative values take this branch too, which keeps the power's base positive.
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// x and y are pixels from the display's centre, with y growing towards the notch's edge.
float DisplayProfile::signedDistance(float x, float y) const {
    const float halfX = float(resolutionPx.width() / 2), halfY = float(resolutionPx.height() / 2);
    const float r =
        cornerRadiusPx > 0 ? cornerRadiusPx : 0.032f * float(std::min(resolutionPx.width(), resolutionPx.height()));
    const float d = roundedBoxDistance(x, y, halfX, halfY, r);
    if (!notch.isPresent()) return d;
    const float nr = notch.cornerRadiusPx;
    // The box is centred on the display's edge with the notch's full height as its half height, so
    // only its inner half reaches into the display.
    const float dn = roundedBoxDistance(x - notch.centerOffsetXPx, y - halfY, notch.widthPx / 2, notch.heightPx, nr);
    // Negating dn makes the notch's inside positive, so the maximum cuts it out of the display.
    return smoothMax(d, -dn, std::max(0.85f * nr, 1.0f));
}

} // namespace vo
