/*
 * Drives AppDelegate from launch to termination against fakes of the store, the UI and the
 * scheduler. The UI fake, the resync callback and the store all append to the one list
 * store.calls, so a single comparison checks order across them. Launch stops after
 * willFinishLaunching. URLs handed over then are buffered, and finishLaunching routes them, while
 * later ones are routed at once. Time moves only through pass, which brings the delayed opening of
 * the studio due. Expected lists are exact, so an extra call fails a test as surely as a missing
 * one.
 */
#include "app/core/AppDelegate.h"
#include "tests/core/FakeDelegateStore.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace vo {

namespace {

// Writes into a list it does not own, in practice the store's, so that window and store calls
// interleave in true order. That list must outlive it.
struct FakeUi : DelegateUi {
    std::vector<std::string>* log;
    // Counts openings and is never lowered. After the first one studioWindowExists stays true,
    // even when a test has closed or hidden the window.
    int studioShown = 0;
    bool resetAnswer = false;
    explicit FakeUi(std::vector<std::string>* l) : log(l) {}
    void installMainMenu(const std::vector<Menu>&) override { log->push_back("menu"); }
    bool studioWindowExists() const override { return studioShown > 0; }
    void showStudioWindow() override {
        ++studioShown;
        log->push_back("studio");
    }
    // Activation and quitting leave no trace in the log, so no expected sequence mentions them.
    void activateApplication() override {}
    void showAbout() override { log->push_back("about"); }
    // Answers before confirmReset returns, so a test can check the outcome right after perform.
    void confirmReset(std::function<void(bool)> answer) override { answer(resetAnswer); }
    void quitApplication() override {}
    void saveStudioFrame() override { log->push_back("saveFrame"); }
};

// The order of members matters: the scheduler needs the clock, the UI needs the store's list and
// the delegate needs all of them. Destruction runs backwards, so the delegate goes before anything
// it refers to.
struct Launch {
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    FakeStore store;
    FakeUi ui{&store.calls};
    // The callback captures this and the UI holds a pointer into store, so a copied Launch would
    // still write to the original's log.
    AppDelegate delegate{store, ui, [this](const std::vector<std::string>&) { store.calls.push_back("resync"); },
                         &scheduler};
    // Registers the URL handling. Without this call the delegate drops URLs instead of buffering
    // them.
    Launch() { delegate.willFinishLaunching(); }
    // Lets `ms` milliseconds pass on the fake clock.
    void pass(int ms) { scheduler.advance(ms / 1000.0); }
};

} // namespace

TEST(AppDelegate, URLsThatArriveTogetherReachTheStoreAsRunsAroundWhatOpensTheStudio) {
    // Seven URLs go in. Two signals form the first run, the studio link ends it, and the clear and
    // the last signal form the second.
    Launch l;
    l.delegate.finishLaunching();
    // Drops what the launch itself logged, leaving only the effects of the URLs.
    l.store.calls.clear();
    l.delegate.handleGetURLs({"vivadozuv://signal?agent=claude&event=done", "https://example.com/",
                              "vivadozuv://signal?agent=codex&event=approval", "vivadozuv://studio",
                              "vivadozuv://clear?agent=codex", "", "vivadozuv://signal?agent=gemini&event=error"});
    // A clear travels in the same list as the signals, so its place among them is kept.
    EXPECT_EQ(l.store.signalURLs, (std::vector<std::string>{"signal claude done", "signal codex approval",
                                                            "clear codex", "signal gemini error"}));
    // The foreign and the empty URL are dropped without splitting a run; the studio opens between the runs.
    EXPECT_EQ(l.store.batches, (std::vector<std::size_t>{2, 2}));
    // The log has one "signal" for each URL delivered, clears included, not one for each batch.
    // Only batches shows that the four came as two deliveries.
    EXPECT_EQ(l.store.calls, (std::vector<std::string>{"signal", "signal", "studio", "signal", "signal"}));
}

