#pragma once
#include "engine/playback/PlaybackPlatform.h"

namespace vo {

// Playback on the session's real desktop: the X11 window server and input monitor, /proc, Qt timers and
// screens, the process environment and the desktop's reduced-motion setting, drawing with `renderer`.
PlaybackPlatform systemPlaybackPlatform(GlowRenderer& renderer);

} // namespace vo
