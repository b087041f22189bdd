/*
 * Turns the several names Linux gives a running application into one identifier. A name is
 * trimmed, lower-cased and stripped of a ".desktop" ending, then compared with the keys of a fixed
 * table. applicationIdentity does this for its traits in order of preference and falls back on the
 * first one that is not blank. Only the looked-up name is normalized, so a table key must already
 * be written in that form or it can't match.
 */
#include "platform/ApplicationAliases.h"
#include <algorithm>
#include <cctype>

namespace vo {

namespace {

// Blank input gives an empty string, which the callers take as "no name". For example, "
// Org.Gnome.Totem.desktop" becomes "org.gnome.totem".
std::string normalized(std::string_view name) {
    std::string s(name);
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    // std::tolower is undefined for negative values, hence the unsigned char parameter for bytes
    // above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    constexpr std::string_view suffix = ".desktop";
    // The strict comparison keeps a name that is nothing but ".desktop" from being cut down to an
    // empty one.
    if (s.size() > suffix.size() && s.ends_with(suffix)) s.resize(s.size() - suffix.size());
    return s;
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& applicationAliasTable() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::pair<std::string, std::string>> table{
        // Video players and presentation programs.
        {"vlc", "org.videolan.vlc"},
        {"org.videolan.vlc", "org.videolan.vlc"},
        {"mpv", "com.colliderli.iina"}, // IINA is an mpv front end
        {"io.mpv.mpv", "com.colliderli.iina"},
        {"totem", "com.apple.QuickTimePlayerX"}, // the desktop's stock video player
        {"org.gnome.totem", "com.apple.QuickTimePlayerX"},
        {"libreoffice-impress", "com.microsoft.Powerpoint"},
        {"org.libreoffice.libreoffice.impress", "com.microsoft.Powerpoint"},
        // Meeting applications.
        {"zoom", "us.zoom.xos"},
        {"zoom.real", "us.zoom.xos"},
        {"us.zoom.zoom", "us.zoom.xos"},
        {"teams", "com.microsoft.teams"},
        {"teams-for-linux", "com.microsoft.teams"},
        {"microsoft teams - preview", "com.microsoft.teams"},
        {"com.github.ismaelmartinez.teams_for_linux", "com.microsoft.teams"},
        {"webex", "com.cisco.webexmeetings"},
        {"ciscocollabhost", "com.cisco.webexmeetings"},
        {"jitsi meet", "org.jitsi.jitsi-meet"}, // the desktop app's window class
        {"jitsi-meet", "org.jitsi.jitsi-meet"},
        {"org.jitsi.jitsi-meet", "org.jitsi.jitsi-meet"},
        // Terminals, editors and agent hosts.
        {"code", "com.microsoft.VSCode"},
        {"visual-studio-code", "com.microsoft.VSCode"},
        {"com.visualstudio.code", "com.microsoft.VSCode"},
        {"cursor", "com.todesktop.230313mzl4w4u92"},
        {"antigravity", "com.google.antigravity"},
        {"hermes", "com.nousresearch.hermes"},
        {"ghostty", "com.mitchellh.ghostty"},
        {"com.mitchellh.ghostty", "com.mitchellh.ghostty"},
        {"wezterm-gui", "com.github.wez.wezterm"},
        {"wezterm", "com.github.wez.wezterm"},
        {"org.wezfurlong.wezterm", "com.github.wez.wezterm"},
        {"warp", "dev.warp.Warp-Terminal"},
        {"warp-terminal", "dev.warp.Warp-Terminal"},
        {"dev.warp.warp", "dev.warp.Warp-Terminal"},
    };
    return table;
}

std::optional<std::string> aliasedApplicationIdentifier(std::string_view linuxName) {
    const std::string key = normalized(linuxName);
    if (key.empty()) return std::nullopt;
    // The whole name must match: "teams" and "teams-for-linux" each need their own row.
    for (const auto& [name, identifier] : applicationAliasTable())
        if (name == key) return identifier;
    return std::nullopt;
}

std::string applicationIdentity(const LinuxApplicationTraits& traits) {
    const std::string_view order[] = {traits.desktopID, traits.wmClass, traits.wmInstance, traits.processName};
    // The table is tried with every trait before any raw name is used. An unknown desktop id "foo"
    // with the class "vlc" therefore gives "org.videolan.vlc", not "foo".
    for (auto name : order)
        if (auto id = aliasedApplicationIdentifier(name)) return *id;
    for (auto name : order)
        if (auto own = normalized(name); !own.empty()) return own;
    return {};
}

} // namespace vo
