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

// Whether this environment names a graphical session the application can open windows in: an X display or a
// Wayland display, or a Qt platform the user chose that needs neither (offscreen, for one). Read from the
// environment alone, so that the command can tell before it loads any GUI library.
bool hasGraphicalSession(const Environment& environment);

// What to tell the user when there is none, on one line.
inline constexpr const char* kNoGraphicalSession =
    "vivad-ozuv: no graphical session was found (no X or Wayland display is set or reachable); run Vivad Ozuv from "
    "your desktop session";

// Sets QT_QPA_PLATFORM from the rule above; call before the application object is made.
void choosePlatformPlugin();

} // namespace vo
