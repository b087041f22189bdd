#pragma once
#include "app/core/StudioRoom.h"

#include <optional>
#include <string>
#include <vector>

namespace vo {

// Every command the menus, the desktop actions and the studio's menu bar can ask of the application.
enum class MenuAction {
    none,
    showAbout,
    checkForUpdates,
    openStudio,
    testGlow,
    dismissGlow,
    toggleEnabled,
    openSetupGuide,
    confirmResetToFirstRun,
    quit,
    cut,
    copy,
    paste,
    selectAll,
    selectStudioRoom,
    minimize,
    maximize,
    close,
};

// What the menus read of the application's state when they are shown or validated.
struct MenuState {
    bool hasActiveSurfaces = false;
    bool isHoldingSignal = false;
    bool isEnabled = true;
};

struct MenuItem {
    std::string title; // empty for a separator
    MenuAction action = MenuAction::none;
    std::string shortcut;           // a lower-case key used with Ctrl, or empty
    std::optional<StudioRoom> room; // a View item's room
    bool separator = false;
};

struct Menu {
    std::string title;
    std::vector<MenuItem> items;
};

struct ItemValidation {
    bool enabled = true;
    bool visible = true;
    std::string title; // the title to show (changes for pause/resume)
};

inline constexpr const char* kPauseTitle = "Pause Vivad Ozuv";
inline constexpr const char* kResumeTitle = "Resume Vivad Ozuv";
inline constexpr const char* kQuitTitle = "Quit Vivad Ozuv";

// The main menu (application, Edit, View, Window), built once at launch.
std::vector<Menu> buildMainMenu(bool companionEnabled);

// The enabled state, visibility and title of an item for the current state.
ItemValidation validateMenuItem(const MenuItem& item, const MenuState& state);

// The desktop-entry actions stand in for the Dock menu: built from the state each time they are asked for.
std::vector<MenuItem> dockMenu(const MenuState& state);

// Desktop action names (as in `vivad-ozuv --action NAME`) and their commands.
std::optional<MenuAction> menuActionFromName(const std::string& name);
std::string menuActionName(MenuAction action);

// About texts.
inline constexpr const char* kAboutApplicationName = "Vivad Ozuv";
inline constexpr const char* kAboutCredits = "A quiet signal for deep work.\n\nZedaro Duz · Titanium · Obsidian glass";
// "1.0 (1)" style version line from the build's short version and build number, with the usual fallbacks.
std::string aboutVersionLine(const std::string& shortVersion, const std::string& build);

inline constexpr const char* kResetMessage = "Reset Vivad Ozuv to First Run?";
inline constexpr const char* kResetInformative =
    "This clears Vivad Ozuv's local settings, onboarding state, and remembered tool connections so you can test or "
    "set up fresh. Your tools' config files on disk are not modified.";

} // namespace vo
