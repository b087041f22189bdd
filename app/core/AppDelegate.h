#pragma once
#include "app/core/MenuModel.h"
#include "app/core/SignalIntake.h"
#include "app/core/StudioRoom.h"
#include "platform/SessionEvents.h"
#include "platform/TaskScheduler.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vo {

// What the application's entry, menus and desktop actions need of the store.
class DelegateStore {
public:
    virtual ~DelegateStore() = default;
    // A signal or a clear request (the delegate opens the studio itself for the other hosts).
    virtual void handleSignalURL(const SignalURL& url) = 0;
    // Signal and clear requests that arrived together, in arrival order; a burst is handled as one.
    virtual void handleSignalURLs(const std::vector<SignalURL>& urls) {
        for (const SignalURL& url : urls) handleSignalURL(url);
    }
    virtual void systemWillSleep() = 0;
    virtual void systemDidWake() = 0;
    virtual void screenDidLock() = 0;
    virtual void screenDidUnlock() = 0;
    virtual bool launchedByURL() const = 0;
    virtual void setLaunchedByURL(bool value) = 0;
    virtual void refreshLaunchAtLogin() = 0;
    // The studio window came on screen or went: what the user must learn of while it is closed waits for it.
    virtual void studioShown(bool shown) = 0;
    // Rewrites a login entry an earlier version made so that it starts the program as this one does.
    virtual void bringLoginItemUpToDate() = 0;
    virtual bool hasCompletedOnboarding() const = 0;
    virtual MenuState menuState() const = 0;
    virtual std::vector<std::string> connectedAgentIDs() const = 0;
    virtual bool savePreferences() = 0;
    virtual void showToast(const std::string& text) = 0;
    virtual void applyIconFinish() = 0;
    virtual void testGlowFromMenu() = 0;
    virtual void dismissHold() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void openSetupGuide() = 0;
    virtual void resetToFirstRun() = 0;
    virtual void openStudioRoom(StudioRoom room) = 0;
    virtual void stopDemo() = 0;
    virtual void stopOnTerminate() = 0;
    virtual void shutdownCompanion() = 0;
    virtual bool isCompanionEnabled() const = 0;
    virtual void checkForUpdates() = 0;
    // Starts the updater when one exists (none on Linux builds).
    virtual void startUpdaterIfPresent() = 0;
};

// The window-system side of the application: the studio window, dialogs, hiding and quitting.
class DelegateUi {
public:
    virtual ~DelegateUi() = default;
    virtual void installMainMenu(const std::vector<Menu>& menus) = 0;
    virtual bool studioWindowExists() const = 0;
    // Creates the studio window (restoring its saved frame) or raises the existing one.
    virtual void showStudioWindow() = 0;
    virtual void activateApplication() = 0;
    virtual void showAbout() = 0;
    // Asks the reset question; the answer arrives later (true for "Reset").
    virtual void confirmReset(std::function<void(bool)> answer) = 0;
    virtual void quitApplication() = 0;
    // Keeps the studio window's frame for the next launch (on termination, whatever ends the application).
    virtual void saveStudioFrame() {}
};

// The application's meeting point: launch, URLs, activation, sleep and lock, the studio window's life and the
// menus. Everything runs on the main thread.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    using ResyncHooks = std::function<void(const std::vector<std::string>& connectedAgentIDs)>;

    // `scheduler` runs the delayed launch decision (default: Qt timers on this object's thread).
    AppDelegate(DelegateStore& store, DelegateUi& ui, ResyncHooks resync, TaskScheduler* scheduler = nullptr,
                QObject* parent = nullptr);
    ~AppDelegate() override;

    // Launch phases. A background launch (the login entry's) never opens the studio by itself.
    void willFinishLaunching(bool background = false);
    void finishLaunching();
    void willTerminate();

    // A URL handed to the application (command line, another launch, the desktop's URL handler).
    void handleGetURL(const QString& text);
    // URLs that arrived together (a burst of launches), in arrival order.
    void handleGetURLs(const QStringList& texts);
    void appDidBecomeActive();
    void reopen();

    void openStudioWindow();
    void studioWindowWillClose();
    void studioWindowHidden();
    // Escape in the studio: ends a held glow and answers true, else false.
    bool studioWindowCancel();

    void perform(MenuAction action, std::optional<StudioRoom> room = std::nullopt);
    // A desktop action by name; the same guards as the menus apply.
    void performDesktopAction(const QString& name);

    const std::vector<Menu>& mainMenu() const { return mainMenu_; }
    bool isReadyForURLs() const { return readyForURLs_; }
    bool hasSeenHumanActivation() const { return seenHumanActivation_; }
    bool hasPendingLaunchDecision() const { return launchDecisionToken_ != 0; }

    // Delays before the studio opens after a launch by the user.
    static constexpr int kStudioDelayAfterOnboardingMs = 420;
    static constexpr int kStudioDelayFirstRunMs = 120;

    // A restored frame is usable when it overlaps some screen's visible area by at least 120 × 80.
    static bool restoredFrameIsVisible(const QRect& frame, const std::vector<QRect>& visibleScreenFrames);

private:
    void dispatchURLs(const std::vector<SignalURL>& urls);
    void cancelLaunchDecision();

    DelegateStore& store_;
    DelegateUi& ui_;
    ResyncHooks resync_;
    std::unique_ptr<TaskScheduler> ownScheduler_;
    TaskScheduler* scheduler_ = nullptr;
    TaskScheduler::Handle launchDecisionTask_ = 0;
    std::vector<Menu> mainMenu_;
    bool urlHandlerRegistered_ = false;
    bool backgroundLaunch_ = false;
    bool readyForURLs_ = false;
    std::vector<SignalURL> bufferedLaunchURLs_;
    bool seenHumanActivation_ = false;
    quint64 launchDecisionToken_ = 0;
    quint64 nextToken_ = 1;
};

// Sleep, wake, lock and unlock as the session reports them, handed to the store for as long as `context` lives.
void followSessionEvents(SessionEvents& events, DelegateStore& store, QObject* context);

} // namespace vo
