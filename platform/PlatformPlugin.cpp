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

void choosePlatformPlugin() {
    if (auto plugin = platformPluginOverride(processEnvironment())) ::setenv("QT_QPA_PLATFORM", plugin->c_str(), 1);
}

} // namespace vo
