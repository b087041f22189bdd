#include "app/ui/agents/QuickFolderPanel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace vo {
namespace {

namespace fs = std::filesystem;

TEST(QuickFolderPanel, OpensAtTheNearestFolderThatExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path home = dir.path().toStdString();
    fs::create_directories(home / ".claude");
    const struct {
        fs::path start;
        fs::path expected;
    } cases[] = {
        {home / ".claude", home / ".claude"},  // the tool's folder is there
        {home / ".claude/", home / ".claude"}, // written with a trailing separator
        {home / ".codex", home},               // not set up yet: where it would be made
        {home / ".codex/sub/deeper", home},    // several levels missing
        {home / ".claude/../.claude", home / ".claude"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.string());
        EXPECT_EQ(QuickFolderPanel::nearestFolder(c.start), c.expected);
    }
    // A plain file where the folder should be: its folder is the nearest one.
    ASSERT_TRUE(QFile(dir.filePath("notes")).open(QIODevice::WriteOnly));
    EXPECT_EQ(QuickFolderPanel::nearestFolder(home / "notes"), home);
}

TEST(QuickFolderPanel, ShowsPathsUnderHomeWithATilde) {
    const struct {
        const char* path;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/home/ana/.codex", "/home/ana", "~/.codex"},
        {"/home/ana", "/home/ana", "~"},
        {"/home/anabel/.codex", "/home/ana", "/home/anabel/.codex"}, // a neighbour whose name starts alike
        {"/etc", "/home/ana", "/etc"},
        {"/home/ana/.codex", "/", "/home/ana/.codex"}, // a home at the root abbreviates nothing
        {"/home/ana/.codex", "", "/home/ana/.codex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QuickFolderPanel::shownPath(QString::fromUtf8(c.path), QString::fromUtf8(c.home)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(QuickFolderPanel, TheRootHasNoParentFolder) {
    QuickFolderPanel panel;
    EXPECT_EQ(panel.parentFolder(QUrl::fromLocalFile("/usr/share")), QUrl::fromLocalFile("/usr"));
    EXPECT_EQ(panel.parentFolder(QUrl::fromLocalFile("/usr")), QUrl::fromLocalFile("/"));
    EXPECT_TRUE(panel.parentFolder(QUrl::fromLocalFile("/")).isEmpty());
    EXPECT_TRUE(panel.parentFolder(QUrl()).isEmpty());
    EXPECT_TRUE(panel.parentFolder(QUrl("https://example.org/a")).isEmpty());
}

} // namespace
} // namespace vo
