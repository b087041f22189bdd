#pragma once
#include "platform/Environment.h"

#include <optional>
#include <string>

namespace vo {

// The Qt platform plugin the application asks for. The overlays must be X11 windows whose place, stacking and
// click-through the application sets itself; on Qt's Wayland platform they would be ordinary windows placed by
// the compositor. So a Wayland session with an X server at hand (XWayland) runs on "xcb". A QT_QPA_PLATFORM the
// user set is kept; without a DISPLAY nothing is forced (Qt would fail to start).
std::optional<std::string> platformPluginOverride(const Environment& environment);

// What keeps this environment from giving the application a graphical session to open its windows in, as one
// line for the user; nothing when it has one: an X display, or a Qt platform the user chose that needs no X server
// (offscreen, for one, or Qt's own Wayland platform in a Wayland session). A Wayland session without an X server
// beside it (XWayland) is not enough: the overlays are X11 windows. Read from the environment alone, so that the
// command can tell before it loads any GUI library.
std::optional<std::string> graphicalSessionProblem(const Environment& environment);
bool hasGraphicalSession(const Environment& environment);

// What to tell the user when there is no session at all, on one line.
inline constexpr const char* kNoGraphicalSession =
    "vivad-ozuv: no graphical session was found (no X or Wayland display is set or reachable); run Vivad Ozuv from "
    "your desktop session";
// ... and in a Wayland session without an X server beside it.
inline constexpr const char* kNoXWayland =
    "vivad-ozuv: Vivad Ozuv needs an X11 display, and this Wayland session has none (DISPLAY is not set); turn on "
    "XWayland in your desktop's settings, or sign in to an X11 session";

// Sets QT_QPA_PLATFORM from the rule above; call before the application object is made.
void choosePlatformPlugin();

} // namespace vo
