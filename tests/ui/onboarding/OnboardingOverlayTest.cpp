/*
 * Drives the onboarding overlay over a store whose playback, login item, tool detection and clock
 * are controlled by the fixture. Actions on the overlay change the store's preferences, and the
 * tests check both sides: what was saved, and what the overlay shows or announces through its
 * signals. The tile selection and the copy confirmations are read from the overlay itself.
 * Starting preferences have to be in place before the store is made, and the store before the
 * overlay is opened over it. Loops therefore rebuild both for each row, in that order.
 */
#include "app/ui/onboarding/OnboardingOverlay.h"
#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <set>

namespace vo::test {
namespace {

// The derived members are destroyed before those of the base, and in reverse order among
// themselves. The overlay therefore goes first, while the application set and the store it was
// given still exist.
class OnboardingOverlayTest : public StoreFixture {
protected:
    // The overlay's callback looks in this set when it is called, so the contents at that moment
    // count, not those at the time of open().
    std::set<std::string> installedApps;
    std::unique_ptr<OnboardingOverlay> overlay;

    // A store is made only if there is none, so a test that prepared its own keeps it. Repeated
    // calls replace the overlay. The scheduler and the application check are handed over before
    // the store, so both are available once it is attached.
    void open() {
        if (!store) makeStore();
        overlay = std::make_unique<OnboardingOverlay>();
        overlay->setScheduler(&scheduler);
        overlay->setApplicationInstalled([this](const std::string& n) { return installedApps.count(n) > 0; });
        overlay->setStore(store.get());
    }
    // Returns a fresh copy on each call, so an assertion sees the preferences as they are after
    // the latest action. A copy kept from before an action would not follow the change.
    ProPreferences saved() const { return store->prefs(); }
    // A fresh store whose walk stands at `step`, and the overlay over it.
    void openAt(int step) {
        ProPreferences p = ProPreferences::initialValue();
        p.onboardingStep = step;
        // Has to be assigned before makeStore(), because the new store starts from these
        // preferences. Setting it afterwards would leave the walk at the step of the previous
        // ones.
        initialPrefs = p;
        store.reset();
        makeStore();
        open();
    }
};

// With nothing connected, installed or found, the first appearance moves the tile from its default
// to Hermes and plays one glow. The Codex choice made afterwards has to survive a second
// appearance, which shows that the picking is not repeated.
TEST_F(OnboardingOverlayTest, FirstAppearancePicksAToolAndGlowsOnce) {
    open();
    EXPECT_EQ(overlay->selectedTool(), AgentTool::Antigravity); // before it appears
    overlay->appeared();
    EXPECT_EQ(overlay->selectedTool(), AgentTool::Hermes);
    EXPECT_EQ(playback.plays.size(), 1u);
    overlay->setSelectedTool(AgentTool::Codex);
    overlay->appeared(); // the overlay shown again: neither runs twice
    EXPECT_EQ(overlay->selectedTool(), AgentTool::Codex);
    EXPECT_EQ(playback.plays.size(), 1u);
}

// The glow needs the welcome step and a start without a signal URL. The tile follows a separate
// order: a connected tool, an installed application, a tool found on the computer, then Hermes.
// Gemini connected therefore beats an installed Antigravity, and the found pair Codex and Claude
// gives Claude although Codex is listed first.
TEST_F(OnboardingOverlayTest, WhoGetsTheWelcomeGlowAndWhichTileStarts) {
    struct Case {
        const char* what;
        int storedStep;
        bool launchedByURL;
        std::set<std::string> connected;
        std::set<std::string> apps;
        std::size_t glows;
        AgentTool::Kind tile;
        std::vector<StudioAgent> found = {}; // tools found on this computer
    };
    const Case cases[] = {
        {"fresh first run", 0, false, {}, {}, 1, AgentTool::Hermes},
        {"started by a signal URL", 0, true, {}, {}, 0, AgentTool::Hermes},
        {"back mid-way on the agents step", 2, false, {}, {}, 0, AgentTool::Hermes},
        {"Grok Build installed", 0, false, {}, {"grok"}, 1, AgentTool::Cursor},
        {"a connected tool", 1, false, {"gemini"}, {"antigravity"}, 0, AgentTool::Gemini},
        {"tools found, none of them Hermes",
         0,
         false,
         {},
         {},
         1,
         AgentTool::Claude,
         {StudioAgent::codex, StudioAgent::claude}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProPreferences p = ProPreferences::initialValue();
        p.onboardingStep = c.storedStep;
        p.connectedAgentIDs = c.connected;
        initialPrefs = p;
        installedApps = c.apps;
        hooks.detected = c.found;
        // The recorder is shared by all rows, so plays from earlier rows would otherwise be added
        // to this row's count.
        playback.clear();
        store.reset();
        makeStore();
        // The flag belongs to the store object, so it can be set only once the new store exists,
        // and it has to be set before the overlay appears. At step 0 it lowers the expected glows
        // from 1 to 0.
        store->setLaunchedByURL(c.launchedByURL);
        open();
        overlay->appeared();
        EXPECT_EQ(playback.plays.size(), c.glows);
        EXPECT_EQ(overlay->selectedTool(), c.tile);
    }
}

// Steps are saved from zero and displayed from one, so a saved 3 reads "STEP 4 OF 4". The saved
// value goes 0, 1, 3, 2, 3 and returns to 0 when the walk finishes.
TEST_F(OnboardingOverlayTest, WalkingTheStepsThroughTheStore) {
    open();
    // The spies are attached after open(), so signals sent during the set-up are not counted.
    QSignalSpy routes(overlay.get(), &OnboardingOverlay::route);
    QSignalSpy steps(overlay.get(), &OnboardingOverlay::stepChanged);
    EXPECT_EQ(overlay->content(), OnboardingStep::Welcome);
    overlay->advance();
    EXPECT_EQ(saved().onboardingStep, 1);
    EXPECT_EQ(overlay->content(), OnboardingStep::Surfaces);
    // A lower bound is enough here: the view has to be told of the change, and being told more
    // than once does no harm.
    EXPECT_GE(steps.count(), 1);
    overlay->selectStep(3); // a dot jumps anywhere
    EXPECT_EQ(overlay->stepCounter(), "STEP 4 OF 4");
    EXPECT_EQ(overlay->mainTitle(), "Open Studio");
    overlay->goBack();
    EXPECT_EQ(saved().onboardingStep, 2);
    EXPECT_EQ(overlay->content(), OnboardingStep::Agents);
    overlay->advance();
    // Arriving on the last step is not yet an ending. The route is announced by the next
    // advance(), which also marks the onboarding as completed.
    EXPECT_TRUE(routes.isEmpty());
    overlay->advance(); // "Open Studio" with no tool connected
    EXPECT_TRUE(saved().hasCompletedOnboarding);
    EXPECT_TRUE(saved().hasConfiguredCadence);
    EXPECT_EQ(saved().onboardingStep, 0);
    // Stops the test if nothing was emitted, since the next line reads the first entry. There the
    // first index picks the emission and the second its argument.
    ASSERT_EQ(routes.count(), 1);
    EXPECT_EQ(routes.at(0).at(0).value<Room::Kind>(), Room::Agents);
}

// Connections decide the room only for Open Studio: none leads to Agents, one leads to Surfaces.
// Both skip rows lead to Surfaces and leave the cadence marked as not configured.
TEST_F(OnboardingOverlayTest, EndingsRouteByWhatIsConnected) {
    struct Case {
        const char* what;
        bool skip;
        bool connect;
        Room::Kind room;
        bool cadenceConfigured;
    };
    const Case cases[] = {
        {"open studio, nothing connected", false, false, Room::Agents, true},
        {"open studio, a tool connected", false, true, Room::Surfaces, true},
        {"skip setup", true, false, Room::Surfaces, false},
        {"skip setup with a tool connected", true, true, Room::Surfaces, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProPreferences p = ProPreferences::initialValue();
        // advance() ends the walk only from the last step, 3; from an earlier one it would just
        // move on. The skip rows start from 2, the last step that offers skipping.
        p.onboardingStep = c.skip ? 2 : 3;
        initialPrefs = p;
        store.reset();
        makeStore();
        if (c.connect) store->markAgentConnected(StudioAgent::codex, "/home/u/.codex/hooks.json", false);
        open();
        QSignalSpy routes(overlay.get(), &OnboardingOverlay::route);
        c.skip ? overlay->skipSetup() : overlay->advance();
        EXPECT_TRUE(saved().hasCompletedOnboarding);
        EXPECT_EQ(saved().hasConfiguredCadence, c.cadenceConfigured);
        EXPECT_EQ(saved().onboardingStep, 0);
        ASSERT_EQ(routes.count(), 1);
        EXPECT_EQ(routes.at(0).at(0).value<Room::Kind>(), c.room);
    }
}

// The card fades out after the walk ends: it keeps the step the walk ended on (the store is back on the first
// step by then) and announces no change, until the walk starts again.
TEST_F(OnboardingOverlayTest, AnEndedWalkKeepsItsLastStepUntilItStartsAgain) {
    struct Case {
        const char* what;
        int from;
        bool skip;
        const char* counter;
        OnboardingStep::Kind content;
    };
    const Case cases[] = {
        {"open studio", 3, false, "STEP 4 OF 4", OnboardingStep::Cadence},
        {"skip setup on the agents step", 2, true, "STEP 3 OF 4", OnboardingStep::Agents},
        {"skip setup on the welcome step", 0, true, "STEP 1 OF 4", OnboardingStep::Welcome},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openAt(c.from);
        // Attached after openAt(), so the zero expected below covers just the ending and not the
        // set-up.
        QSignalSpy steps(overlay.get(), &OnboardingOverlay::stepChanged);
        c.skip ? overlay->skipSetup() : overlay->advance();
        // The checks on the held step mean something only if the walk has really ended, so the
        // test stops here otherwise.
        ASSERT_TRUE(saved().hasCompletedOnboarding);
        EXPECT_EQ(saved().onboardingStep, 0);
        EXPECT_EQ(overlay->stepCounter().toStdString(), c.counter);
        EXPECT_EQ(overlay->content(), c.content);
        EXPECT_EQ(steps.count(), 0);

        // Nothing is called on the overlay here: it has to learn of the restart from the store,
        // let go of the held step and announce the change.
        store->resetToFirstRun();
        EXPECT_FALSE(saved().hasCompletedOnboarding);
        EXPECT_EQ(overlay->stepCounter(), "STEP 1 OF 4");
        EXPECT_EQ(overlay->content(), OnboardingStep::Welcome);
        EXPECT_GE(steps.count(), 1);
    }
}

// A newer copy replaces the confirmation on show and gets its own 1.8 s. Claude is copied at 0 s
// and the custom prompt at 1 s, so the second ends at 2.8 s. At 2 s the first deadline has passed
// and must not clear it; at 2.85 s it is gone.
TEST_F(OnboardingOverlayTest, TheLatestCopyOwnsTheConfirmation) {
    open();
    overlay->flashCopied(AgentTool::Claude);
    EXPECT_TRUE(overlay->toolCopied());
    EXPECT_EQ(overlay->copiedTool(), AgentTool::Claude);
    advance(1);
    overlay->flashCustomCopied();
    EXPECT_TRUE(overlay->customCopied());
    EXPECT_FALSE(overlay->toolCopied());
    advance(1); // the first copy's 1.8 s are up: the second still shows
    EXPECT_TRUE(overlay->customCopied());
    advance(0.85);
    EXPECT_FALSE(overlay->customCopied());
    EXPECT_FALSE(overlay->toolCopied());
    overlay->flashCopied(static_cast<AgentTool::Kind>(99)); // names no tool
    EXPECT_FALSE(overlay->toolCopied());
    EXPECT_FALSE(overlay->customCopied());
}

TEST_F(OnboardingOverlayTest, SelectionsAreToolsOrCustom) {
    open();
    overlay->setCustomSelected(true);
    EXPECT_TRUE(overlay->customSelected());
    for (AgentTool::Kind good : {AgentTool::Opencode, AgentTool::Cursor}) {
        overlay->setSelectedTool(good);
        EXPECT_EQ(overlay->selectedTool(), good);
        EXPECT_FALSE(overlay->customSelected());
    }
    // Cursor is already the selected tool at this point, so a setter that returned early on an
    // equal value would leave the custom tile selected.
    overlay->setCustomSelected(true); // the same tool again leaves the custom tile
    overlay->setSelectedTool(AgentTool::Cursor);
    EXPECT_FALSE(overlay->customSelected());
    // Values that name no tool are ignored rather than mapped to a default, so Cursor stays
    // selected through all three.
    for (int bad : {-1, 7, 99}) {
        overlay->setSelectedTool(static_cast<AgentTool::Kind>(bad));
        EXPECT_EQ(overlay->selectedTool(), AgentTool::Cursor);
    }
}

TEST_F(OnboardingOverlayTest, CustomHarnessStartsWithHermesColours) {
    open();
    EXPECT_EQ(overlay->customPaletteID(), "hermes");
    EXPECT_EQ(overlay->customName(), "");
    // The expected colours are looked up from the palette instead of being written out, so the
    // test still holds if the Hermes palette changes.
    const auto [first, last] = paletteSwatchPair("hermes");
    EXPECT_EQ(overlay->customColor1(), QColor(QString::fromStdString(first)));
    EXPECT_EQ(overlay->customColor2(), QColor(QString::fromStdString(last)));
}

TEST_F(OnboardingOverlayTest, CadenceAndOpenAtLogin) {
    open();
    // The choice is saved at once and marks the cadence as configured, without waiting for the end
    // of the walk.
    overlay->chooseCadence(Cadence::Lively);
    EXPECT_EQ(saved().cadence, SignalCadence::lively);
    EXPECT_EQ(overlay->cadence(), Cadence::Lively);
    EXPECT_TRUE(saved().hasConfiguredCadence);
    EXPECT_EQ(overlay->cadenceBlurb(),
              "Every finish glows the instant it arrives, helpers included, with no cooldown.");
    overlay->chooseCadence(Cadence::Kind(7)); // no such cadence
    EXPECT_EQ(saved().cadence, SignalCadence::lively);

    // Registered elsewhere: the step shows the truth when it appears.
    loginItem.current = LoginItemStatus::enabled;
    // The login item was changed behind the store's back, so the store has to read its status
    // again before the switch can show it.
    overlay->refreshLoginItemStatus();
    EXPECT_TRUE(store->launchAtLoginEnabled());
    overlay->setOpenAtLogin(false);
    EXPECT_FALSE(store->launchAtLoginEnabled());

    // A registration that needs approval leaves the switch off and sends the user to the settings.
    loginItem.afterRegister = LoginItemStatus::requiresApproval;
    overlay->setOpenAtLogin(true);
    EXPECT_FALSE(store->launchAtLoginEnabled());
    EXPECT_EQ(loginItem.settingsOpened, 1);
    EXPECT_EQ(store->toast().value_or(""),
              "Approve Vivad Ozuv in your desktop's Autostart (Startup Applications) settings.");
}

// The offer to open at login comes 0.9 s after the first live signal; a registration in that time (from the
// application or the desktop's settings) means it never shows.
TEST_F(OnboardingOverlayTest, TheLoginOfferTiming) {
    struct Case {
        const char* what;
        bool setUp;
        bool alreadyOffered;
        int registerDuringWindow; // 0 no, 1 from the application, 2 in the desktop's settings
        bool offered;
    };
    const Case cases[] = {
        {"a set-up user's first live signal", true, false, 0, true},
        {"registered from the application meanwhile", true, false, 1, false},
        {"registered in the desktop's settings meanwhile", true, false, 2, false},
        {"onboarding not finished", false, false, 0, false},
        {"offered before", true, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProPreferences p = c.setUp ? setUpPrefs() : ProPreferences::initialValue();
        p.hasShownLoginNudge = c.alreadyOffered;
        initialPrefs = p;
        // Without a new fake, the status enabled in the settings row would carry over, and the
        // later rows would pass because of it rather than for their own reason.
        loginItem = FakeLoginItem();
        store.reset();
        makeStore();
        store->handleSignalURL("vivadozuv://signal?agent=codex&src=hook");
        // 0.85 s is just short of the delay, so nothing may show yet. The further second below
        // brings the clock to 1.85 s, well past it.
        advance(0.85);
        EXPECT_FALSE(store->showLoginVictoryNudge());
        if (c.registerDuringWindow == 1) store->applyOpenAtLogin(true);
        // Only the login item changes here and the store is not told, so the offer stays away only
        // if the status is looked up again when the delay ends.
        if (c.registerDuringWindow == 2) loginItem.current = LoginItemStatus::enabled;
        advance(1);
        EXPECT_EQ(store->showLoginVictoryNudge(), c.offered);
    }
}

} // namespace
} // namespace vo::test
