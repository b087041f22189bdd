/*
 * Decides whether a tool is installed from the home, data folders and PATH of a made-up
 * Environment. Desktop entries are found under the home, its Flatpak exports and XDG_DATA_DIRS,
 * while a program on the PATH must be an executable file. Either is enough: cursor has only an
 * entry, grok only a program.
 */
#include "platform/InstalledApplications.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vo {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& path, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x\n";
    fs::permissions(path, perms);
}

TEST(InstalledApplications, DesktopEntriesAndExecutables) {
    test::TempDir dir;
    const fs::path home = dir.path() / "home";
    const fs::path data = dir.path() / "share";
    const fs::path bin = dir.path() / "bin";
    touch(home / ".local/share/applications/Cursor.desktop");
    touch(data / "applications/com.google.antigravity.desktop");
    touch(data / "applications/grok-notes.desktop"); // another application whose name merely starts alike
    touch(home / ".local/share/flatpak/exports/share/applications/dev.zed.Zed.desktop");
    touch(bin / "grok", fs::perms::owner_all);
    touch(bin / "opencode");                // not executable
    fs::create_directories(bin / "hermes"); // a folder, not a program

    // A folder that does not exist comes first, so the search has to go on past it.
    std::string path = "/nowhere:";
    path += bin.string();
    const Environment env{{"HOME", home.string()}, {"XDG_DATA_DIRS", data.string()}, {"PATH", path}};
    struct Case {
        const char* name;
        bool installed;
    };
    // antigravity matches the last part of com.google.antigravity, but google matches nothing.
    // Joined to the bin folder, ../bin/grok would reach a real program, yet the answer must be no.
    const Case cases[] = {
        {"cursor", true},  {"CURSOR", true},    {"antigravity", true},  {"zed", true},
        {"grok", true},    {"opencode", false}, {"hermes", false},      {"notes", false},
        {"google", false}, {"", false},         {"../bin/grok", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isApplicationInstalled(c.name, env), c.installed);
    }
}

TEST(InstalledApplications, MissingFoldersAreANo) {
    const Environment env{{"HOME", "/nonexistent/home"}, {"XDG_DATA_DIRS", "/nonexistent/share"}, {"PATH", ""}};
    EXPECT_FALSE(isApplicationInstalled("cursor", env));
}

} // namespace
} // namespace vo
