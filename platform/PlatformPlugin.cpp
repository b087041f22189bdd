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

bool hasGraphicalSession(const Environment& env) {
    if (!environmentValue(env, "DISPLAY").empty() || !environmentValue(env, "WAYLAND_DISPLAY").empty()) return true;
    // A platform the user named that draws without a display server (offscreen, vnc, eglfs, ...).
    const std::string platform = environmentValue(env, "QT_QPA_PLATFORM");
    const std::string first = platform.substr(0, platform.find(';'));
    return !first.empty() && first.rfind("xcb", 0) != 0 && first.rfind("wayland", 0) != 0;
}

void choosePlatformPlugin() {
    if (auto plugin = platformPluginOverride(processEnvironment())) ::setenv("QT_QPA_PLATFORM", plugin->c_str(), 1);
}

} // namespace vo
