/*
 * Keeps the tray's icon and menu in step with the application's state, which it reads through a
 * callback. A refresh builds two parallel lists: the items with their actions, and the entries the
 * tray draws. The index the tray reports for a choice is looked up in the first.
 */
#include "app/core/TrayPresence.h"

namespace vo {

TrayPresence::TrayPresence(StatusNotifierIcon& tray, std::function<State()> state,
                           std::function<QIcon(IconFinish)> iconFor, std::function<void()> openStudio,
                           std::function<void(MenuAction)> perform)
    : tray_(tray), state_(std::move(state)), iconFor_(std::move(iconFor)), openStudio_(std::move(openStudio)),
      perform_(std::move(perform)) {}

bool TrayPresence::start() {
    if (shown_) return true;
    // Nothing has been changed yet at this point, so a later call can try again.
    if (!tray_.isAvailable()) return false;
    tray_.setHandlers(
        [this] {
            if (openStudio_) openStudio_();
        },
        [this](std::size_t index) { choose(index); });
    tray_.setToolTip(kAboutApplicationName);
    // Set before refresh, which returns at once while this is false; image and menu are then in
    // place before the icon shows.
    shown_ = true;
    refresh();
    tray_.show();
    return true;
}

void TrayPresence::refresh() {
    if (!shown_) return;
    const State state = state_();
    // finish_ starts out empty, so the first refresh always counts as a change.
    if (finish_ != state.finish) {
        finish_ = state.finish;
        if (iconFor_) tray_.setIcon(iconFor_(state.finish));
    }
    std::vector<MenuItem> items;
    std::vector<StatusMenuEntry> entries;
    // A tray menu also ends the application: with the studio closed it is the only way to quit.
    std::vector<MenuItem> offered = dockMenu(state.menu);
    MenuItem divider;
    divider.separator = true;
    MenuItem quit;
    quit.title = kQuitTitle;
    quit.action = MenuAction::quit;
    offered.push_back(divider);
    offered.push_back(quit);
    for (const MenuItem& item : offered) {
        if (item.separator) {
            items.push_back(item);
            entries.push_back({{}, true, true});
            continue;
        }
        const ItemValidation v = validateMenuItem(item, state.menu);
        // A hidden item is left out of both lists, which keeps their indexes equal.
        if (!v.visible) continue;
        items.push_back(item);
        entries.push_back({v.title.empty() ? item.title : v.title, v.enabled, false});
    }
    // Replaced even when the entries turn out equal, since an action can differ where title and
    // enabled state do not.
    items_ = std::move(items);
    if (entries == entries_) return;
    entries_ = std::move(entries);
    tray_.setMenu(entries_);
}

void TrayPresence::choose(std::size_t index) {
    if (index >= items_.size() || items_[index].separator || !perform_) return;
    // A command runs against the state it was offered for; the action checks that state again itself.
    perform_(items_[index].action);
}

} // namespace vo
