/*
 * Adapts ProStore to the DelegateStore interface through which the application delegate talks to
 * it. Commands are forwarded straight to the store, while the onboarding flag, the menu state and
 * the connected agents are read from its preferences and state. The bridge caches nothing, so an
 * answer reflects the store at the moment of the call.
 */
#pragma once
#include "app/core/AppDelegate.h"
#include "app/core/ProStore.h"

namespace vo {

// The application delegate's view of the store.
class StoreDelegateBridge final : public DelegateStore {
public:
    explicit StoreDelegateBridge(ProStore& store) : store_(store) {}

    void handleSignalURL(const SignalURL& url) override { store_.handleSignalURL(url); }
    void handleSignalURLs(const std::vector<SignalURL>& urls) override { store_.handleSignalURLs(urls); }
    void systemWillSleep() override { store_.systemWillSleep(); }
    void systemDidWake() override { store_.systemDidWake(); }
    void screenDidLock() override { store_.screenDidLock(); }
    void screenDidUnlock() override { store_.screenDidUnlock(); }
    bool launchedByURL() const override { return store_.launchedByURL(); }
    void setLaunchedByURL(bool value) override { store_.setLaunchedByURL(value); }
    void refreshLaunchAtLogin() override { store_.refreshLaunchAtLogin(); }
    void bringLoginItemUpToDate() override { store_.bringLoginItemUpToDate(); }
    // The one forwarder here whose store method has a different name.
    void studioShown(bool shown) override { store_.setStudioShown(shown); }
    bool hasCompletedOnboarding() const override { return store_.prefs().hasCompletedOnboarding; }
    // Builds a snapshot by value: it does not follow later changes, so it has to be asked for
    // again whenever the menu is to be current. An empty set of active surfaces gives
    // hasActiveSurfaces false, independently of isEnabled.
    MenuState menuState() const override {
        MenuState state;
        state.hasActiveSurfaces = !store_.prefs().activeSurfaces.empty();
        state.isHoldingSignal = store_.isHoldingSignal();
        state.isEnabled = store_.prefs().isEnabled;
        return state;
    }
    // Copies the ids into a vector in the order the preferences' container yields them, so the
    // result survives later changes to the preferences. No connected agents gives an empty vector.
    std::vector<std::string> connectedAgentIDs() const override {
        const auto& ids = store_.prefs().connectedAgentIDs;
        return {ids.begin(), ids.end()};
    }
    bool savePreferences() override { return store_.savePreferences(); }
    void showToast(const std::string& text) override { store_.showToast(text); }
    void applyIconFinish() override { store_.applyIconFinish(); }
    void testGlowFromMenu() override { store_.testGlowFromMenu(); }
    void dismissHold() override { store_.dismissHold(); }
    void setEnabled(bool enabled) override { store_.setEnabled(enabled); }
    void openSetupGuide() override { store_.openSetupGuide(); }
    void resetToFirstRun() override { store_.resetToFirstRun(); }
    void openStudioRoom(StudioRoom room) override { store_.openStudioRoom(room); }
    void stopDemo() override { store_.stopDemo(); }
    void stopOnTerminate() override { store_.stopOnTerminate(); }
    void shutdownCompanion() override { store_.shutdownCompanion(); }
    bool isCompanionEnabled() const override { return store_.isCompanionEnabled(); }
    void checkForUpdates() override { store_.checkForUpdates(); }
    void startUpdaterIfPresent() override { store_.startUpdaterIfPresent(); }

private:
    // Not owned: the store must outlive the bridge.
    ProStore& store_;
};

} // namespace vo
