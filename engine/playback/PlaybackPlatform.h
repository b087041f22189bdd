#pragma once
#include "engine/playback/GlowRenderer.h"
#include "platform/Environment.h"
#include "platform/InputMonitor.h"
#include "platform/MediaClock.h"
#include "platform/ProcessTable.h"
#include "platform/RepeatingTimer.h"
#include "platform/ScreenEvents.h"
#include "platform/WindowServer.h"

#include <functional>

namespace vo {

// Everything playback asks of the desktop, in one place so that tests hand in fakes.
struct PlaybackPlatform {
    MediaClock& clock;
    WindowServer& windows;
    const ProcessTable& processes;
    InputMonitor& input;
    TimerFactory& timers;
    ScreenEvents& screens;
    GlowRenderer& renderer;
    // The process environment, read when a glow starts.
    std::function<Environment()> environment = [] { return processEnvironment(); };
    // The reduced-motion preference (system setting and its environment switch), read every frame.
    std::function<bool()> reducedMotion = [] { return false; };

    WindowSystem windowSystem() const { return WindowSystem{windows, processes}; }
};

} // namespace vo
