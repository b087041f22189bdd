#pragma once
#include "app/core/PreferencesKeeper.h"
#include "platform/LoginItem.h"
#include "platform/TaskGroup.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace vo {

// Open at Login: whether the program starts at login (as the login item says), changing it with a word on screen
// when that did not work, and the one-time offer to turn it on once the first agent's glow was seen ("the nudge").
class OpenAtLogin : public QObject {
    Q_OBJECT
public:
    // The offer shows this long after the moment that earned it.
    static constexpr double kNudgeDelaySeconds = 0.9;

    OpenAtLogin(LoginItemService& item, PreferencesKeeper& prefs, TaskScheduler& scheduler,
                std::function<void(const std::string&)> toast, QObject* parent = nullptr);

    bool isEnabled() const { return enabled_; }
    // The published value only; the login item is not touched.
    void setEnabled(bool enabled);
    bool showsNudge() const { return showsNudge_; }

    // Registers or unregisters the login item and publishes what it says now; a failure shows a toast.
    void apply(bool enable);
    // The user answered the offer (or the switch): applied, and the offer is not made again, except when turning it
    // on did not stick.
    void choose(bool enable);
    // At launch: a login item an earlier version registered starts the program as this version does. Answers what
    // to tell the user when rewriting it failed (the studio is usually closed then: the caller keeps it for later).
    std::optional<std::string> bringUpToDate();
    // Reads the login item's status again (the user may have changed it elsewhere).
    void refresh() { setEnabled(itemEnabledNow()); }
    // A moment that earns the offer: it shows shortly after, unless it was made before, onboarding is not done, or
    // Open at Login is on by then.
    void considerNudge();
    // The offer goes without an answer (back to first run).
    void withdrawNudge() { setShowsNudge(false); }

signals:
    void enabledChanged();
    void nudgeChanged();

private:
    bool itemEnabledNow() const { return item_.status() == LoginItemStatus::enabled; }
    void setShowsNudge(bool value);

    LoginItemService& item_;
    PreferencesKeeper& prefs_;
    TaskGroup tasks_;
    std::function<void(const std::string&)> toast_;
    bool enabled_ = false;
    bool showsNudge_ = false;
};

} // namespace vo
