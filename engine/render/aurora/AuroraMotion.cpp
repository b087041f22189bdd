/*
 * Computes the painted glow's movement and opacity as functions of the time since its start, with
 * no state kept between calls. They turn seconds into a fraction with `cycleFraction`, ease it
 * through a `Curve` or `Keyframes` where the motion is not even, and scale the result. `Timing`
 * decides whether the fraction wraps round for a held glow or stops at 1, and whether there is
 * motion at all.
 */
#include "engine/render/aurora/AuroraMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vo::AuroraMotion {

namespace {

constexpr double pi = std::numbers::pi;

double bezier(double a, double b, double s) {
    // One coordinate of the curve through 0, a, b, 1 at parameter s.
    const double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}

} // namespace

double Curve::at(double x) const {
    // Written as a negation so that NaN also gives 0.
    if (!(x > 0)) return 0;
    if (x >= 1) return 1;
    // Solve bezier(x1, x2, s) = x for s by bisection (the x coordinate rises monotonically), then give y.
    double lo = 0, hi = 1, s = x;
    // Forty halvings narrow s to about 1e-12.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        (bezier(x1, x2, s) < x ? lo : hi) = s;
    }
    return bezier(y1, y2, s);
}

double Keyframes::at(double fraction) const {
    if (values.empty()) return 0;
    if (values.size() == 1 || !(fraction > keyTimes.front())) return values.front();
    for (std::size_t k = 0; k + 1 < values.size() && k + 1 < keyTimes.size(); ++k) {
        const double a = keyTimes[k], b = keyTimes[k + 1];
        if (fraction <= b) {
            // For the approval style at 0.18, between the keys 0.12 and 0.24, `local` is 0.5; ease
            // in-out keeps it at 0.5, and the value is halfway from 1 to 0.72, that is 0.86. Two
            // equal key times count as a finished segment instead of dividing by zero.
            const double local = b > a ? (fraction - a) / (b - a) : 1;
            const double eased = k < curves.size() ? curves[k].at(local) : local;
            return values[k] + (values[k + 1] - values[k]) * eased;
        }
    }
    return values.back();
}

Keyframes envelopeKeyframes(AuraMotionStyle style) {
    Keyframes k;
    switch (style) {
    case AuraMotionStyle::approval:
        k.values = {0, 1, 0.72, 1, 0.8, 1, 0};
        k.keyTimes = {0, 0.12, 0.24, 0.4, 0.58, 0.74, 1};
        break;
    case AuraMotionStyle::error:
        k.values = {0, 1, 0.94, 1, 0};
        k.keyTimes = {0, 0.11, 0.5, 0.72, 1};
        break;
    case AuraMotionStyle::completion:
    case AuraMotionStyle::greenlight:
        k.values = {0, 1, 0.86, 1, 0};
        k.keyTimes = {0, 0.14, 0.48, 0.72, 1};
        break;
    }
    // Rise, ease in-out for every further segment but the last, fall.
    const int segments = static_cast<int>(k.values.size()) - 1;
    for (int i = 0; i < segments; ++i) k.curves.push_back(i == 0 ? rise : i == segments - 1 ? fall : easeInOut);
    return k;
}

int envelopeSegmentCount(AuraMotionStyle style) {
    return std::max(0, static_cast<int>(envelopeKeyframes(style).values.size()) - 1);
}

double cycleFraction(double t, double period, bool repeats) {
    if (!(period > 0) || !(t > 0)) return 0;
    const double f = t / period;
    // With a period of 2.4 s, 7.5 s is 3.125 cycles: 0.125 when repeating, 1 when not.
    return repeats ? f - std::floor(f) : std::min(f, 1.0);
}

double envelope(const Timing& timing, double t) {
    const double s = timing.opacityScale;
    if (timing.hold) {
        if (timing.reduceMotion) return 0.92 * s;
        // Starts and ends on 0.85, so the breath repeats without a jump.
        const Keyframes breath{{0.85, 1, 0.85}, {0, 0.5, 1}, {easeInOut, easeInOut}};
        return breath.at(cycleFraction(t, 2.4, true)) * s;
    }
    const double fraction = cycleFraction(t, timing.duration, false);
    if (timing.reduceMotion) {
        const Keyframes calm{{0, 1, 1, 0}, {0, 0.18, 0.72, 1}, {rise, easeInOut, fall}};
        return calm.at(fraction) * s;
    }
    return envelopeKeyframes(timing.motionStyle).at(fraction) * s;
}

double ringAngle(const Timing& timing, Ring ring, double t) {
    struct Turn {
        double from, to;
    };
    static constexpr Turn turns[3] = {{0, 1.45 * pi}, {0.4, 0.4 - 1.25 * pi}, {-0.3, -0.3 + 2.2 * pi}};
    const Turn& turn = turns[static_cast<int>(ring)];
    if (!timing.animate) return turn.from;
    const double eased = spinEase.at(cycleFraction(t, timing.ribbonDuration, timing.repeats));
    return turn.from + (turn.to - turn.from) * eased;
}

double swell(const Timing& timing, double t) {
    if (!timing.animate) return 1;
    const Keyframes k{
        {1.022, 0.996, 1.007, 0.998, 1.024}, {0, 0.18, 0.52, 0.76, 1}, {easeInOut, easeInOut, easeInOut, easeInOut}};
    return k.at(cycleFraction(t, timing.ribbonDuration, timing.repeats));
}

QPointF orbit(const Timing& timing, double radius, double t) {
    if (!timing.animate || !(radius > 1)) return {};
    // Through (r, 0), (0, 0.75 r), (−r, −0.35 r), (0.5 r, −0.75 r) and back to (r, 0), at an even pace along a
    // smooth closed curve (Catmull-Rom through the points, arc length approximated by chord length).
    static const QPointF p[5] = {{1, 0}, {0, 0.75}, {-1, -0.35}, {0.5, -0.75}, {1, 0}};
    double lengths[4], total = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF d = p[i + 1] - p[i];
        lengths[i] = std::hypot(d.x(), d.y());
        total += lengths[i];
    }
    // Halfway, `along` is about 2.60 of 5.19: the first chord takes 1.25, leaving 1.35 of the
    // second chord's 1.49, so u is about 0.9.
    double along = cycleFraction(t, timing.ribbonDuration, timing.repeats) * total;
    // Stops at 3, so rounding at the very end cannot step past the last chord.
    int i = 0;
    while (i < 3 && along > lengths[i]) along -= lengths[i++];
    const double u = lengths[i] > 0 ? along / lengths[i] : 0;
    // The fifth point repeats the first, so neighbours wrap modulo 4: the first chord takes p[3]
    // before it, the last takes p[1] after it.
    const QPointF& p0 = p[(i + 3) % 4];
    const QPointF& p1 = p[i];
    const QPointF& p2 = p[i + 1];
    const QPointF& p3 = p[(i + 2) % 4];
    const double u2 = u * u, u3 = u2 * u;
    const QPointF q =
        0.5 * ((2 * p1) + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u2 + (-p0 + 3 * p1 - 3 * p2 + p3) * u3);
    return q * radius;
}

double pointerSpin(const Timing& timing, double t) {
    if (!timing.animate) return 0;
    // Not eased, so a held spin goes through its restart at an even speed.
    return 2 * pi * cycleFraction(t, timing.hold ? 6.0 : 3.2, timing.repeats);
}

} // namespace vo::AuroraMotion
