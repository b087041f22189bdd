// The user's hicolor icon folder on disk: where it lives, where each icon goes, atomic replacement, and names
// that could lead out of the folder.
#include "platform/UserIconFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace vo;
using namespace vo::test;

namespace {

TEST(UserIconFolder, Place) {
    EXPECT_EQ(XdgUserIconFolder::defaultRoot("/data", "/home/ada"), "/data/icons/hicolor");
    EXPECT_EQ(XdgUserIconFolder::defaultRoot("relative", "/home/ada"), "/home/ada/.local/share/icons/hicolor");
    EXPECT_EQ(XdgUserIconFolder::defaultRoot("", "/home/ada"), "/home/ada/.local/share/icons/hicolor");
    XdgUserIconFolder folder("/data/icons/hicolor");
    EXPECT_EQ(folder.iconPath("vivad-ozuv", 48), "/data/icons/hicolor/48x48/apps/vivad-ozuv.png");
    for (const char* bad : {"", "../vivad-ozuv", "a/b", ".hidden", "a\\b"})
        EXPECT_TRUE(folder.iconPath(bad, 48).empty()) << bad;
    EXPECT_TRUE(folder.iconPath("vivad-ozuv", 0).empty());
}

TEST(UserIconFolder, WritesReplacesAndRemovesInItsFolderOnly) {
    TempDir dir;
    const auto root = dir / "icons" / "hicolor";
    XdgUserIconFolder folder(root);
    std::string error;
    EXPECT_EQ(folder.readIcon("vivad-ozuv", 16), std::nullopt);
    // Removing what is not there is no error.
    EXPECT_TRUE(folder.removeIcon("vivad-ozuv", 16, error)) << error;

    ASSERT_TRUE(folder.writeIcon("vivad-ozuv", 16, "first", error)) << error;
    EXPECT_EQ(readFile(root / "16x16" / "apps" / "vivad-ozuv.png"), "first");
    ASSERT_TRUE(folder.writeIcon("vivad-ozuv", 16, std::string("second\0bytes", 12), error)) << error;
    EXPECT_EQ(folder.readIcon("vivad-ozuv", 16), std::string("second\0bytes", 12));
    // Only the icon file remains: no temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root / "16x16" / "apps")) ++entries;
    EXPECT_EQ(entries, 1);

    writeFile(root / "16x16" / "apps" / "other.png", "someone else's");
    ASSERT_TRUE(folder.removeIcon("vivad-ozuv", 16, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(root / "16x16" / "apps" / "vivad-ozuv.png"));
    EXPECT_EQ(readFile(root / "16x16" / "apps" / "other.png"), "someone else's");

    EXPECT_FALSE(folder.writeIcon("../escape", 16, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(root / "16x16" / "escape.png"));
}

TEST(UserIconFolder, AFailedWriteSaysWhere) {
    TempDir dir;
    // A file where the size folder should be: nothing can be created under it.
    writeFile(dir / "hicolor", "not a folder");
    XdgUserIconFolder folder(dir / "hicolor");
    std::string error;
    EXPECT_FALSE(folder.writeIcon("vivad-ozuv", 32, "png", error));
    EXPECT_NE(error.find("hicolor"), std::string::npos) << error;
}

TEST(UserIconFolder, AnnouncingAChangeMovesTheFolderTime) {
    TempDir dir;
    const auto root = dir / "hicolor";
    std::filesystem::create_directories(root);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(root, old);
    XdgUserIconFolder(root).announceChange();
    EXPECT_GT(std::filesystem::last_write_time(root), old);
    // A folder that does not exist is not created.
    XdgUserIconFolder(dir / "missing").announceChange();
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
