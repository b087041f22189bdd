#pragma once
#include "app/core/MenuModel.h"
#include "app/core/Model.h"
#include "platform/StatusNotifierIcon.h"

#include <QIcon>

#include <functional>
#include <optional>
#include <vector>

namespace vo {

// The application's presence once the studio is closed: an icon in the desktop's status area that opens the studio
// on a click and offers the same commands the desktop entry's actions do, in the same order and with the same
// titles, following the application's state, then Quit; its image is the chosen icon finish. Where the desktop has no status
// area nothing is shown. Main thread only.
class TrayPresence {
public:
    struct State {
        MenuState menu;
        IconFinish finish = IconFinish::hermesGlass;
    };
    // `iconFor`: the image of an icon finish. `openStudio`: a click on the icon. `perform`: a chosen command.
    TrayPresence(StatusNotifierIcon& tray, std::function<State()> state, std::function<QIcon(IconFinish)> iconFor,
                 std::function<void()> openStudio, std::function<void(MenuAction)> perform);

    // Shows the icon when the desktop has a status area; answers whether it did.
    bool start();
    // The menu and the image follow the current state; nothing is sent to the tray that did not change.
    void refresh();
    bool isShown() const { return shown_; }

private:
    void choose(std::size_t index);

    StatusNotifierIcon& tray_;
    std::function<State()> state_;
    std::function<QIcon(IconFinish)> iconFor_;
    std::function<void()> openStudio_;
    std::function<void(MenuAction)> perform_;
    bool shown_ = false;
    std::vector<MenuItem> items_;
    std::vector<StatusMenuEntry> entries_;
    std::optional<IconFinish> finish_;
};

} // namespace vo
