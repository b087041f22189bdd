#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vo {

// Whether the application starts when the user logs in. The status values keep the service-management meaning;
// on Linux only `notRegistered` and `enabled` occur (no approval step exists).
enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual LoginItemStatus status() const = 0;
    // Registers (starts at login) or unregisters; false with a readable `error` when that failed.
    virtual bool registerItem(std::string& error) = 0;
    virtual bool unregisterItem(std::string& error) = 0;
    // Brings a registration an earlier version made up to date (its command, above all); nothing when there is
    // none or it is current. False with a readable `error` when rewriting it failed.
    virtual bool refreshItem(std::string& error) = 0;
    // Shows the desktop's settings of programs started at login, where there is such a place.
    virtual void openLoginItemsSettings() = 0;
};

// The XDG autostart entry "$XDG_CONFIG_HOME/autostart/vivad-ozuv.desktop" (else "~/.config/autostart/…").
// Enabled means: the file exists, carries this application's marker, and is not hidden ("Hidden=true").
// Written and removed atomically; a file at that place that is not ours is never removed or rewritten. Only a
// regular file is read (a FIFO there never blocks the caller).
class XdgAutostartLoginItem final : public LoginItemService {
public:
    // `entry` empty: the default place from the process environment. `command` is the program to start, with
    // `arguments` after it.
    XdgAutostartLoginItem(std::filesystem::path entry, std::string command, std::vector<std::string> arguments = {});

    LoginItemStatus status() const override;
    bool registerItem(std::string& error) override;
    bool unregisterItem(std::string& error) override;
    // An entry of ours whose command differs from the current one gets the current command; its other lines (a
    // desktop's Hidden or enabled keys among them) stay as they are.
    bool refreshItem(std::string& error) override;
    void openLoginItemsSettings() override {}

    const std::filesystem::path& entryPath() const { return entry_; }
    // The place of the entry for an XDG_CONFIG_HOME and HOME (a relative XDG_CONFIG_HOME is ignored).
    static std::filesystem::path defaultEntryPath(const std::string& xdgConfigHome, const std::string& home);
    // The entry's text for a program path and its arguments (quoted as the desktop-entry format requires).
    static std::string entryText(const std::string& command, const std::vector<std::string>& arguments = {});
    // The Exec value of that text.
    static std::string execValue(const std::string& command, const std::vector<std::string>& arguments);
    // An entry's text with the Exec key of its "[Desktop Entry]" group set to `exec`; every other line unchanged.
    static std::string withExec(const std::string& text, const std::string& exec);
    // Whether an entry text is ours and not hidden.
    static bool isEnabledEntry(const std::string& text);
    static bool isOurEntry(const std::string& text);

private:
    std::filesystem::path entry_;
    std::string command_;
    std::vector<std::string> arguments_;
};

} // namespace vo
