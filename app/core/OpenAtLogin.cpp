/*
 * Keeps a published copy of the login item's status and runs the switch and the one-time offer
 * from it. The item itself is the source of truth: after a registration attempt, on refresh and
 * when the offer's delay ends, its status is read again, and setEnabled signals only a real
 * change. considerNudge starts the offer after a delay, choose ends it, and the stored
 * hasShownLoginNudge flag stops later ones.
 */
#include "app/core/OpenAtLogin.h"

namespace vo {

namespace {
// Where the user changes the programs started at login on this desktop.
constexpr const char* kApproveToast = "Approve Vivad Ozuv in your desktop's Autostart (Startup Applications) settings.";
} // namespace

OpenAtLogin::OpenAtLogin(LoginItemService& item, PreferencesKeeper& prefs, TaskScheduler& scheduler,
                         std::function<void(const std::string&)> toast, QObject* parent)
    : QObject(parent), item_(item), prefs_(prefs), tasks_(scheduler), toast_(std::move(toast)),
      enabled_(itemEnabledNow()) {}

void OpenAtLogin::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    emit enabledChanged();
}

void OpenAtLogin::setShowsNudge(bool value) {
    if (value == showsNudge_) return;
    showsNudge_ = value;
    emit nudgeChanged();
}

void OpenAtLogin::apply(bool enable) {
    std::string error;
    const bool succeeded = enable ? item_.registerItem(error) : item_.unregisterItem(error);
    // Read after success and failure alike, because the call's result alone does not tell whether
    // the item is now active; the published value follows this status.
    const LoginItemStatus status = item_.status();
    setEnabled(status == LoginItemStatus::enabled);
    if (!succeeded) {
        if (enable && status == LoginItemStatus::requiresApproval) {
            item_.openLoginItemsSettings();
            toast_(kApproveToast);
        } else {
            toast_("Open at Login: " + error);
        }
        return;
    }
    // The call reported success, yet the status can still disagree: enabling that ends in
    // notRegistered gets a toast, while disabling that ends there is the wanted result and stays
    // quiet.
    switch (status) {
    case LoginItemStatus::enabled: return;
    case LoginItemStatus::notRegistered:
        if (enable) toast_("Open at Login did not stick — try again from the installed app.");
        return;
    case LoginItemStatus::requiresApproval:
        item_.openLoginItemsSettings();
        toast_(kApproveToast);
        return;
    case LoginItemStatus::notFound:
        toast_(enable ? "Open at Login needs the installed app." : "Could not find the login item to remove.");
        return;
    }
    toast_(enable ? "Open at Login is not available right now." : "Could not change the login item.");
}

std::optional<std::string> OpenAtLogin::bringUpToDate() {
    std::string error;
    if (item_.refreshItem(error)) return std::nullopt;
    return "Open at Login: " + error;
}

void OpenAtLogin::considerNudge() {
    const ProPreferences& p = prefs_.value();
    if (!p.hasCompletedOnboarding || p.hasShownLoginNudge || enabled_) return;
    tasks_.after(kNudgeDelaySeconds, [this]() {
        // Registered meanwhile in the system's settings: seen here, and no offer.
        setEnabled(itemEnabledNow());
        // Preferences are read again because onboarding or the shown flag can change during the
        // 0.9 seconds.
        const ProPreferences& now = prefs_.value();
        if (now.hasCompletedOnboarding && !now.hasShownLoginNudge && !enabled_) setShowsNudge(true);
    });
}

void OpenAtLogin::choose(bool enable) {
    setShowsNudge(false);
    if (enable) {
        apply(true);
        // Not registered after all: the offer may come back with a later signal.
        if (!enabled_) return;
    } else {
        setEnabled(itemEnabledNow());
    }
    // Reached only after a refusal or a registration that took effect.
    prefs_.update([](ProPreferences& p) { p.hasShownLoginNudge = true; });
}

} // namespace vo
