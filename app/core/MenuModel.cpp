/*
 * Builds the main menu and the dock menu as plain lists of items and works out how an item should
 * look in the current state. Items carry a command value rather than a callback, so whoever shows
 * them does the dispatching. The main menu depends only on whether the companion is enabled, so
 * validateMenuItem has to be applied to its items to reflect the running state, while dockMenu
 * reads the state as it builds. One table of names translates commands to and from text.
 */
#include "app/core/MenuModel.h"

namespace vo {

namespace {

MenuItem item(std::string title, MenuAction action, std::string shortcut = {}) {
    MenuItem i;
    i.title = std::move(title);
    i.action = action;
    i.shortcut = std::move(shortcut);
    return i;
}

MenuItem separator() {
    MenuItem i;
    i.separator = true;
    return i;
}

struct ActionName {
    MenuAction action;
    const char* name;
};

// Only commands that make sense from outside the studio are offered as desktop actions.
constexpr ActionName kActionNames[] = {
    {MenuAction::openStudio, "open-studio"},
    {MenuAction::testGlow, "test-glow"},
    {MenuAction::dismissGlow, "dismiss-glow"},
    {MenuAction::toggleEnabled, "toggle-enabled"},
    {MenuAction::checkForUpdates, "check-for-updates"},
    {MenuAction::openSetupGuide, "setup-guide"},
    {MenuAction::showAbout, "about"},
};

} // namespace

// The pause item starts out titled kPauseTitle whatever the state; validateMenuItem swaps in the
// resume title later.
std::vector<Menu> buildMainMenu(bool companionEnabled) {
    std::vector<Menu> menus;
    menus.push_back(
        {"Vivad Ozuv",
         {item("About Vivad Ozuv", MenuAction::showAbout), item("Check for Updates…", MenuAction::checkForUpdates),
          separator(), item("Open Studio", MenuAction::openStudio, "0"), item("Test Glow", MenuAction::testGlow, "t"),
          item("Dismiss Glow", MenuAction::dismissGlow), item(kPauseTitle, MenuAction::toggleEnabled),
          item("Setup Guide…", MenuAction::openSetupGuide),
          item("Reset to First Run…", MenuAction::confirmResetToFirstRun), separator(),
          item(kQuitTitle, MenuAction::quit, "q")}});
    menus.push_back({"Edit",
                     {item("Cut", MenuAction::cut, "x"), item("Copy", MenuAction::copy, "c"),
                      item("Paste", MenuAction::paste, "v"), item("Select All", MenuAction::selectAll, "a")}});
    Menu view{"View", {}};
    // Rooms are numbered from 1 in the order visibleRooms gives them, so the first gets shortcut
    // "1"; "0" already belongs to Open Studio.
    int position = 1;
    for (StudioRoom room : visibleRooms(companionEnabled)) {
        MenuItem i = item(std::string(studioRoomTitle(room)), MenuAction::selectStudioRoom, std::to_string(position++));
        // The room items share one action, so this field is what tells them apart.
        i.room = room;
        view.items.push_back(i);
    }
    menus.push_back(view);
    menus.push_back({"Window",
                     {item("Minimize", MenuAction::minimize, "m"), item("Maximize", MenuAction::maximize), separator(),
                      item("Close", MenuAction::close, "w")}});
    return menus;
}

// Starts from enabled and visible with the item's own title; the cases below override just what
// depends on the state.
ItemValidation validateMenuItem(const MenuItem& item, const MenuState& state) {
    ItemValidation v;
    v.title = item.title;
    switch (item.action) {
    case MenuAction::testGlow: v.enabled = state.hasActiveSurfaces; break;
    case MenuAction::dismissGlow:
        v.visible = state.isHoldingSignal;
        v.enabled = state.isHoldingSignal;
        break;
    case MenuAction::toggleEnabled: v.title = state.isEnabled ? kPauseTitle : kResumeTitle; break;
    default: break;
    }
    return v;
}

// The pause title and the presence of Dismiss Glow are fixed at the moment of the call, so a list
// kept after the state changes is stale.
std::vector<MenuItem> dockMenu(const MenuState& state) {
    std::vector<MenuItem> items;
    items.push_back(item("Open Studio", MenuAction::openStudio));
    items.push_back(item("Test Glow", MenuAction::testGlow));
    if (state.isHoldingSignal) items.push_back(item("Dismiss Glow", MenuAction::dismissGlow));
    items.push_back(item(state.isEnabled ? kPauseTitle : kResumeTitle, MenuAction::toggleEnabled));
    items.push_back(separator());
    items.push_back(item("Check for Updates…", MenuAction::checkForUpdates));
    return items;
}

// The match is exact and case-sensitive: "about" gives showAbout, while "About", an empty name or
// "quit" gives none.
std::optional<MenuAction> menuActionFromName(const std::string& name) {
    for (const auto& entry : kActionNames)
        if (name == entry.name) return entry.action;
    return std::nullopt;
}

// Commands missing from the table, such as quit, give an empty string.
std::string menuActionName(MenuAction action) {
    for (const auto& entry : kActionNames)
        if (entry.action == action) return entry.name;
    return {};
}

// Each part falls back on its own: "2.3" with an empty build gives "2.3 (1)".
std::string aboutVersionLine(const std::string& shortVersion, const std::string& build) {
    return (shortVersion.empty() ? std::string("1.0") : shortVersion) + " (" +
           (build.empty() ? std::string("1") : build) + ")";
}

} // namespace vo
