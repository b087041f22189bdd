#pragma once
#include <QRectF>
#include <optional>

namespace vo {

// Geometry of the window halo on one overlay.
namespace WindowSurfaceLayout {

// The window grown by this on every side must reach a screen for that screen's halo to be drawn.
inline constexpr double haloMargin = 48.0;

bool isFinite(const QRectF& r);
// Whether the window, grown by max(margin, 0) on every side, intersects the screen.
bool isOnScreen(const QRectF& window, const QRectF& screen, double margin);

struct HaloVector {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const HaloVector&, const HaloVector&) = default;
};
// The window's centre relative to the overlay's centre and its half size, in the overlay's pixels (y up);
// zero when the halo draws nothing on that overlay.
HaloVector haloVector(const QRectF& window, const QRectF& overlay, double scale, float visibility);

} // namespace WindowSurfaceLayout

// Eases the halo towards the window's latest frame, snaps when close, and fades it out while the window is
// gone and in again when it returns. One per tracked window; updated once per drawn frame.
struct WindowFrameSmoother {
    static constexpr double timeConstant = 0.014;
    static constexpr double fadeDuration = 0.14;
    static constexpr double snapTolerance = 0.25;
    static constexpr double stepClamp = 0.1;

    std::optional<QRectF> frame;
    float visibility = 0.0f;
    bool hasSampled = false;

    // The rectangle at which to draw the halo now; `visibility` is updated alongside.
    std::optional<QRectF> update(const std::optional<QRectF>& target, double dt);
    void reset();

    static double blendFactor(double dt);
    static float visibilityStep(double dt);
    static bool isNear(const QRectF& a, const QRectF& b);
};

} // namespace vo
