/*
 * Computes each frame from the clock and the shared flag; the first frame that sees a reason to
 * end fixes the ending's start and kind, and later flag changes are ignored.
 */
#include "engine/oneshot/OneShotFrameState.h"

#include "engine/CancelFlag.h"
#include "engine/render/GlowTiming.h"

#include <algorithm>

namespace vo {

double OneShotTimeline::smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

OneShotTimeline::OneShotTimeline(double startTime, std::int64_t durationMs, bool hold)
    : startTime_(startTime), hold_(hold) {
    const double duration = GlowTiming::durationSeconds(durationMs);
    // A plain glow of 1000 ms loops for 1.04 s while its shader duration stays 1.0; a held one
    // passes -1 instead of a length.
    loopDuration_ = hold ? GlowTiming::maxHoldSeconds : duration + 0.04;
    shaderDuration_ = hold ? -1.0f : static_cast<float>(duration);
}

OneShotTimeline::Frame OneShotTimeline::frame(double now, std::int32_t flag) {
    const double t = now - startTime_;
    if (t >= loopDuration_ + hardStopSlack) return Frame{true, 0, 0, -1};
    if (!fadeStart_) {
        const bool timedOut = hold_ && t >= loopDuration_;
        if (!timedOut && flag == CancelFlag::idle) return Frame{!hold_ && t >= loopDuration_, 0, 1, -1};
        fadeStart_ = now;
        // Approval ends a held glow with the green morph; on a plain glow it is a cancel.
        approved_ = hold_ && flag == CancelFlag::approved;
    }
    const double age = std::max(now - *fadeStart_, 0.0);
    // Green is complete at 0.18 s, opacity stays 1 until 0.34 s, is 0.5 at 0.60 s and reaches 0 at
    // 0.86 s.
    if (approved_) {
        const float morph = static_cast<float>(smoothstep(age / 0.18));
        const double opacity = std::max(1 - smoothstep((age - 0.34) / 0.52), 0.0);
        return Frame{age >= 0.86, morph, opacity, static_cast<float>(age)};
    }
    const double fade = hold_ ? 0.28 : 0.14;
    return Frame{age >= fade, 0, std::max(1 - smoothstep(age / fade), 0.0), -1};
}

} // namespace vo
