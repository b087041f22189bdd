#pragma once
#include <QIcon>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vo {

// One entry of the status icon's menu; an entry with `separator` set is a divider.
struct StatusMenuEntry {
    std::string title;
    bool enabled = true;
    bool separator = false;
    bool operator==(const StatusMenuEntry&) const = default;
};

// The application's icon in the desktop's status area (the tray): an icon with a tool tip and a menu, activated by a
// click. Lives on the main thread.
class StatusNotifierIcon {
public:
    virtual ~StatusNotifierIcon() = default;
    // Whether the desktop shows status icons at all.
    virtual bool isAvailable() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const std::string& text) = 0;
    // Replaces the whole menu.
    virtual void setMenu(const std::vector<StatusMenuEntry>& entries) = 0;
    virtual void show() = 0;
    // `activated`: the icon was clicked; `chosen`: the menu entry at that index was chosen. Both on the main thread.
    virtual void setHandlers(std::function<void()> activated, std::function<void(std::size_t)> chosen) = 0;
};

// Qt's system tray icon: a StatusNotifierItem on the session bus where a watcher is registered, else the X11 tray.
std::unique_ptr<StatusNotifierIcon> makeSystemTrayIcon();

} // namespace vo
