#pragma once
#include "platform/Environment.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vo {

class AlertPresenter;
class BackgroundOpener;
class Clipboard;
class FolderPanel;
class HookEditing;
class UserDefaults;

// Everything the hook bridge reaches outside itself: the user's home folder, the process environment, the user
// defaults, the dialogs, the clipboard, the background opener and the configuration editors. The application
// builds one from the real platform objects; tests point it at a temporary home and fakes. The bridge does not
// own any of the objects.
struct HookBridgeContext {
    std::filesystem::path home;       // the user's real home folder
    Environment environment;          // tells whether the application runs sandboxed
    UserDefaults* defaults = nullptr; // folder grants and configuration paths per tool
    AlertPresenter* alerts = nullptr;
    FolderPanel* folderPanel = nullptr;
    Clipboard* clipboard = nullptr;
    BackgroundOpener* opener = nullptr;
    const HookEditing* editors = nullptr;
    // The application binary the installed hook script opens its URLs with (empty: the script uses xdg-open).
    std::filesystem::path appBinary;
    // The hook script's source; none: the one bundled with the application.
    std::optional<std::string> hookScriptResource;
};

} // namespace vo