TEST(AppDelegate, SignalBeforeLaunchFinishedIsBufferedThenRoutedAfterResync) {
    Launch l;
    l.delegate.handleGetURL("vivadozuv://signal?agent=claude&event=done");
    l.delegate.handleGetURL("vivadozuv://clear?agent=claude");
    EXPECT_TRUE(l.store.signalURLs.empty());
    // The launch is marked as URL-driven when the URL arrives, although its routing still waits
    // for finishLaunching.
    EXPECT_TRUE(l.store.launched);
    l.delegate.finishLaunching();
    // Stops the test here on a wrong size, because the next lines index both elements.
    ASSERT_EQ(l.store.signalURLs.size(), 2u);
    EXPECT_EQ(l.store.signalURLs[0], "signal claude done");
    EXPECT_EQ(l.store.signalURLs[1], "clear claude");
    // Menu, icon, resync, then the buffered URLs in arrival order; no updater, no studio.
    std::vector<std::string> expected{"menu", "icon", "resync", "signal", "signal"};
    EXPECT_EQ(l.store.calls, expected);
    // Goes 150 ms past the delay, so an opening that was still scheduled would have happened by
    // now.
    l.pass(AppDelegate::kStudioDelayAfterOnboardingMs + 150);
    EXPECT_EQ(l.ui.studioShown, 0);
}

// Each row is a launch by a person. The delay depends on onboarding, and a signal during it
// cancels the opening in both cases.
TEST(AppDelegate, UserLaunchOpensStudioAfterTheDelayUnlessASignalArrives) {
    struct Case {
        bool onboarded;
        bool signalDuringDelay;
        bool expectStudio;
    } cases[] = {{true, false, true}, {false, false, true}, {true, true, false}, {false, true, false}};
    for (const auto& c : cases) {
        Launch l;
        l.store.onboarded = c.onboarded;
        l.delegate.finishLaunching();
        // A launch by a person starts the updater, unlike the URL-driven launch tested above.
        EXPECT_NE(std::count(l.store.calls.begin(), l.store.calls.end(), "updater"), 0);
        EXPECT_TRUE(l.delegate.hasPendingLaunchDecision());
        // Arrives after launch has finished but before any appDidBecomeActive, which is why it can
        // still cancel the opening.
        if (c.signalDuringDelay) l.delegate.handleGetURL("vivadozuv://signal?agent=codex");
        // Stops 1 ms before the delay for this row. The later pass(2) ends 1 ms after it, so the
        // two checks bracket the moment of opening.
        l.pass(c.onboarded ? AppDelegate::kStudioDelayAfterOnboardingMs - 1 : AppDelegate::kStudioDelayFirstRunMs - 1);
        EXPECT_EQ(l.ui.studioShown, 0) << "opened too early";
        l.pass(2);
        EXPECT_EQ(l.ui.studioShown, c.expectStudio ? 1 : 0) << c.onboarded << c.signalDuringDelay;
    }
}

TEST(AppDelegate, HostsOpenAndStudioNeverMarkTheLaunchAsUrlDriven) {
    // The upper-case form shows that scheme and host are compared without regard to case.
    for (const char* url : {"vivadozuv://studio", "vivadozuv://open", "VIVADOZUV://STUDIO"}) {
        Launch l;
        l.delegate.handleGetURL(url);
        EXPECT_FALSE(l.store.launched) << url;
        l.delegate.finishLaunching();
        EXPECT_EQ(l.ui.studioShown, 1) << url; // the buffered URL opened it
        // A link to the studio does not cancel the delayed opening, while a signal at this stage
        // would.
        EXPECT_TRUE(l.delegate.hasPendingLaunchDecision());
        l.pass(AppDelegate::kStudioDelayAfterOnboardingMs);
        EXPECT_EQ(l.ui.studioShown, 2) << url; // and the delayed opening raises it again
        EXPECT_TRUE(l.store.signalURLs.empty());
    }
}

// Text that is no link of ours must leave the launch a person's launch, so the studio still opens
// once after the delay.
TEST(AppDelegate, ForeignSchemesAndGarbageNeitherRouteNorMarkTheLaunch) {
    for (const char* text : {"https://example.com/signal?agent=claude", "", "not a url", "mailto:someone"}) {
        Launch l;
        l.delegate.handleGetURL(text);
        l.delegate.finishLaunching();
        EXPECT_FALSE(l.store.launched) << text;
        EXPECT_TRUE(l.store.signalURLs.empty()) << text;
        l.pass(AppDelegate::kStudioDelayAfterOnboardingMs);
        EXPECT_EQ(l.ui.studioShown, 1) << text;
    }
}

