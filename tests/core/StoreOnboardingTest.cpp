// The end of onboarding and Open at Login: the login item's status against each answer, the one-time offer, and
// the real autostart entry in a temporary configuration folder.
#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

using namespace vo;
using namespace vo::test;

namespace {

// Sets up a store over a fake login item and a fake clock, drives the end of onboarding and Open
// at Login, then checks the store's own state, its toast and the preferences it wrote to disk.
// Tests that need certain preferences fill initialPrefs before makeStore, and those that run
// several stores reset one before making the next. The last test instead builds its own store over
// a real autostart entry, with XDG_CONFIG_HOME pointed at a temporary folder and put back at the
// end.
class StoreOnboarding : public StoreFixture {
protected:
    // Decodes the file again on each call, so it shows what was written rather than what the store
    // holds. Text that does not decode gives default preferences, not a failure of its own.
    ProPreferences saved() const { return ProPreferences::decode(readFile(prefsPath())).value_or(ProPreferences{}); }
};

TEST_F(StoreOnboarding, FinishingLeavesActiveSurfacesAndFittingRules) {
    initialPrefs = ProPreferences::initialValue();
    initialPrefs->activeSurfaces.clear();
    makeStore();
    store->finishOnboarding(false); // "Skip Setup" on a screen without a notch
    EXPECT_EQ(saved().activeSurfaces, (SurfaceSet{AuraSurface::bezel, AuraSurface::pointer}));
    EXPECT_TRUE(saved().hasCompletedOnboarding);
    EXPECT_FALSE(saved().hasConfiguredCadence);
    // The temporary from saved() lives through the loop because a data member of it is bound to
    // the range; a getter returning a reference would leave it dangling.
    for (const auto& [key, rule] : saved().eventRules) {
        for (AuraSurface s : rule.surfaces) EXPECT_TRUE(saved().activeSurfaces.count(s)) << key;
    }
    store->finishOnboarding(true);
    EXPECT_TRUE(saved().hasConfiguredCadence);

    // Out-of-range steps are pulled to the nearest end: -1 is saved as 0 and 4 as 3, while 2
    // stays.
    for (int step : {-1, 2, 4}) {
        store->setOnboardingStep(step);
        EXPECT_EQ(saved().onboardingStep, std::clamp(step, 0, 3));
    }
}

TEST_F(StoreOnboarding, OpenAtLoginStatusAgainstEachAnswer) {
    struct Case {
        const char* name;
        bool enable;
        // Goes to the fake as the result of both registering and unregistering; the failing rows
        // leave it empty.
        std::optional<LoginItemStatus> after;
        std::optional<std::string> failWith;
        // Read only when failWith is set; the other rows start from notRegistered.
        LoginItemStatus statusOnFailure;
        bool enabled;
        const char* toast; // "" for none
        int settingsOpened;
    };
    const char* approve = "Approve Vivad Ozuv in your desktop's Autostart (Startup Applications) settings.";
    const Case cases[] = {
        {"on", true, LoginItemStatus::enabled, {}, {}, true, "", 0},
        {"off", false, LoginItemStatus::notRegistered, {}, {}, false, "", 0},
        {"on does not stick",
         true,
         LoginItemStatus::notRegistered,
         {},
         {},
         false,
         "Open at Login did not stick — try again from the installed app.",
         0},
        {"on needs approval", true, LoginItemStatus::requiresApproval, {}, {}, false, approve, 1},
        {"off needs approval", false, LoginItemStatus::requiresApproval, {}, {}, false, approve, 1},
        {"on not found", true, LoginItemStatus::notFound, {}, {}, false, "Open at Login needs the installed app.", 0},
        {"off not found",
         false,
         LoginItemStatus::notFound,
         {},
         {},
         false,
         "Could not find the login item to remove.",
         0},
        {"on fails",
         true,
         {},
         "the disk is full",
         LoginItemStatus::notRegistered,
         false,
         "Open at Login: the disk is full",
         0},
        {"on fails awaiting approval", true, {}, "pending", LoginItemStatus::requiresApproval, false, approve, 1},
        {"off fails while enabled",
         false,
         {},
         "not ours",
         LoginItemStatus::enabled,
         true,
         "Open at Login: not ours",
         0},
    };
    initialPrefs = setUpPrefs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loginItem = FakeLoginItem();
        // A failing row has its final status in place from the start. "off fails while enabled"
        // starts enabled and must still report enabled beside the error.
        loginItem.current = c.failWith ? c.statusOnFailure : LoginItemStatus::notRegistered;
        loginItem.afterRegister = loginItem.afterUnregister = c.after;
        loginItem.failWith = c.failWith;
        makeStore();
        // Counted after makeStore, so writes made while the store starts up do not matter.
        const int writes = store->prefsWriteCount();
        store->applyOpenAtLogin(c.enable);
        EXPECT_EQ(store->launchAtLoginEnabled(), c.enabled);
        EXPECT_EQ(store->toast().value_or(""), c.toast);
        EXPECT_EQ(loginItem.settingsOpened, c.settingsOpened);
        EXPECT_EQ(store->prefsWriteCount(), writes); // no preference changes
        store.reset();
    }
}

