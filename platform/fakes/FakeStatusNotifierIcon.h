#pragma once
#include "platform/StatusNotifierIcon.h"

namespace vo {

// A status area that is there (unless a test says otherwise) and records what it is given; `click` and `choose`
// act as the user would.
class FakeStatusNotifierIcon final : public StatusNotifierIcon {
public:
    bool isAvailable() const override { return available; }
    void setIcon(const QIcon& value) override {
        icon = value;
        ++iconSets;
    }
    void setToolTip(const std::string& text) override { toolTip = text; }
    void setMenu(const std::vector<StatusMenuEntry>& entries) override { menu = entries; }
    void show() override { shown = true; }
    void setHandlers(std::function<void()> activatedHandler, std::function<void(std::size_t)> chosenHandler) override {
        activated = std::move(activatedHandler);
        chosen = std::move(chosenHandler);
    }

    void click() {
        if (activated) activated();
    }
    // Chooses the entry with that title; false when the menu has no enabled entry of that title.
    bool choose(const std::string& title) {
        for (std::size_t i = 0; i < menu.size(); ++i) {
            if (!menu[i].separator && menu[i].title == title && menu[i].enabled) {
                if (chosen) chosen(i);
                return true;
            }
        }
        return false;
    }

    bool available = true;
    QIcon icon;
    int iconSets = 0;
    std::string toolTip;
    std::vector<StatusMenuEntry> menu;
    bool shown = false;
    std::function<void()> activated;
    std::function<void(std::size_t)> chosen;
};

} // namespace vo