TEST(AppDelegate, DispatchesOnWhatTheUrlAsks) {
    // One row traced: "signal?agent=Codex&event=error" marks the launch and reaches the store as
    // "signal codex error", with the agent in lower case. The row with neither host nor event is
    // read as a signal and gets the event "done".
    struct Case {
        const char* url;
        bool marksLaunch;
        std::vector<std::string> reachesStore;
        int studioOpenings; // by the URL itself, once launch finished
    } cases[] = {
        {"vivadozuv://signal?agent=Codex&event=error", true, {"signal codex error"}, 0},
        {"vivadozuv:?agent=claude", true, {"signal claude done"}, 0},
        {"vivadozuv://dismiss?agent=claude&src=hook", true, {"clear claude"}, 0},
        {"vivadozuv://Studio", false, {}, 1},
        {"vivadozuv://open", false, {}, 1},
        // A host that names nothing is still a launch by URL, but reaches nothing.
        {"vivadozuv://elsewhere?agent=codex", true, {}, 0},
    };
    for (const auto& c : cases) {
        Launch l;
        l.delegate.handleGetURL(c.url);
        // Checked before finishLaunching, because the mark belongs to the arrival and not to the
        // routing.
        EXPECT_EQ(l.store.launched, c.marksLaunch) << c.url;
        l.delegate.finishLaunching();
        EXPECT_EQ(l.store.signalURLs, c.reachesStore) << c.url;
        // No time has passed, so the delayed opening cannot be in this count, only one made by the
        // URL itself.
        EXPECT_EQ(l.ui.studioShown, c.studioOpenings) << c.url;
    }
}

// Once a person has activated the application, a signal is only routed. It no longer marks the
// launch or cancels the pending opening, as it would without the appDidBecomeActive call.
TEST(AppDelegate, SignalAfterHumanActivationDoesNotMarkOrCancel) {
    Launch l;
    l.delegate.finishLaunching();
    l.delegate.appDidBecomeActive();
    l.delegate.handleGetURL("vivadozuv://signal?agent=claude&event=done");
    EXPECT_FALSE(l.store.launched);
    EXPECT_EQ(l.store.signalURLs.size(), 1u); // routed at once: launch has finished
    EXPECT_TRUE(l.delegate.hasPendingLaunchDecision());
}

TEST(AppDelegate, UrlsBeforeTheHandlerIsRegisteredAreNotTaken) {
    // Built by hand because Launch would register the handler in its constructor, before the URL
    // could arrive. The resync callback is empty here, so this launch also runs without one.
    FakeStore store;
    FakeUi ui{&store.calls};
    AppDelegate delegate{store, ui, nullptr};
    delegate.handleGetURL("vivadozuv://signal?agent=claude");
    // Registering later does not bring the earlier URL back, and neither does finishing the
    // launch.
    delegate.willFinishLaunching();
    delegate.finishLaunching();
    EXPECT_TRUE(store.signalURLs.empty());
}

TEST(AppDelegate, TerminationSavesStopsAndReportsAFailedSave) {
    Launch l;
    l.delegate.finishLaunching();
    l.store.calls.clear();
    // The failed save must not cut termination short: stopOnTerminate and shutdownCompanion still
    // follow it in the expected list.
    l.store.saveOK = false;
    l.delegate.willTerminate();
    // The studio's frame is kept too, however the application ends.
    EXPECT_EQ(l.store.calls, (std::vector<std::string>{"saveFrame", "save", "stopOnTerminate", "shutdownCompanion"}));
    EXPECT_EQ(l.store.toasts, (std::vector<std::string>{"Could not save settings."}));
    // After willTerminate a URL is neither routed nor kept for later.
    l.delegate.handleGetURL("vivadozuv://signal?agent=claude");
    EXPECT_TRUE(l.store.signalURLs.empty());
}

// The store learns when the studio is on screen, so that a problem met while it is closed waits for its opening.
TEST(AppDelegate, TheStoreHearsWhenTheStudioComesAndGoes) {
    Launch l; // every launch starts with the studio closed
    // The first false is reported before finishLaunching, so the store does not have to assume a
    // starting state.
    EXPECT_EQ(l.store.studioOnScreen, std::vector<bool>{false});
    l.delegate.openStudioWindow();
    // Closing and hiding both report false, and opening and reopening both report true. The list
    // therefore alternates after its first entry.
    l.delegate.studioWindowWillClose();
    l.delegate.reopen();
    l.delegate.studioWindowHidden();
    EXPECT_EQ(l.store.studioOnScreen, (std::vector<bool>{false, true, false, true, false}));
}

