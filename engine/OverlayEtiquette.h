#pragma once
#include "platform/Environment.h"
#include "platform/FrontmostApplication.h"
#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "platform/SystemState.h"
#include "platform/WindowServer.h"
#include "platform/X11WindowServer.h"
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vo {

// How the glow overlays defer to the user and the system: low power, screen capture, reduced motion, light or dark
// appearance, presentations. Each rule has a pure form (system answer + environment switch) and a live form.
namespace OverlayEtiquette {

// Applications whose covering window means a presentation or full-screen video is showing. Compared exactly.
const std::set<std::string>& presentationBundleIDs();

// VIVAD_OZUV_LOW_POWER exactly "1" or "0" overrides the system's low-power state.
bool isLowPower(bool systemLowPower, const Environment& environment);
bool isLowPowerNow(const Environment& environment, const LowPowerMode& system = LowPowerMode::system());

// The overlay windows' sharing type: 1 (visible to capture, read-only) when VIVAD_OZUV_SHARE_VISIBLE is exactly
// "1", else 0 (hidden from capture).
int isShareVisible(const Environment& environment);

// VIVAD_OZUV_REDUCE_MOTION exactly "1" or "0" overrides the system's reduced-motion setting.
bool prefersReducedMotion(bool system, const Environment& environment);
bool prefersReducedMotion(const Environment& environment, const DesktopSettings& system = DesktopSettings::system());

// VIVAD_OZUV_APPEARANCE "light"/"aqua" or "dark" (trimmed of spaces and tabs, any case) overrides the system.
bool prefersLightAppearance(const Environment& environment, const std::function<bool()>& system);
bool prefersLightAppearance(const Environment& environment, const DesktopSettings& system = DesktopSettings::system());
// The desktop's own appearance: light unless the user asked for dark.
bool systemPrefersLight(const DesktopSettings& system = DesktopSettings::system());

// VIVAD_OZUV_PRESENTATION "1"/"true"/"yes"/"on" or "0"/"false"/"no"/"off" (trimmed, any case) overrides the system.
bool isPresenting(const Environment& environment, const std::function<bool()>& system);

// Whether a window covers at least `fraction` (clamped to 0…1) of the area of some screen. Screens and window in the
// same coordinates; a window of 1 point or less in either direction never covers.
bool coversScreen(const std::vector<QRectF>& screenFrames, const QRectF& windowFrame, double fraction);

// Screen frames (bottom-left origin) turned into the window server's coordinates (top-left origin of the first
// screen). Empty when there is no screen or the first one is 1 point high or less.
std::vector<QRectF> windowServerScreenFrames(const std::vector<QRectF>& screenFrames);

// Whether an on-screen window of the process (layer 0 or above, alpha above 0.05) covers 95 % of some screen.
// `screenFrames` in bottom-left coordinates, the primary first; `candidates` the window server's on-screen list.
bool frontmostWindowCoversScreen(std::int32_t pid, const std::vector<QRectF>& screenFrames,
                                 const std::vector<WindowCandidate>& candidates);
// The same, reading the on-screen list from a window server (no list is read without a usable screen).
bool frontmostWindowCoversScreen(std::int32_t pid, const std::vector<QRectF>& screenFrames,
                                 WindowServer& windows = X11WindowServer::system());

// The system's answer: a listed presentation application is frontmost and one of its windows covers a screen.
bool isPresentingSystem(const FrontmostApplicationSource& apps = FrontmostApplicationSource::system(),
                        const ScreenSource& screens = ScreenSource::system(),
                        WindowServer& windows = X11WindowServer::system());

// The live form: the switch, else the system's answer from these sources.
bool isPresenting(const Environment& environment,
                  const FrontmostApplicationSource& apps = FrontmostApplicationSource::system(),
                  const ScreenSource& screens = ScreenSource::system(),
                  WindowServer& windows = X11WindowServer::system());

} // namespace OverlayEtiquette

} // namespace vo
