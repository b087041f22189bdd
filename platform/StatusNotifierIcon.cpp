/*
 * Puts the status icon and its menu on screen through Qt's tray classes. Clicks and menu choices
 * go to two stored handlers, which are looked up at the moment of the event; they can therefore be
 * set or replaced before or after the menu is built.
 */
#include "platform/StatusNotifierIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace vo {

namespace {

class SystemTrayIcon final : public StatusNotifierIcon {
public:
    SystemTrayIcon() {
        tray_.setContextMenu(&menu_);
        QObject::connect(&tray_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            // A click opens; the context click shows the menu, which the tray does itself.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                if (activated_) activated_();
            }
        });
    }

    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void setIcon(const QIcon& icon) override { tray_.setIcon(icon); }
    void setToolTip(const std::string& text) override { tray_.setToolTip(QString::fromStdString(text)); }

    void setMenu(const std::vector<StatusMenuEntry>& entries) override {
        // Deletes the old actions, which the menu owns, and their connections with them.
        menu_.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const StatusMenuEntry& entry = entries[i];
            if (entry.separator) {
                menu_.addSeparator();
                continue;
            }
            QAction* action = menu_.addAction(QString::fromStdString(entry.title));
            action->setEnabled(entry.enabled);
            // The index counts separators too: for Open, separator, Quit, choosing Quit reports 2,
            // its position in `entries`.
            QObject::connect(action, &QAction::triggered, &menu_, [this, i] {
                if (chosen_) chosen_(i);
            });
        }
    }

    void show() override { tray_.show(); }

    void setHandlers(std::function<void()> activated, std::function<void(std::size_t)> chosen) override {
        activated_ = std::move(activated);
        chosen_ = std::move(chosen);
    }

private:
    // Declared before tray_ and so destroyed after it: the tray icon does not own its context menu
    // and must not outlive it.
    QMenu menu_;
    QSystemTrayIcon tray_;
    std::function<void()> activated_;
    std::function<void(std::size_t)> chosen_;
};

} // namespace

std::unique_ptr<StatusNotifierIcon> makeSystemTrayIcon() { return std::make_unique<SystemTrayIcon>(); }

} // namespace vo
