/*
 * Puts a floor under a glow's length and turns a frame-rate cap into whole timer milliseconds.
 */
#include "engine/render/GlowTiming.h"

#include <algorithm>
#include <cmath>

namespace vo::GlowTiming {

double durationSeconds(std::int64_t durationMs) { return std::max(static_cast<double>(durationMs) / 1000.0, 0.3); }

int frameIntervalMs(std::int64_t maxFramesPerSecond, bool lowPower) {
    const double rate = lowPower ? 60.0 : static_cast<double>(std::max<std::int64_t>(60, maxFramesPerSecond));
    // A rate of 144 gives 7 ms, 60 gives 17.
    return std::max(1, static_cast<int>(std::lround(1000.0 / rate)));
}

} // namespace vo::GlowTiming