TEST(AppDelegate, MenuAndDesktopActionsKeepTheirGuards) {
    struct Case {
        const char* action;
        // By position, test-glow needs the first flag, dismiss-glow needs the second, and
        // toggle-enabled pauses when the third is set and enables when it is not.
        MenuState state;
        std::vector<std::string> expected;
    } cases[] = {
        {"test-glow", {true, false, true}, {"testGlow"}},
        {"test-glow", {false, false, true}, {}},
        {"dismiss-glow", {true, true, true}, {"dismissHold"}},
        {"dismiss-glow", {true, false, true}, {}},
        {"toggle-enabled", {true, false, true}, {"pause"}},
        {"toggle-enabled", {true, false, false}, {"enable"}},
        {"setup-guide", {true, false, true}, {"setupGuide", "studio"}},
        {"open-studio", {true, false, true}, {"studio"}},
        {"check-for-updates", {true, false, true}, {"checkForUpdates"}},
        {"no-such-action", {true, true, true}, {}},
    };
    for (const auto& c : cases) {
        // Constructing a Launch logs nothing, so the list needs no clearing before the action.
        Launch l;
        l.store.state = c.state;
        l.delegate.performDesktopAction(QString::fromLatin1(c.action));
        EXPECT_EQ(l.store.calls, c.expected) << c.action;
    }
}

TEST(AppDelegate, ViewMenuRoomsAndResetConfirmation) {
    Launch l;
    // The studio is opened before the room is chosen, and the expected order holds that.
    l.delegate.perform(MenuAction::selectStudioRoom, StudioRoom::palettes);
    EXPECT_EQ(l.store.calls, (std::vector<std::string>{"studio", "room:palettes"}));
    l.store.calls.clear();
    // Without a room nothing happens at all: the studio must not open either.
    l.delegate.perform(MenuAction::selectStudioRoom); // an item that names no room
    EXPECT_TRUE(l.store.calls.empty());

    l.ui.resetAnswer = false;
    l.delegate.perform(MenuAction::confirmResetToFirstRun);
    EXPECT_TRUE(l.store.calls.empty());
    l.ui.resetAnswer = true;
    l.delegate.perform(MenuAction::confirmResetToFirstRun);
    // After an accepted reset the studio is shown again, in that order. A refused one leaves the
    // log empty.
    EXPECT_EQ(l.store.calls, (std::vector<std::string>{"reset", "studio"}));
}

TEST(AppDelegate, EscapeEndsOnlyAHeldGlow) {
    Launch l;
    l.store.state.isHoldingSignal = false;
    // The result tells the caller whether a glow was dismissed. The single "dismissHold" at the
    // end shows that this first call left the store alone.
    EXPECT_FALSE(l.delegate.studioWindowCancel());
    l.store.state.isHoldingSignal = true;
    EXPECT_TRUE(l.delegate.studioWindowCancel());
    EXPECT_EQ(l.store.calls, (std::vector<std::string>{"dismissHold"}));
}

TEST(AppDelegate, RestoredFrameMustShowEnoughOfTheWindowOnSomeScreen) {
    // Two screens side by side: the second starts at x = 1280, where the first ends.
    const std::vector<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
    struct Case {
        // Height decides the last two rows: from y = 721 the 800-row screen shows 800 - 721 = 79
        // rows, which is too few, and from 720 it shows 80, which is enough. In the straddling row
        // the left screen shows 119 columns and the right one 880 - 119 = 761, so one sufficient
        // screen is enough.
        QRect frame;
        bool visible;
    } cases[] = {
        {QRect(100, 100, 880, 620), true},      {QRect(1300, 50, 880, 620), true},
        {QRect(5000, 5000, 880, 620), false},   // a display that is gone
        {QRect(1280 - 119, 0, 880, 620), true}, // straddles two screens; the right one shows plenty
        {QRect(-870, 100, 880, 620), false},    // 10 points left on screen
        {QRect(100, 721, 880, 80), false},      // only 79 rows on screen
        {QRect(100, 720, 880, 80), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppDelegate::restoredFrameIsVisible(c.frame, screens), c.visible)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x" << c.frame.height();
    // With no screens no frame counts as visible, not even one at the origin.
    EXPECT_FALSE(AppDelegate::restoredFrameIsVisible(QRect(0, 0, 880, 620), {}));
}

} // namespace vo
