/*
 * Checks how the name Linux gives an application becomes the identifier used in the application's
 * tables. A lookup trims the name, ignores case and a .desktop ending, then needs a whole key to
 * match, and answers nothing when none does. The identity function builds on such lookups: it
 * tries an application's several names and, if none is known, falls back to one of them in lower
 * case. The table's own keys are checked too, since one in upper case could never be found.
 */
#include "platform/ApplicationAliases.h"
#include <gtest/gtest.h>
#include <set>

using namespace vo;

TEST(ApplicationAliases, LinuxNamesTranslateToTheIdentifiersOfOurTables) {
    struct Case {
        const char* linuxName;
        const char* identifier;
    } cases[] = {
        {"vlc", "org.videolan.vlc"},
        {"VLC", "org.videolan.vlc"},
        {"org.videolan.VLC.desktop", "org.videolan.vlc"},
        {"zoom", "us.zoom.xos"},
        {"zoom.real", "us.zoom.xos"},
        {"code", "com.microsoft.VSCode"},
        {"Code", "com.microsoft.VSCode"},
        {"code.desktop", "com.microsoft.VSCode"},
        {"ghostty", "com.mitchellh.ghostty"},
        {"com.mitchellh.ghostty", "com.mitchellh.ghostty"},
        {"wezterm-gui", "com.github.wez.wezterm"},
        {"org.wezfurlong.wezterm", "com.github.wez.wezterm"},
        {"cursor", "com.todesktop.230313mzl4w4u92"},
        {"antigravity", "com.google.antigravity"},
        {"warp-terminal", "dev.warp.Warp-Terminal"},
        {"teams-for-linux", "com.microsoft.teams"},
        {"com.github.IsmaelMartinez.teams_for_linux.desktop", "com.microsoft.teams"},
        {"webex", "com.cisco.webexmeetings"},
        {"CiscoCollabHost", "com.cisco.webexmeetings"},
        {"Jitsi Meet", "org.jitsi.jitsi-meet"},
        {"org.jitsi.jitsi-meet.desktop", "org.jitsi.jitsi-meet"},
        {"libreoffice-impress", "com.microsoft.Powerpoint"},
        {" mpv ", "com.colliderli.iina"},
    };
    for (const auto& c : cases) EXPECT_EQ(aliasedApplicationIdentifier(c.linuxName), c.identifier) << c.linuxName;
    // Blank text and a bare .desktop leave no key to look up, and vlc-helper shows that starting
    // like a known key is not enough.
    for (const char* unknown : {"xterm", "", "   ", ".desktop", "codex", "vlc-helper"})
        EXPECT_FALSE(aliasedApplicationIdentifier(unknown)) << unknown;
}

TEST(ApplicationAliases, TableKeysAreNormalisedAndUnique) {
    std::set<std::string> seen;
    for (const auto& [key, identifier] : applicationAliasTable()) {
        // Only the keys must differ: several names may lead to one identifier, as vlc-style short
        // names and full desktop ids do.
        EXPECT_TRUE(seen.insert(key).second) << "duplicate " << key;
        for (char ch : key) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << key; // looked up lower-cased
        EXPECT_FALSE(identifier.empty());
    }
}

// In the electron row the class Code decides, not the process. org.gnome.Terminal is unknown under
// all its names, so its desktop id is kept as org.gnome.terminal; four empty names give an empty
// identity.
TEST(ApplicationAliases, IdentityPrefersAKnownAliasThenTheApplicationsOwnName) {
    struct Case {
        LinuxApplicationTraits traits;
        const char* identity;
    } cases[] = {
        // The desktop id wins when the table knows it, whatever the other names say.
        {{"org.videolan.VLC", "vlc", "vlc", "vlc"}, "org.videolan.vlc"},
        // A wrapper process keeps its window's class.
        {{"", "Code", "code", "electron"}, "com.microsoft.VSCode"},
        {{"", "", "", "wezterm-gui"}, "com.github.wez.wezterm"},
        // Unknown applications keep their own identity, lower-cased: desktop id, else class, else process.
        {{"org.gnome.Terminal", "Gnome-terminal", "gnome-terminal-server", "gnome-terminal-server"},
         "org.gnome.terminal"},
        {{"", "XTerm", "xterm", "xterm"}, "xterm"},
        {{"", "", "", "MyTool"}, "mytool"},
        {{"", "", "", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(applicationIdentity(c.traits), c.identity) << c.identity;
}
