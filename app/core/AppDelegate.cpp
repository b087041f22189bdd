#include "app/core/AppDelegate.h"

#include <QPointer>
#include <utility>

namespace vo {

namespace {
// A launch may bring a burst of URLs before it is ready; beyond this many the oldest are dropped.
constexpr size_t kMaxBufferedURLs = 256;
} // namespace

AppDelegate::AppDelegate(DelegateStore& store, DelegateUi& ui, ResyncHooks resync, TaskScheduler* scheduler,
                         QObject* parent)
    : QObject(parent), store_(store), ui_(ui), resync_(std::move(resync)), scheduler_(scheduler) {
    if (!scheduler_) {
        ownScheduler_ = std::make_unique<QtTaskScheduler>(this);
        scheduler_ = ownScheduler_.get();
    }
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::willFinishLaunching(bool background) {
    urlHandlerRegistered_ = true;
    backgroundLaunch_ = background;
    // Every launch starts with the studio closed.
    store_.studioShown(false);
}

void AppDelegate::finishLaunching() {
    mainMenu_ = buildMainMenu(store_.isCompanionEnabled());
    ui_.installMainMenu(mainMenu_);
    store_.applyIconFinish();
    store_.bringLoginItemUpToDate();
    if (resync_) resync_(store_.connectedAgentIDs());

    readyForURLs_ = true;
    std::vector<SignalURL> buffered;
    buffered.swap(bufferedLaunchURLs_);
    dispatchURLs(buffered);

    if (!store_.launchedByURL()) store_.startUpdaterIfPresent();
    if (store_.launchedByURL()) return;
    // Started at login: the application stays in the background (the tray icon, where there is one, shows it).
    if (backgroundLaunch_) return;

    // A launch by the user opens the studio after a short delay, unless a signal URL arrives first and makes
    // the launch URL-driven. Without a window the application is never "active" here, so the signal test is
    // what keeps the intent: a background signal never pops the studio up.
    const quint64 token = nextToken_++;
    launchDecisionToken_ = token;
    const int delay = store_.hasCompletedOnboarding() ? kStudioDelayAfterOnboardingMs : kStudioDelayFirstRunMs;
    QPointer<AppDelegate> self(this);
    launchDecisionTask_ = scheduler_->schedule(delay / 1000.0, [self, token] {
        if (!self || self->launchDecisionToken_ != token) return;
        self->launchDecisionToken_ = 0;
        self->launchDecisionTask_ = 0;
        if (self->store_.launchedByURL()) return;
        self->openStudioWindow();
    });
}

void AppDelegate::willTerminate() {
    urlHandlerRegistered_ = false;
    cancelLaunchDecision();
    ui_.saveStudioFrame();
    if (!store_.savePreferences()) store_.showToast("Could not save settings.");
    store_.stopOnTerminate();
    store_.shutdownCompanion();
}

void AppDelegate::handleGetURL(const QString& text) { handleGetURLs(QStringList{text}); }

void AppDelegate::handleGetURLs(const QStringList& texts) {
    if (!urlHandlerRegistered_) return;
    std::vector<SignalURL> urls;
    for (const QString& text : texts) {
        if (text.isEmpty()) continue;
        SignalURL url = parseSignalURL(QUrl(text, QUrl::TolerantMode));
        // Only our own scheme counts; a foreign URL is dropped before it can mark the launch as URL-driven.
        if (url.kind == SignalURL::Kind::foreign) continue;
        if (!url.opensStudio() && !seenHumanActivation_) {
            if (!store_.launchedByURL()) store_.setLaunchedByURL(true);
            cancelLaunchDecision();
        }
        if (readyForURLs_) {
            urls.push_back(std::move(url));
        } else {
            if (bufferedLaunchURLs_.size() >= kMaxBufferedURLs) bufferedLaunchURLs_.erase(bufferedLaunchURLs_.begin());
            bufferedLaunchURLs_.push_back(std::move(url));
        }
    }
    dispatchURLs(urls);
}

void AppDelegate::dispatchURLs(const std::vector<SignalURL>& urls) {
    // Runs of signal and clear requests go to the store together, so that it can treat a burst as one; a URL
    // that opens the studio is acted on in its place between them.
    std::vector<SignalURL> run;
    auto flush = [&] {
        if (!run.empty()) store_.handleSignalURLs(std::exchange(run, {}));
    };
    for (const SignalURL& url : urls) {
        switch (url.kind) {
        case SignalURL::Kind::open:
        case SignalURL::Kind::studio:
            flush();
            openStudioWindow();
            break;
        case SignalURL::Kind::signal:
        case SignalURL::Kind::clear: run.push_back(url); break;
        case SignalURL::Kind::foreign:
        case SignalURL::Kind::unknown: break;
        }
    }
    flush();
}

void AppDelegate::appDidBecomeActive() { seenHumanActivation_ = true; }

void AppDelegate::reopen() { openStudioWindow(); }

void AppDelegate::openStudioWindow() {
    store_.refreshLaunchAtLogin();
    ui_.showStudioWindow();
    ui_.activateApplication();
    store_.studioShown(true);
}

void AppDelegate::studioWindowWillClose() {
    store_.studioShown(false);
    store_.stopDemo();
}

void AppDelegate::studioWindowHidden() {
    store_.studioShown(false);
    store_.stopDemo();
}

bool AppDelegate::studioWindowCancel() {
    if (!store_.menuState().isHoldingSignal) return false;
    store_.dismissHold();
    return true;
}

void AppDelegate::perform(MenuAction action, std::optional<StudioRoom> room) {
    const MenuState state = store_.menuState();
    switch (action) {
    case MenuAction::showAbout:
        ui_.showAbout();
        ui_.activateApplication();
        break;
    case MenuAction::checkForUpdates: store_.checkForUpdates(); break;
    case MenuAction::openStudio: openStudioWindow(); break;
    case MenuAction::testGlow:
        if (state.hasActiveSurfaces) store_.testGlowFromMenu();
        break;
    case MenuAction::dismissGlow: store_.dismissHold(); break;
    case MenuAction::toggleEnabled: store_.setEnabled(!state.isEnabled); break;
    case MenuAction::openSetupGuide:
        store_.openSetupGuide();
        openStudioWindow();
        break;
    case MenuAction::confirmResetToFirstRun: {
        ui_.activateApplication();
        QPointer<AppDelegate> self(this);
        ui_.confirmReset([self](bool reset) {
            if (!self || !reset) return;
            self->store_.resetToFirstRun();
            self->openStudioWindow();
        });
        break;
    }
    case MenuAction::selectStudioRoom:
        if (!room) return;
        openStudioWindow();
        store_.openStudioRoom(*room);
        break;
    case MenuAction::quit: ui_.quitApplication(); break;
    default:
        // Edit and Window commands belong to the focused window, not to the delegate.
        break;
    }
}

void AppDelegate::performDesktopAction(const QString& name) {
    auto action = menuActionFromName(name.toStdString());
    if (!action) return;
    const MenuState state = store_.menuState();
    // A desktop action can be invoked at any time, so the menus' enabled states are checked again here.
    if (*action == MenuAction::dismissGlow && !state.isHoldingSignal) return;
    if (*action == MenuAction::testGlow && !state.hasActiveSurfaces) return;
    perform(*action);
}

bool AppDelegate::restoredFrameIsVisible(const QRect& frame, const std::vector<QRect>& visibleScreenFrames) {
    for (const QRect& screen : visibleScreenFrames) {
        QRect overlap = frame.intersected(screen);
        if (!overlap.isEmpty() && overlap.width() >= 120 && overlap.height() >= 80) return true;
    }
    return false;
}

void AppDelegate::cancelLaunchDecision() {
    launchDecisionToken_ = 0;
    if (launchDecisionTask_) scheduler_->cancel(std::exchange(launchDecisionTask_, 0));
}

void followSessionEvents(SessionEvents& events, DelegateStore& store, QObject* context) {
    QObject::connect(&events, &SessionEvents::willSleep, context, [&store] { store.systemWillSleep(); });
    QObject::connect(&events, &SessionEvents::didWake, context, [&store] { store.systemDidWake(); });
    QObject::connect(&events, &SessionEvents::screenLocked, context, [&store] { store.screenDidLock(); });
    QObject::connect(&events, &SessionEvents::screenUnlocked, context, [&store] { store.screenDidUnlock(); });
}

} // namespace vo
