/*
 * Gathers the desktop services into one bundle for playback, matched to its fields by position.
 */
#include "engine/playback/SystemPlayback.h"

#include "engine/OverlayEtiquette.h"
#include "platform/X11InputMonitor.h"
#include "platform/X11WindowServer.h"

namespace vo {

PlaybackPlatform systemPlaybackPlatform(GlowRenderer& renderer) {
    // The last two entries are callables, so the environment and motion preference are looked up
    // at each call, not frozen here.
    return PlaybackPlatform{MonotonicClock::shared(),
                            X11WindowServer::system(),
                            LinuxProcessTable::shared(),
                            X11InputMonitor::system(),
                            TimerFactory::system(),
                            ScreenEvents::system(),
                            renderer,
                            [] { return processEnvironment(); },
                            [] { return OverlayEtiquette::prefersReducedMotion(processEnvironment()); }};
}

} // namespace vo
