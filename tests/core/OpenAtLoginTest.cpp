// Open at Login on its own: the published state against the login item, and the one-time offer to turn it on.
#include "app/core/OpenAtLogin.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeLoginItem.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;

namespace {

// Member order matters: the scheduler is built on the clock, and the keeper on the folder and the
// scheduler, so each must be declared after what it uses. GoogleTest builds a new fixture per
// test, but the tables below loop inside one test and must reset the shared fakes by hand.
class OpenAtLoginTest : public ::testing::Test {
public: // the tables of cases reach in
    TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    FakeLoginItem item;
    PreferencesKeeper prefs{ProPreferences::initialValue(), dir / "preferences.json", scheduler};
    std::vector<std::string> toasts;

    // Returned by pointer so that a test can destroy the object while the fakes live on. The toast
    // callback holds the fixture's address, so the object must not outlive the fixture.
    std::unique_ptr<OpenAtLogin> make() {
        return std::make_unique<OpenAtLogin>(item, prefs, scheduler,
                                             [this](const std::string& text) { toasts.push_back(text); });
    }
    void onboarded(bool shownBefore = false) {
        prefs.publishChange([&](ProPreferences& p) {
            p.hasCompletedOnboarding = true;
            p.hasShownLoginNudge = shownBefore;
        });
    }
};

TEST_F(OpenAtLoginTest, StartsFromTheLoginItemAndPublishesOnlyChanges) {
    item.current = LoginItemStatus::enabled;
    auto login = make();
    EXPECT_TRUE(login->isEnabled());
    // The spy is attached after construction, so the initial reading of the login item is not
    // counted.
    QSignalSpy changed(login.get(), &OpenAtLogin::enabledChanged);
    login->refresh();
    EXPECT_EQ(changed.count(), 0);
    item.current = LoginItemStatus::notRegistered; // removed in the desktop's settings
    login->refresh();
    // The second refresh finds the same state again, so the count below stays at 1.
    login->refresh();
    EXPECT_FALSE(login->isEnabled());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(OpenAtLoginTest, TheOfferComesOnceAfterItsDelayAndOnlyWhenItStillFits) {
    struct Case {
        const char* name;
        bool onboarded, shownBefore;
        std::function<void(OpenAtLoginTest&)> meanwhile;
        bool offered;
    };
    const std::vector<Case> cases{
        {"after onboarding", true, false, nullptr, true},
        {"before onboarding", false, false, nullptr, false},
        {"made before", true, true, nullptr, false},
        {"turned on meanwhile in the desktop's settings", true, false,
         [](OpenAtLoginTest& t) { t.item.current = LoginItemStatus::enabled; }, false},
        {"onboarding restarted meanwhile", true, false,
         [](OpenAtLoginTest& t) { t.prefs.publishChange([](ProPreferences& p) { p.hasCompletedOnboarding = false; }); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning over the fake keeps the object and its address while clearing its state. The
        // clock is not reset; delays count from each round's own considerNudge().
        item = FakeLoginItem();
        prefs.publish(ProPreferences::initialValue());
        if (c.onboarded) onboarded(c.shownBefore);
        auto login = make();
        QSignalSpy nudge(login.get(), &OpenAtLogin::nudgeChanged);
        login->considerNudge();
        login->considerNudge(); // two moments that earn it: still one offer
        // Half the delay must show nothing. The full delay after it brings the total to one and a
        // half, well past the due moment, and leaves a gap in between for the meanwhile step.
        scheduler.advance(OpenAtLogin::kNudgeDelaySeconds / 2);
        EXPECT_FALSE(login->showsNudge());
        if (c.meanwhile) c.meanwhile(*this);
        scheduler.advance(OpenAtLogin::kNudgeDelaySeconds);
        EXPECT_EQ(login->showsNudge(), c.offered);
        EXPECT_EQ(nudge.count(), c.offered ? 1 : 0);
        // In the case turned on meanwhile the test never calls refresh(), so the object has to
        // notice the new state itself when the offer falls due.
        EXPECT_EQ(login->isEnabled(), item.current == LoginItemStatus::enabled);
    }
}

TEST_F(OpenAtLoginTest, AnsweringTheOfferSettlesItUnlessTurningItOnFailed) {
    struct Case {
        const char* name;
        bool enable;
        std::optional<std::string> failWith;
        bool settled, enabled;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases{
        {"yes", true, std::nullopt, true, true, {}},
        {"yes, but registering fails", true, "no permission", false, false, {"Open at Login: no permission"}},
        {"no", false, std::nullopt, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item = FakeLoginItem();
        // Set after the reset above, which would otherwise wipe the failure.
        item.failWith = c.failWith;
        toasts.clear();
        prefs.publish(ProPreferences::initialValue());
        onboarded();
        auto login = make();
        login->considerNudge();
        scheduler.advance(OpenAtLogin::kNudgeDelaySeconds);
        ASSERT_TRUE(login->showsNudge());
        login->choose(c.enable);
        EXPECT_FALSE(login->showsNudge());
        // A failed registration leaves the flag false, so the offer does not count as made, though
        // it is hidden either way.
        EXPECT_EQ(prefs.value().hasShownLoginNudge, c.settled);
        EXPECT_EQ(login->isEnabled(), c.enabled);
        // Attempts are counted, not successes: the failing case expects 1 as well.
        EXPECT_EQ(item.registers, c.enable ? 1 : 0);
        EXPECT_EQ(item.unregisters, 0); // declining leaves the login item alone
        EXPECT_EQ(toasts, c.toasts);
    }
}

TEST_F(OpenAtLoginTest, AnOfferPendingWhenTheObjectGoesNeverShows) {
    onboarded();
    auto login = make();
    login->considerNudge();
    login.reset();
    // The count covers the whole scheduler, which the keeper shares, so onboarded() must leave
    // nothing waiting either.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

} // namespace

namespace {

// At launch the login item is brought up to date; a rewrite that failed says so.
TEST_F(OpenAtLoginTest, BringingTheEntryUpToDateReportsAFailure) {
    auto login = make();
    EXPECT_EQ(login->bringUpToDate(), std::nullopt);
    EXPECT_EQ(item.refreshes, 1);
    item.failWith = "Could not write /h/.config/autostart/vivad-ozuv.desktop: Permission denied";
    // The failure comes back as the return value, with the same prefix as the toast in the table
    // above, and the caller decides how to show it. No toast is raised here.
    EXPECT_EQ(login->bringUpToDate(),
              "Open at Login: Could not write /h/.config/autostart/vivad-ozuv.desktop: Permission denied");
    EXPECT_TRUE(toasts.empty());
}

} // namespace
