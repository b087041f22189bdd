/*
 * Builds one fixed set of glow options, so callers vary only whether the glow holds and how long
 * it lasts.
 */
#pragma once
// The glow the engine benchmarks play: the default three-colour screen-edge glow of the agent claude.
#include "engine/ScreenEdgeGlowActuator.h"

namespace vo::bench {

// Both arguments are passed on unchecked. Each call returns a fresh value with its own colour
// vector, so changing one result leaves others alone.
inline ScreenEdgeGlowActuator::Options bezelGlow(bool hold, int durationMs) {
    // Designated initializers must follow the declaration order of the fields in Options;
    // reordering either side alone stops this compiling.
    return ScreenEdgeGlowActuator::Options({.colorHex = "#FF6A00",
                                            .colors = std::vector<std::string>{"#FF6A00", "#3DA5FF", "#F7E733"},
                                            .durationMs = durationMs,
                                            .cornerRadius = 18,
                                            .display = DisplayTarget::all,
                                            .hold = hold,
                                            .agent = "claude",
                                            .motionStyle = AuraMotionStyle::completion,
                                            .hapticsEnabled = false,
                                            .shape = AuraShape::bezel,
                                            .surfaces = std::nullopt,
                                            .targetWindowID = std::nullopt});
}

} // namespace vo::bench
