#include "app/core/ProStore.h"

#include "app/core/DeliveryPolicy.h"
#include "app/core/StoreInternal.h"
#include "app/core/StudioSettings.h"

namespace vo {

using namespace store;

// ---- Onboarding ----

void ProStore::finishOnboarding(bool cadenceConfigured) {
    const SurfaceSet defaults = vo::defaultActiveSurfaces(deps_.desktop->anyScreenHasNotch());
    prefsKeeper_->update([&](ProPreferences& p) { completeOnboarding(p, defaults, cadenceConfigured); });
}

void ProStore::setOnboardingStep(int step) {
    prefsKeeper_->update([&](ProPreferences& p) { p.onboardingStep = step; });
}

// ---- Open at Login ----

namespace {
// Where the user changes the programs started at login on this desktop.
constexpr const char* kApproveToast = "Approve Vivad Ozuv in your desktop's Autostart (Startup Applications) settings.";
} // namespace

void ProStore::setLaunchAtLoginEnabled(bool enabled) {
    if (enabled == launchAtLoginEnabled_) return;
    launchAtLoginEnabled_ = enabled;
    emit launchAtLoginEnabledChanged();
}

bool ProStore::loginItemEnabledNow() const { return deps_.loginItem->status() == LoginItemStatus::enabled; }

void ProStore::applyOpenAtLogin(bool enable) {
    auto& item = *deps_.loginItem;
    std::string error;
    const bool succeeded = enable ? item.registerItem(error) : item.unregisterItem(error);
    const LoginItemStatus status = item.status();
    setLaunchAtLoginEnabled(status == LoginItemStatus::enabled);
    if (!succeeded) {
        if (enable && status == LoginItemStatus::requiresApproval) {
            item.openLoginItemsSettings();
            showToast(kApproveToast);
        } else {
            showToast("Open at Login: " + error);
        }
        return;
    }
    switch (status) {
    case LoginItemStatus::enabled: return;
    case LoginItemStatus::notRegistered:
        if (enable) showToast("Open at Login did not stick — try again from the installed app.");
        return;
    case LoginItemStatus::requiresApproval:
        item.openLoginItemsSettings();
        showToast(kApproveToast);
        return;
    case LoginItemStatus::notFound:
        showToast(enable ? "Open at Login needs the installed app." : "Could not find the login item to remove.");
        return;
    }
    showToast(enable ? "Open at Login is not available right now." : "Could not change the login item.");
}

void ProStore::considerLoginNudge() {
    if (!prefs().hasCompletedOnboarding || prefs().hasShownLoginNudge || launchAtLoginEnabled_) return;
    tasks_.after(kLoginNudgeDelaySeconds, [this]() {
        // Registered meanwhile in the system's settings: seen here, and no offer.
        setLaunchAtLoginEnabled(loginItemEnabledNow());
        if (prefs().hasCompletedOnboarding && !prefs().hasShownLoginNudge && !launchAtLoginEnabled_ &&
            !showLoginVictoryNudge_) {
            showLoginVictoryNudge_ = true;
            emit showLoginVictoryNudgeChanged();
        }
    });
}

void ProStore::setOpenAtLogin(bool enable) {
    if (showLoginVictoryNudge_) {
        showLoginVictoryNudge_ = false;
        emit showLoginVictoryNudgeChanged();
    }
    if (enable) {
        applyOpenAtLogin(true);
        // Not registered after all: the offer may come back with a later signal.
        if (!launchAtLoginEnabled_) return;
    } else {
        setLaunchAtLoginEnabled(loginItemEnabledNow());
    }
    prefsKeeper_->update([](ProPreferences& p) { p.hasShownLoginNudge = true; });
}

void ProStore::refreshLaunchAtLogin() { setLaunchAtLoginEnabled(loginItemEnabledNow()); }

} // namespace vo
