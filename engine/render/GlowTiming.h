#pragma once
#include <cstdint>

// The timing every glow loop shares, whichever renderer draws it: how long a glow runs, how long a held one may
// last, and how often its frames are drawn.
namespace vo::GlowTiming {

// A held glow runs at most this long before it fades by itself.
inline constexpr double maxHoldSeconds = 180;

// A glow's length in seconds: `durationMs` raised to at least 0.3 s.
double durationSeconds(std::int64_t durationMs);

// The frame interval of a glow loop for the screens' largest frame-rate cap, in milliseconds: at least 60 frames a
// second, and exactly 60 in low-power mode.
int frameIntervalMs(std::int64_t maxFramesPerSecond, bool lowPower);

} // namespace vo::GlowTiming