TEST_F(StoreOnboarding, TheOfferAfterTheFirstLiveSignal) {
    initialPrefs = setUpPrefs();
    makeStore();
    store->handleSignalURL("vivadozuv://signal?agent=codex&src=hook");
    advance(0.85); // the play step marks the agent verified, which offers Open at Login 0.9 s later
    EXPECT_FALSE(store->showLoginVictoryNudge());
    // The clock goes from 0.85 s to 1.85 s, and the offer must come up in between.
    advance(1);
    EXPECT_TRUE(store->showLoginVictoryNudge());

    // Accepting when registration fails keeps the offer for later.
    loginItem.failWith = "no";
    // The failed attempt hides the offer but leaves hasShownLoginNudge unset, so it is not yet
    // settled.
    store->setOpenAtLogin(true);
    EXPECT_FALSE(store->showLoginVictoryNudge());
    EXPECT_FALSE(saved().hasShownLoginNudge);

    // Declining settles it without touching the login item.
    loginItem = FakeLoginItem();
    store->setOpenAtLogin(false);
    // The fake was replaced just before the call, so these counts cover the decline alone.
    EXPECT_EQ(loginItem.registers + loginItem.unregisters, 0);
    EXPECT_TRUE(saved().hasShownLoginNudge);
}

TEST_F(StoreOnboarding, AcceptingTheOfferRegisters) {
    initialPrefs = setUpPrefs();
    makeStore();
    // No signal came first, so this works without the offer showing. Unlike applyOpenAtLogin, it
    // also records the answer in the preferences.
    store->setOpenAtLogin(true);
    EXPECT_EQ(loginItem.registers, 1);
    EXPECT_TRUE(store->launchAtLoginEnabled());
    EXPECT_TRUE(saved().hasShownLoginNudge);
}

TEST_F(StoreOnboarding, NoOfferBeforeOnboardingOrOnceEnabledMeanwhile) {
    initialPrefs = ProPreferences::initialValue();
    makeStore();
    store->handleSignalURL("vivadozuv://signal?agent=codex&src=hook");
    // Well past the 1.85 s by which the offer shows once onboarding is done.
    advance(3);
    EXPECT_FALSE(store->showLoginVictoryNudge());
    store.reset();

    initialPrefs = setUpPrefs();
    makeStore();
    store->handleSignalURL("vivadozuv://signal?agent=codex&src=hook");
    advance(1);
    loginItem.current = LoginItemStatus::enabled; // turned on in the system's settings meanwhile
    // Reaches 2 s, when the offer would be up. The test does not tell the store of the change, so
    // it has to look at the status again by itself.
    advance(1);
    EXPECT_FALSE(store->showLoginVictoryNudge());
    EXPECT_TRUE(store->launchAtLoginEnabled());
}

TEST_F(StoreOnboarding, TheRealAutostartEntryInATemporaryConfigFolder) {
    TempDir config;
    // Hides the fixture's saved() for the rest of this test.
    const std::string saved = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    // An unset variable and an empty one both read as an empty string, so this flag is needed to
    // restore the right one.
    const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
    {
        // The space in the path makes the quoting of the Exec line matter. The block ends the
        // store and the entry before the environment is put back.
        XdgAutostartLoginItem entry({}, "/opt/vivad ozuv/bin/vivad-ozuv");
        EXPECT_EQ(entry.entryPath(), config / "autostart" / "vivad-ozuv.desktop");
        // The store over the real entry.
        ProStoreDeps real = storeDeps();
        // Only the address is passed, so the entry is declared before the store and outlives it.
        real.loginItem = &entry;
        ProStore withEntry(real, dir.path());
        withEntry.applyOpenAtLogin(true);
        EXPECT_TRUE(withEntry.launchAtLoginEnabled());
        EXPECT_NE(readFile(entry.entryPath()).find("Exec=\"/opt/vivad ozuv/bin/vivad-ozuv\""), std::string::npos);
        withEntry.applyOpenAtLogin(false);
        EXPECT_FALSE(withEntry.launchAtLoginEnabled());
        // Turning it off removes the file rather than leaving a disabled entry behind.
        EXPECT_FALSE(std::filesystem::exists(entry.entryPath()));
        EXPECT_FALSE(withEntry.toast());
    }
    // The checks above use EXPECT, which carries on after a failure; an ASSERT would return early
    // and leave the variable changed for later tests.
    if (had)
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(saved));
    else
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
