/*
 * Turns the window rectangles sampled from frame to frame into a halo rectangle that glides and
 * fades, and expresses such a rectangle relative to an overlay. The first usable sample shows at
 * full strength at once, later ones are eased towards, and without a usable one the last rectangle
 * stays in place while visibility runs down to zero. Steps are in seconds; one that is not
 * positive and finite changes neither position nor visibility of a halo already shown.
 */
#include "engine/window/WindowFrameSmoother.h"

#include <algorithm>
#include <cmath>

namespace vo {

namespace {
bool validStep(double dt) { return dt > 0 && std::isfinite(dt); }
} // namespace

namespace WindowSurfaceLayout {

bool isFinite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Edges that only touch do not count: with a margin of 48 and a screen starting at x 0, a window
// ending at -40 reaches 8 and passes, one ending at -48 reaches 0 and fails.
bool isOnScreen(const QRectF& window, const QRectF& screen, double margin) {
    if (!isFinite(window) || !isFinite(screen)) return false;
    if (!(window.width() > 0 && window.height() > 0 && screen.width() > 0 && screen.height() > 0)) return false;
    const double m = std::max(margin, 0.0);
    const double x0 = window.x() - m, y0 = window.y() - m;
    const double x1 = window.x() + window.width() + m, y1 = window.y() + window.height() + m;
    return x0 < screen.x() + screen.width() && screen.x() < x1 && y0 < screen.y() + screen.height() && screen.y() < y1;
}

HaloVector haloVector(const QRectF& window, const QRectF& overlay, double scale, float visibility) {
    if (!(visibility > 0.001f)) return {};
    if (!isFinite(window) || !isFinite(overlay)) return {};
    if (window.width() < 1 || window.height() < 1 || overlay.width() < 1 || overlay.height() < 1) return {};
    const float s = static_cast<float>(std::isfinite(scale) ? std::max(scale, 1.0) : 1.0);
    const QPointF wc = window.center(), oc = overlay.center();
    return {static_cast<float>(wc.x() - oc.x()) * s, static_cast<float>(wc.y() - oc.y()) * s,
            static_cast<float>(window.width() * 0.5) * s, static_cast<float>(window.height() * 0.5) * s};
}

} // namespace WindowSurfaceLayout

double WindowFrameSmoother::blendFactor(double dt) {
    if (!validStep(dt)) return 0.0;
    // This is 1 - exp(-0.1 / 0.014), the factor at stepClamp itself, so longer pauses all blend
    // alike.
    if (dt > stepClamp) return 0.99920950967688;
    return 1.0 - std::exp(-dt / timeConstant);
}

float WindowFrameSmoother::visibilityStep(double dt) {
    if (!validStep(dt)) return 0.0f;
    return static_cast<float>(std::min(dt, stepClamp) / fadeDuration);
}

bool WindowFrameSmoother::isNear(const QRectF& a, const QRectF& b) {
    return std::abs(a.x() - b.x()) < snapTolerance && std::abs(a.y() - b.y()) < snapTolerance &&
           std::abs(a.width() - b.width()) < snapTolerance && std::abs(a.height() - b.height()) < snapTolerance;
}

std::optional<QRectF> WindowFrameSmoother::update(const std::optional<QRectF>& target, double dt) {
    const bool usable = target && target->width() > 0 && target->height() > 0 && WindowSurfaceLayout::isFinite(*target);
    if (usable && !hasSampled) {
        hasSampled = true;
        frame = *target;
        visibility = 1.0f;
        return target;
    }
    // The halo had faded out completely, so it restarts at the new place instead of gliding over
    // from the old one.
    if (usable && !frame) {
        frame = *target;
        visibility = std::min(visibility + visibilityStep(dt), 1.0f);
        return target;
    }
    if (usable) {
        const double k = blendFactor(dt);
        const QRectF& old = *frame;
        QRectF next(old.x() + (target->x() - old.x()) * k, old.y() + (target->y() - old.y()) * k,
                    old.width() + (target->width() - old.width()) * k,
                    old.height() + (target->height() - old.height()) * k);
        // Easing alone only approaches the target. The snap ends the tail, once all four values
        // are within 0.25.
        if (isNear(next, *target)) next = *target;
        frame = next;
        visibility = std::min(visibility + visibilityStep(dt), 1.0f);
        return next;
    }
    // One call takes at most 0.1 / 0.14, about 0.71, so a fade from full strength needs at least
    // two calls.
    const float v = visibility - visibilityStep(dt);
    if (v > 0) {
        visibility = v;
        return frame;
    }
    visibility = 0.0f;
    frame.reset();
    return std::nullopt;
}

void WindowFrameSmoother::reset() { *this = WindowFrameSmoother{}; }

} // namespace vo
