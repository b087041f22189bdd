#pragma once
#include <cstdint>
#include <optional>

namespace vo {

// The timeline of one blocking glow: how long it runs, when its ending starts (time-out, cancel or approval
// read from the shared flag) and the morph, opacity and greenlight time of each frame.
class OneShotTimeline {
public:
    struct Frame {
        bool finished = false;
        float morph = 0;
        double opacity = 1;
        float greenlightTime = -1;
    };

    // The loop stops regardless this long after its duration.
    static constexpr double hardStopSlack = 1.5;

    // `durationMs` is raised to at least 0.3 s; a held glow fades by itself after GlowTiming::maxHoldSeconds.
    OneShotTimeline(double startTime, std::int64_t durationMs, bool hold);

    double startTime() const { return startTime_; }
    double loopDuration() const { return loopDuration_; }
    float shaderDuration() const { return shaderDuration_; }
    bool isEnding() const { return fadeStart_.has_value(); }
    bool isApproved() const { return approved_; }

    // The frame at media time `now`, given the shared flag's value (0 idle, 1 cancelled, 2 approved). The
    // first frame that sees the flag raised (or a held glow's time-out) starts the ending.
    Frame frame(double now, std::int32_t flag);

    // x² (3 − 2x) of x clamped to 0...1.
    static double smoothstep(double x);

private:
    double startTime_;
    bool hold_;
    double loopDuration_;
    float shaderDuration_;
    std::optional<double> fadeStart_;
    bool approved_ = false;
};

} // namespace vo
