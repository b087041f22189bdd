// The notice on screen on its own: one at a time, each with its full time, withdrawn only by what it says.
#include "app/core/ToastNotice.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeTaskScheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vo;

namespace {

class ToastNoticeTest : public ::testing::Test {
public:
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    ToastNotice toast{scheduler};
    QSignalSpy changed{&toast, &ToastNotice::changed};
};

TEST_F(ToastNoticeTest, ANewNoticeReplacesTheOldOneAndGetsItsFullTime) {
    toast.show("first");
    scheduler.advance(ToastNotice::kSeconds - 1);
    toast.show("second");
    scheduler.advance(1.5); // the first one's time is up: the second stays
    EXPECT_EQ(toast.text(), "second");
    scheduler.advance(ToastNotice::kSeconds - 1.5);
    EXPECT_FALSE(toast.text());
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ToastNoticeTest, ANoticeIsWithdrawnOnlyByWhatItSays) {
    struct Case {
        const char* name;
        const char* part;
        bool withdrawn;
    };
    const std::vector<Case> cases{
        {"a part of it", "No iPhone", true},
        {"something else", "Paired", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toast.show("No iPhone found on Wi-Fi");
        changed.clear();
        toast.withdrawContaining(c.part);
        EXPECT_EQ(toast.text().has_value(), !c.withdrawn);
        EXPECT_EQ(changed.count(), c.withdrawn ? 1 : 0);
        EXPECT_EQ(scheduler.pendingCount(), c.withdrawn ? 0u : 1u); // a withdrawn notice leaves no timer behind
        scheduler.advance(ToastNotice::kSeconds);
    }
    changed.clear();
    toast.withdrawContaining("anything"); // nothing showing: nothing announced
    EXPECT_EQ(changed.count(), 0);
}

} // namespace

namespace {

// A problem that comes while the studio is closed waits for it, and shows in full once it opens; the latest waits.
TEST_F(ToastNoticeTest, AProblemWhileTheStudioIsClosedShowsWhenItOpens) {
    toast.showWhereSeen("while open"); // on screen from the start: shown at once
    EXPECT_EQ(toast.text(), "while open");
    scheduler.advance(ToastNotice::kSeconds);
    EXPECT_FALSE(toast.text());

    toast.setOnScreen(false);
    toast.showWhereSeen("first problem");
    toast.showWhereSeen("Could not save settings. The folder /h cannot be written.");
    EXPECT_FALSE(toast.text());
    scheduler.advance(60);
    toast.setOnScreen(true);
    EXPECT_EQ(toast.text(), "Could not save settings. The folder /h cannot be written.");
    scheduler.advance(ToastNotice::kSeconds - 0.1);
    EXPECT_TRUE(toast.text());
    // Shown once: opening again brings nothing back.
    scheduler.advance(1);
    toast.setOnScreen(false);
    toast.setOnScreen(true);
    EXPECT_FALSE(toast.text());
}

} // namespace
