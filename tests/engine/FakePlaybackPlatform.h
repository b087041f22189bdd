#pragma once
// The playback controller's platform made of fakes, and a plain glow request, shared by the engine's tests, the
// store's playback tests and the playback benchmark.
#include "engine/playback/VeskPlaybackController.h"
#include "platform/ScreenEvents.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeInputMonitor.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeTimers.h"
#include "platform/fakes/FakeWindowServer.h"
#include "tests/engine/FakeGlowRenderer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vo::test {

// Every playback platform seam as a fake, over the caller's clock (timers and input move with it).
struct FakePlaybackPlatform {
    explicit FakePlaybackPlatform(FakeClock& c) : clock(c), input(c), timers(c) {}

    FakeClock& clock;
    FakeWindowServer windows;
    FakeProcessTable processes;
    FakeInputMonitor input;
    FakeTimerFactory timers;
    ScreenEventsBase screens;
    FakeGlowRenderer renderer;
    PlaybackPlatform platform{clock,
                              windows,
                              processes,
                              input,
                              timers,
                              screens,
                              renderer,
                              [] { return Environment{}; },
                              [] { return false; }};
};

// A glow request on the screen edge for Claude Code, as most playback cases need one.
inline ScreenEdgeGlowActuator::Options glow(std::int64_t durationMs = 1000, bool hold = false,
                                            std::optional<SurfaceList> surfaces = SurfaceList{AuraSurface::bezel},
                                            std::optional<std::uint32_t> targetWindowID = std::nullopt,
                                            std::string color = "#FF8800",
                                            AuraMotionStyle motion = AuraMotionStyle::completion) {
    return ScreenEdgeGlowActuator::Options({.colorHex = std::move(color),
                                            .colors = std::nullopt,
                                            .durationMs = durationMs,
                                            .cornerRadius = 18,
                                            .display = DisplayTarget::all,
                                            .hold = hold,
                                            .agent = "claude",
                                            .motionStyle = motion,
                                            .hapticsEnabled = false,
                                            .shape = AuraShape::bezel,
                                            .surfaces = std::move(surfaces),
                                            .targetWindowID = targetWindowID});
}

} // namespace vo::test
