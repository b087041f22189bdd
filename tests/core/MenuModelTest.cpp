/*
 * Checks the menus as plain data, with no window or toolkit involved. buildMainMenu gives the
 * fixed structure, validateMenuItem works out how one item looks for a given MenuState, and
 * dockMenu builds a short list straight from that state. The tests find items by action and
 * compare titles, shortcuts and flags, so a changed label or order shows up here.
 */
#include "app/core/MenuModel.h"

#include <gtest/gtest.h>

namespace vo {

namespace {
// Returns a pointer into the given menus, so they must outlive it and stay unmodified; do not pass
// a temporary. The result is null when no item has the action, and callers here dereference it at
// once, so ask only for actions the main menu has.
const MenuItem* find(const std::vector<Menu>& menus, MenuAction action) {
    for (const auto& m : menus)
        for (const auto& i : m.items)
            if (i.action == action) return &i;
    return nullptr;
}
} // namespace

TEST(MenuModel, ViewMenuListsTheVisibleRoomsWithPositionalShortcuts) {
    for (bool companion : {false, true}) {
        auto menus = buildMainMenu(companion);
        // Stops the test before the menu at index 2 is read.
        ASSERT_EQ(menus.size(), 4u);
        const Menu& view = menus[2];
        EXPECT_EQ(view.title, "View");
        ASSERT_EQ(view.items.size(), companion ? 6u : 5u);
        // Shortcuts count from 1: index 0 has "1" and the last room "5", or "6" with the
        // companion. The extra room comes last, so the other rooms keep their numbers.
        for (size_t i = 0; i < view.items.size(); ++i) EXPECT_EQ(view.items[i].shortcut, std::to_string(i + 1));
        EXPECT_EQ(view.items.back().title, companion ? "iPhone" : "Agents");
        EXPECT_EQ(view.items.back().room, companion ? StudioRoom::iphone : StudioRoom::agents);
    }
}

TEST(MenuModel, WindowMenuFollowsLinuxConventions) {
    const auto menus = buildMainMenu(false);
    const Menu& window = menus.back();
    EXPECT_EQ(window.title, "Window");
    std::vector<std::string> titles;
    for (const auto& item : window.items) titles.push_back(item.title);
    // The empty string is the untitled entry that sets Close apart.
    EXPECT_EQ(titles, (std::vector<std::string>{"Minimize", "Maximize", "", "Close"}));
    EXPECT_EQ(find(menus, MenuAction::maximize)->title, "Maximize");
    // No "Hide": a Linux desktop minimises a window instead.
    for (const auto& menu : menus)
        for (const auto& item : menu.items) EXPECT_EQ(item.title.find("Hide"), std::string::npos) << item.title;
}

TEST(MenuModel, ItemsFollowHoldingPausedAndSurfaces) {
    // The three references below point into this vector, so it has to stay alive and unchanged
    // through the loops.
    auto menus = buildMainMenu(false);
    const MenuItem& test = *find(menus, MenuAction::testGlow);
    const MenuItem& dismiss = *find(menus, MenuAction::dismissGlow);
    const MenuItem& toggle = *find(menus, MenuAction::toggleEnabled);
    EXPECT_EQ(test.shortcut, "t");
    for (bool surfaces : {false, true})
        for (bool holding : {false, true})
            for (bool enabled : {false, true}) {
                // The three flags are filled by position and are all bool, so reordering the
                // struct's fields would swap them without a compile error.
                MenuState s{surfaces, holding, enabled};
                // Testing depends on surfaces alone: with surfaces active it stays enabled even
                // while the application is paused.
                EXPECT_EQ(validateMenuItem(test, s).enabled, surfaces);
                EXPECT_EQ(validateMenuItem(dismiss, s).visible, holding);
                EXPECT_EQ(validateMenuItem(dismiss, s).enabled, holding);
                EXPECT_EQ(validateMenuItem(toggle, s).title, enabled ? "Pause Vivad Ozuv" : "Resume Vivad Ozuv");

                auto dock = dockMenu(s);
                std::vector<std::string> titles;
                for (const auto& i : dock) titles.push_back(i.separator ? "-" : i.title);
                // "Test Glow" is listed even with no surface active, while "Dismiss Glow" appears
                // only during a hold. The list therefore has five entries, or six when holding.
                std::vector<std::string> expected{"Open Studio", "Test Glow"};
                if (holding) expected.push_back("Dismiss Glow");
                expected.push_back(enabled ? "Pause Vivad Ozuv" : "Resume Vivad Ozuv");
                expected.push_back("-");
                expected.push_back("Check for Updates…");
                EXPECT_EQ(titles, expected);
            }
}

TEST(MenuModel, DesktopActionNamesRoundTrip) {
    for (auto a : {MenuAction::openStudio, MenuAction::testGlow, MenuAction::dismissGlow, MenuAction::toggleEnabled,
                   MenuAction::checkForUpdates})
        EXPECT_EQ(menuActionFromName(menuActionName(a)), a);
    // Not every menu action can be asked for by name: "quit" is refused, though the word is plain
    // enough.
    EXPECT_FALSE(menuActionFromName("quit").has_value());
}

TEST(MenuModel, AboutVersionFallsBack) {
    EXPECT_EQ(aboutVersionLine("0.1.0", "7"), "0.1.0 (7)");
    // Version and build each have their own fallback, "1.0" and "1".
    EXPECT_EQ(aboutVersionLine("", ""), "1.0 (1)");
}

} // namespace vo
