/*
 * Decides from environment variables alone whether Qt should be steered to X11 and whether there
 * is a display to open windows on. Both decisions take a set WAYLAND_DISPLAY or a session type of
 * "wayland" as a Wayland session. choosePlatformPlugin writes the first answer into the process
 * environment, where Qt looks for it at start-up.
 */
#include "platform/PlatformPlugin.h"

#include <cstdlib>

namespace vo {

std::optional<std::string> platformPluginOverride(const Environment& env) {
    if (!environmentValue(env, "QT_QPA_PLATFORM").empty()) return std::nullopt;
    if (environmentValue(env, "DISPLAY").empty()) return std::nullopt;
    const bool wayland =
        !environmentValue(env, "WAYLAND_DISPLAY").empty() || environmentValue(env, "XDG_SESSION_TYPE") == "wayland";
    if (!wayland) return std::nullopt;
    return std::string("xcb");
}

std::optional<std::string> graphicalSessionProblem(const Environment& env) {
    const std::string platform = environmentValue(env, "QT_QPA_PLATFORM");
    // Qt accepts a list such as "wayland;xcb"; only its first entry is judged. Without a ';' find
    // gives npos and substr keeps the whole text.
    const std::string first = platform.substr(0, platform.find(';'));
    const bool wantsX11 = first.empty() || first.rfind("xcb", 0) == 0;
    // A platform the user named that draws without a display server (offscreen, vnc, eglfs, ...).
    if (!wantsX11 && first.rfind("wayland", 0) != 0) return std::nullopt;
    // Qt's own Wayland platform, chosen by the user.
    if (!wantsX11) {
        if (!environmentValue(env, "WAYLAND_DISPLAY").empty()) return std::nullopt;
        return std::string(kNoGraphicalSession);
    }
    if (!environmentValue(env, "DISPLAY").empty()) return std::nullopt;
    const bool wayland =
        !environmentValue(env, "WAYLAND_DISPLAY").empty() || environmentValue(env, "XDG_SESSION_TYPE") == "wayland";
    return std::string(wayland ? kNoXWayland : kNoGraphicalSession);
}

bool hasGraphicalSession(const Environment& env) { return !graphicalSessionProblem(env); }

void choosePlatformPlugin() {
    // An override exists only when the variable was empty, so overwriting loses no choice of the
    // user's.
    if (auto plugin = platformPluginOverride(processEnvironment())) ::setenv("QT_QPA_PLATFORM", plugin->c_str(), 1);
}

} // namespace vo
