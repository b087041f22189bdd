/*
 * Records what the application delegate asks of its store without carrying any of it out. Most
 * requests add a word to one shared list, so a test can check both which calls came and in what
 * order, while toasts, login item refreshes and studio reports are kept apart. Queries are
 * answered mainly from plain fields that a test sets beforehand. URLs arrive as a batch, whose
 * size is noted before the base class takes it on, and each one handled singly is written down as
 * text.
 */
#pragma once
#include "app/core/AppDelegate.h"

#include <QString>
#include <QUrl>
#include <string>
#include <vector>

namespace vo {

// The application delegate's store, recording each call by name.
struct FakeStore : DelegateStore {
    // Entries with an argument spell it out, as in "room:" followed by the room's raw value. A URL
    // adds "signal" here whatever its kind; signalURLs tells a clear from a signal.
    std::vector<std::string> calls;
    // What reached the store, as "signal <agent> <event>" or "clear <agent>".
    std::vector<std::string> signalURLs;
    // Set by a test or by the delegate through setLaunchedByURL(), which leaves no entry in
    // `calls`.
    bool launched = false;
    bool onboarded = true;
    MenuState state{true, false, true};
    // When false, savePreferences() reports failure; the attempt is recorded either way.
    bool saveOK = true;
    bool companion = false;
    std::vector<std::string> toasts;
    int loginItemRefreshes = 0;
    std::vector<bool> studioOnScreen; // each report that the studio came on screen (true) or went (false)

    // The size of each run of requests handed over together.
    std::vector<std::size_t> batches;

    void handleSignalURLs(const std::vector<SignalURL>& urls) override {
        batches.push_back(urls.size());
        // The base class must still get the batch, or the requests in it would be counted but not
        // handled.
        DelegateStore::handleSignalURLs(urls);
    }
    void handleSignalURL(const SignalURL& url) override {
        // A clear without an agent is written "clear *", and a signal without an event ends in
        // "?", so a missing value stays visible in the comparison.
        if (url.kind == SignalURL::Kind::clear)
            signalURLs.push_back("clear " + url.clear.agent.value_or("*"));
        else
            signalURLs.push_back("signal " + url.signal.agentKey + " " +
                                 std::string(url.signal.event ? rawValue(*url.signal.event) : "?"));
        calls.push_back("signal");
    }
    void systemWillSleep() override { calls.push_back("sleep"); }
    void systemDidWake() override { calls.push_back("wake"); }
    void screenDidLock() override { calls.push_back("lock"); }
    void screenDidUnlock() override { calls.push_back("unlock"); }
    bool launchedByURL() const override { return launched; }
    void setLaunchedByURL(bool v) override { launched = v; }
    void refreshLaunchAtLogin() override {}
    void bringLoginItemUpToDate() override { ++loginItemRefreshes; }
    void studioShown(bool shown) override { studioOnScreen.push_back(shown); }
    bool hasCompletedOnboarding() const override { return onboarded; }
    MenuState menuState() const override { return state; }
    std::vector<std::string> connectedAgentIDs() const override { return {"claude"}; }
    bool savePreferences() override {
        calls.push_back("save");
        return saveOK;
    }
    void showToast(const std::string& t) override { toasts.push_back(t); }
    void applyIconFinish() override { calls.push_back("icon"); }
    void testGlowFromMenu() override { calls.push_back("testGlow"); }
    void dismissHold() override { calls.push_back("dismissHold"); }
    // Only the request is noted. `state` stays as the test set it, so menuState() does not follow.
    void setEnabled(bool e) override { calls.push_back(e ? "enable" : "pause"); }
    void openSetupGuide() override { calls.push_back("setupGuide"); }
    void resetToFirstRun() override { calls.push_back("reset"); }
    void openStudioRoom(StudioRoom r) override { calls.push_back("room:" + std::string(rawValue(r))); }
    void stopDemo() override { calls.push_back("stopDemo"); }
    void stopOnTerminate() override { calls.push_back("stopOnTerminate"); }
    void shutdownCompanion() override { calls.push_back("shutdownCompanion"); }
    bool isCompanionEnabled() const override { return companion; }
    void checkForUpdates() override { calls.push_back("checkForUpdates"); }
    void startUpdaterIfPresent() override { calls.push_back("updater"); }
};

} // namespace vo
