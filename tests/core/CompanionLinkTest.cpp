// The phone link on its own: when it runs, what it tells the phone and the user, and the callbacks it leaves on
// the broadcaster.
#include "app/core/CompanionLink.h"
#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

using namespace vo;
using namespace vo::test;

namespace {

// Holds everything a link refers to. The tests keep their links in local variables, so a link is
// gone before the fakes, the preferences and the clock are destroyed.
class CompanionLinkTest : public ::testing::Test {
public: // the tables of cases reach in
    TempDir dir;
    FakeClock clock{100.0};
    FakeTaskScheduler scheduler{clock};
    FakeCompanion companion;
    FakeCloud cloud;
    FakeDesktop desktop;
    PreferencesKeeper prefs{ProPreferences::initialValue(), dir / "preferences.json", scheduler};
    // These three lists record what the link asks of its host, in order of the calls.
    std::vector<std::string> toasts;
    std::vector<std::string> withdrawn;
    std::vector<bool> testGlows;

    // Each link is built over the same shared fakes and puts its callbacks on the one companion.
    // Tests therefore let one link go before they make the next.
    std::unique_ptr<CompanionLink> make(bool enabled = true) {
        AppInfo info;
        info.companionEnabled = enabled;
        info.version = "3.0";
        info.build = "12";
        // The host callbacks capture the fixture. The wall clock is fixed at 1.8e9, apart from the
        // fake clock, so the time sent in a hello can be compared exactly.
        return std::make_unique<CompanionLink>(
            prefs, companion, cloud, desktop, info, scheduler, clock,
            CompanionLinkHost{
                .toast = [this](const std::string& text) { toasts.push_back(text); },
                .withdrawToast = [this](const std::string& text) { withdrawn.push_back(text); },
                .testGlow = [this](bool awaitDiscovery) { testGlows.push_back(awaitDiscovery); },
                .wallNow = [] { return 1.8e9; },
            });
    }
    void consent(bool granted, bool mirror) {
        // Both preferences change in one published step, so no observer sees the new consent with
        // the old mirroring.
        prefs.publishChange([&](ProPreferences& p) {
            p.pairingIntent = granted ? PairingIntent::granted : PairingIntent::never;
            p.mirrorToPhone = mirror;
        });
    }
};

// Restarting browses only with the companion enabled, consent given, and either mirroring on or
// the phone room open. Waking follows the same rule except for the enabled flag, which is why the
// last row stops on restart and yet renews on waking.
TEST_F(CompanionLinkTest, RestartAndWakeFollowConsentMirroringAndTheOpenPhoneRoom) {
    struct Case {
        const char* name;
        bool enabled, granted, mirror, viewingRoom;
        bool runs;       // restart browses (else it stops the link)
        bool wakeRenews; // waking stops and browses again
    };
    const std::vector<Case> cases{
        {"mirroring", true, true, true, false, true, true},
        {"the phone room open without mirroring", true, true, false, true, true, true},
        {"neither mirroring nor the room", true, true, false, false, false, false},
        {"no consent", true, false, true, true, false, false},
        {"the companion off in this build", false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes are reset before the link is made. Doing it afterwards would wipe the
        // callbacks the link has just installed.
        companion = FakeCompanion();
        cloud = FakeCloud();
        consent(c.granted, c.mirror);
        auto link = make(c.enabled);
        QSignalSpy roomChanged(link.get(), &CompanionLink::viewingRoomChanged);
        link->setViewingRoom(c.viewingRoom);
        // Repeating the same value must not emit again. One signal is expected for an opened room
        // and none for a room that was closed from the start.
        link->setViewingRoom(c.viewingRoom);
        EXPECT_EQ(roomChanged.count(), c.viewingRoom ? 1 : 0);

        link->restart();
        EXPECT_EQ(companion.calls, std::vector<std::string>{c.runs ? "startBrowsing" : "stop"});
        EXPECT_EQ(cloud.starts, c.runs ? 1 : 0);

        // Drops the call made by restart so that only those made by waking are compared.
        companion.calls.clear();
        link->awake();
        EXPECT_EQ(companion.calls,
                  c.wakeRenews ? (std::vector<std::string>{"stop", "startBrowsing"}) : std::vector<std::string>{});
        // The count was not cleared after restart, so it also shows that restarting publishes no
        // presence.
        EXPECT_EQ(cloud.presencePublishes, 1); // the phone hears of the wake either way
    }
}

TEST_F(CompanionLinkTest, TheBroadcastersCallbacksReachTheLinkWhileItLivesAndAreClearedWithIt) {
    prefs.publishChange([](ProPreferences& p) { p.macID = "MAC-1"; });
    auto link = make();
    QSignalSpy acknowledged(link.get(), &CompanionLink::acknowledged);
    QSignalSpy changed(link.get(), &CompanionLink::stateChanged);

    // The hello is built when asked for: the identifier comes from the preferences and the time
    // from the host's wall clock.
    EXPECT_EQ(companion.helloProvider().macID, "MAC-1");
    EXPECT_EQ(companion.helloProvider().sentAtEpoch, 1.8e9);
    companion.onAcknowledged("P7");
    ASSERT_EQ(acknowledged.count(), 1);
    // The argument is stored in the signal spy as a std::string, so it has to be read back as
    // exactly that type.
    EXPECT_EQ(acknowledged.at(0).at(0).value<std::string>(), "P7");
    companion.onChanged();
    EXPECT_EQ(changed.count(), 1);

    link.reset();
    // The companion outlives the link. A callback left behind would run on a destroyed object.
    EXPECT_FALSE(companion.helloProvider);
    EXPECT_FALSE(companion.onPhonePaired);
    EXPECT_FALSE(companion.onAcknowledged);
    EXPECT_FALSE(companion.onChanged);
}

TEST_F(CompanionLinkTest, ThePhoneTestWaitsForAPhoneOnlyWhenNoneIsKnownAndNotBeyondTheLink) {
    struct Case {
        const char* name;
        std::vector<std::string> discovered;
        // Zero means that the answer comes from within phoneTest itself, without the scheduler.
        double answersAfter;
    };
    const std::vector<Case> cases{
        {"a phone known", {"Ada's iPhone"}, 0.0},
        {"none yet", {}, CompanionLink::kPhoneTestWaitSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        companion.discovered = c.discovered;
        testGlows.clear();
        auto link = make();
        std::optional<std::pair<std::string, std::string>> lines;
        // The optional stays empty until the answer arrives, which lets the test tell an immediate
        // answer from a delayed one.
        link->phoneTest([&](std::string wifi, std::string cloudLine) { lines.emplace(wifi, cloudLine); });
        EXPECT_EQ(prefs.value().pairingIntent, PairingIntent::granted); // the test asks for consent first
        // The glow is asked to await discovery in both rows, even when a phone is already known.
        EXPECT_EQ(testGlows, std::vector<bool>{true});
        EXPECT_EQ(lines.has_value(), c.answersAfter == 0.0);
        scheduler.advance(c.answersAfter);
        // Stops here if no answer came, because the next lines read through the optional.
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->first, link->wifiStatus());
        EXPECT_EQ(lines->second, "Cloud sync: not available on Linux.");
    }

    // The link gone before the answer: nobody is called back.
    companion.discovered.clear();
    auto link = make();
    bool answered = false;
    link->phoneTest([&](std::string, std::string) { answered = true; });
    link.reset();
    // Twice the wait, so an answer still scheduled would certainly have come due and set the flag.
    scheduler.advance(CompanionLink::kPhoneTestWaitSeconds * 2);
    EXPECT_FALSE(answered);
}

TEST_F(CompanionLinkTest, ALaterPairingWithdrawsTheNoPhoneNoteAndRefreshesPresenceAtMostEveryFiveMinutes) {
    // Marks an earlier pairing, so the one below is a return and brings no announcement.
    prefs.publishChange([](ProPreferences& p) { p.hasEverPairedPhone = true; });
    auto link = make();
    PairedPhone phone;
    phone.name = "Ada's iPhone";
    link->phonePaired(phone);
    EXPECT_EQ(cloud.presencePublishes, 1);
    // The text must match that of the note exactly, since the host is given nothing else to find
    // it by.
    EXPECT_EQ(withdrawn, std::vector<std::string>{"No iPhone"});
    EXPECT_TRUE(toasts.empty()); // only the first pairing is announced
    // One second short of the interval, so the next pairing must not publish again.
    clock.advance(CompanionLink::kPresenceRefreshSeconds - 1);
    link->phonePaired(phone);
    EXPECT_EQ(cloud.presencePublishes, 1);
    // Now exactly one interval has passed since the first publication, and that is enough. The
    // refused attempt a second earlier did not start the interval anew, or this one would be
    // refused too.
    clock.advance(1);
    link->phonePaired(phone);
    EXPECT_EQ(cloud.presencePublishes, 2);
}

} // namespace
