#pragma once
#include "engine/Surfaces.h"

#include <QPointF>
#include <array>
#include <vector>

namespace vo::AuroraMotion {

// The timing of the painted glow: how its rings turn, swell and drift, how its pointer halo spins and how its
// opacity envelope rises, breathes and falls, as functions of the seconds since the glow started.

// A cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1): the eased progress at `x` in 0...1.
struct Curve {
    double x1, y1, x2, y2;
    double at(double x) const;
};
inline constexpr Curve spinEase{0.25, 0.1, 0.25, 1.0};
inline constexpr Curve rise{0.16, 1.0, 0.3, 1.0};
inline constexpr Curve fall{0.4, 0.0, 0.2, 1.0};
inline constexpr Curve easeInOut{0.42, 0.0, 0.58, 1.0};
inline constexpr Curve linear{0.0, 0.0, 1.0, 1.0};

// Values at key times (0...1 of the duration), eased segment by segment.
struct Keyframes {
    std::vector<double> values;
    std::vector<double> keyTimes;
    std::vector<Curve> curves; // one per segment
    double at(double fraction) const;
};

// The envelope's values and key times for a motion style (values not yet scaled by the opacity scale).
Keyframes envelopeKeyframes(AuraMotionStyle style);
// Number of values minus one, never below 0.
int envelopeSegmentCount(AuraMotionStyle style);

// What the motion depends on.
struct Timing {
    double duration = 0.3;       // seconds of a plain glow
    double ribbonDuration = 0.3; // seconds of one turn of the rings: 24 when held, else the duration
    bool repeats = false;        // held: the motions start over; plain: they run once and keep their end
    bool hold = false;
    bool animate = true; // neither reduced motion nor low power
    bool reduceMotion = false;
    AuraMotionStyle motionStyle = AuraMotionStyle::completion;
    double opacityScale = 1.0; // 0.88 in light appearance
};

// The glow's opacity at `t` seconds: rise, the motion style's rhythm and fall for a plain glow (rise, hold,
// fall with reduced motion); breathing between 0.85 and 1 every 2.4 s while held (steady at 0.92 with reduced
// motion). Scaled by the opacity scale.
double envelope(const Timing& timing, double t);

// The three rings of a ribbon: bloom, body and specular line.
enum class Ring { bloom = 0, body = 1, specular = 2 };
// The ring's turn in radians at `t` (its start angle when nothing animates).
double ringAngle(const Timing& timing, Ring ring, double t);
// The bloom's scale at `t` (1 when nothing animates).
double swell(const Timing& timing, double t);
// The body gradient's drift from its place at `t` for a drift radius `radius` (none when nothing animates or
// the radius is at most 1).
QPointF orbit(const Timing& timing, double radius, double t);
// The pointer halo's turn in radians at `t`: a full turn every 6 s while held, 3.2 s otherwise (0 when nothing
// animates).
double pointerSpin(const Timing& timing, double t);

// The progress (0...1) of a motion of `period` seconds at `t`: repeating, or run once and kept at its end.
double cycleFraction(double t, double period, bool repeats);

} // namespace vo::AuroraMotion
