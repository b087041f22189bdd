/*
 * Drives a TrayPresence against a fake status icon. On start and refresh it reads the state
 * through a callback and hands the tray a menu and an icon; clicks and chosen entries come back
 * through two further callbacks, which the fixture records. The tests therefore change the state,
 * call refresh and compare what the fake now holds. When start fails, a later refresh must leave
 * the tray untouched.
 */
#include "app/core/TrayPresence.h"

#include "platform/fakes/FakeStatusNotifierIcon.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <map>

namespace vo {
namespace {

using Entries = std::vector<StatusMenuEntry>;

StatusMenuEntry entry(const char* title, bool enabled = true) { return {title, enabled, false}; }
// Menus are compared whole, so a divider must match in every field: an empty title, enabled set,
// and the last flag, which is what tells it from an entry.
StatusMenuEntry divider() { return {{}, true, true}; }

// TrayPresence is given the tray and callbacks that use the other members, so it is declared last:
// it is built after them and destroyed before them.
class TrayPresenceTest : public ::testing::Test {
protected:
    FakeStatusNotifierIcon tray;
    TrayPresence::State state{{true, false, true}, IconFinish::hermesGlass};
    std::map<IconFinish, QIcon> icons;
    int opens = 0;
    std::vector<MenuAction> performed;
    TrayPresence presence{tray, [this] { return state; }, [this](IconFinish f) { return iconOf(f); },
                          [this] { ++opens; }, [this](MenuAction a) { performed.push_back(a); }};

    // Builds each finish's icon once and returns copies of it. Copies of a QIcon share their
    // cacheKey while separately built icons do not, so the tests can compare keys to see which
    // icon was set.
    QIcon iconOf(IconFinish finish) {
        auto it = icons.find(finish);
        if (it == icons.end()) {
            QPixmap pixmap(16, 16);
            // The hue is the number of icons made so far times 60: 0 for the first, 60 for the
            // second. Six icons reach 300; a seventh would pass the 359 that fromHsv allows.
            pixmap.fill(QColor::fromHsv(int(icons.size()) * 60, 255, 255));
            it = icons.emplace(finish, QIcon(pixmap)).first;
        }
        return it->second;
    }
};

TEST_F(TrayPresenceTest, NoStatusAreaShowsNothing) {
    tray.available = false;
    EXPECT_FALSE(presence.start());
    EXPECT_FALSE(presence.isShown());
    presence.refresh();
    EXPECT_FALSE(tray.shown);
    EXPECT_TRUE(tray.menu.empty());
    EXPECT_EQ(tray.iconSets, 0);
}

TEST_F(TrayPresenceTest, AClickOpensTheStudioAndTheMenuRunsTheCommands) {
    ASSERT_TRUE(presence.start());
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(tray.toolTip, "Vivad Ozuv");
    // The desktop entry's commands, then Quit: with the studio closed the tray is the way to end the application.
    EXPECT_EQ(tray.menu, (Entries{entry("Open Studio"), entry("Test Glow"), entry("Pause Vivad Ozuv"), divider(),
                                  entry("Check for Updates…"), divider(), entry("Quit Vivad Ozuv")}));
    // A click on the icon has its own callback and is counted in opens, whereas the menu's Open
    // Studio entry arrives as a MenuAction.
    tray.click();
    EXPECT_EQ(opens, 1);

    struct Row {
        const char* title;
        MenuAction action;
    };
    for (const Row& row :
         {Row{"Open Studio", MenuAction::openStudio}, Row{"Test Glow", MenuAction::testGlow},
          Row{"Pause Vivad Ozuv", MenuAction::toggleEnabled}, Row{"Check for Updates…", MenuAction::checkForUpdates},
          Row{"Quit Vivad Ozuv", MenuAction::quit}}) {
        SCOPED_TRACE(row.title);
        performed.clear();
        ASSERT_TRUE(tray.choose(row.title));
        EXPECT_EQ(performed, std::vector<MenuAction>{row.action});
    }
    performed.clear();
    // Entries are chosen by position from 0: Open Studio, Test Glow, Pause, then the divider at 3.
    // The menu has seven entries, so 42 lies beyond its end; neither may run a command.
    tray.chosen(3); // the divider
    tray.chosen(42);
    EXPECT_TRUE(performed.empty());
}

TEST_F(TrayPresenceTest, TheMenuFollowsTheState) {
    ASSERT_TRUE(presence.start());
    struct Row {
        const char* what;
        MenuState menu;
        Entries expected;
    };
    const Row rows[] = {
        {"paused, no surfaces",
         {false, false, false},
         {entry("Open Studio"), entry("Test Glow", false), entry("Resume Vivad Ozuv"), divider(),
          entry("Check for Updates…"), divider(), entry("Quit Vivad Ozuv")}},
        {"a glow is held",
         {true, true, true},
         {entry("Open Studio"), entry("Test Glow"), entry("Dismiss Glow"), entry("Pause Vivad Ozuv"), divider(),
          entry("Check for Updates…"), divider(), entry("Quit Vivad Ozuv")}},
        {"the hold ended",
         {true, false, true},
         {entry("Open Studio"), entry("Test Glow"), entry("Pause Vivad Ozuv"), divider(), entry("Check for Updates…"),
          divider(), entry("Quit Vivad Ozuv")}},
    };
    // The rows run in order on one presence, so the last also proves that Dismiss Glow disappears
    // again once the second flag turns false.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        state.menu = row.menu;
        presence.refresh();
        EXPECT_EQ(tray.menu, row.expected);
    }
    // Commands are those of the menu as it is now.
    state.menu = {true, true, true};
    presence.refresh();
    performed.clear();
    // Dismiss Glow now stands at position 2, where Pause stood without a held glow, so a position
    // must be looked up in the latest menu.
    ASSERT_TRUE(tray.choose("Dismiss Glow"));
    EXPECT_EQ(performed, std::vector<MenuAction>{MenuAction::dismissGlow});
    EXPECT_FALSE(tray.choose("Resume Vivad Ozuv"));
}

TEST_F(TrayPresenceTest, TheIconFollowsTheIconFinish) {
    ASSERT_TRUE(presence.start());
    EXPECT_EQ(tray.icon.cacheKey(), iconOf(IconFinish::hermesGlass).cacheKey());
    // The one set comes from start; refresh may add to it only when the finish has changed.
    EXPECT_EQ(tray.iconSets, 1);
    presence.refresh(); // unchanged: not set again
    EXPECT_EQ(tray.iconSets, 1);
    state.finish = IconFinish::titaniumGold;
    presence.refresh();
    EXPECT_EQ(tray.icon.cacheKey(), iconOf(IconFinish::titaniumGold).cacheKey());
    EXPECT_EQ(tray.iconSets, 2);
}

} // namespace
} // namespace vo
