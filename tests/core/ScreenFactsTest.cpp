// The studio's picture of the machine's screens, on its own: read at the start, followed on every screen change,
// announced only when a fact changed, and no longer followed once gone.
#include "app/core/ScreenFacts.h"
#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace vo;

namespace {

class ScreenFactsTest : public ::testing::Test {
public:
    test::FakeDesktop desktop;
    ScreenEventsBase events;
};

TEST_F(ScreenFactsTest, FollowsEveryScreenChangeAndAnnouncesOnlyWhatChanged) {
    desktop.screens = 2;
    desktop.notch = true;
    ScreenFacts facts(desktop, events);
    EXPECT_EQ(facts.count(), 2);
    EXPECT_TRUE(facts.hasNotch());
    QSignalSpy counts(&facts, &ScreenFacts::countChanged);
    QSignalSpy notches(&facts, &ScreenFacts::hasNotchChanged);

    struct Case {
        const char* name;
        int screens;
        bool notch;
        int counts, notches; // announcements so far
    };
    const std::vector<Case> cases{
        {"a rearrangement that changes neither", 2, true, 0, 0},
        {"the notched screen unplugged", 1, false, 1, 1},
        {"a second screen without a notch", 2, false, 2, 1},
        // A resolution or scale change can make a notched screen the one that counts without any screen added.
        {"a rescale that brings the notch back", 2, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.screens = c.screens;
        desktop.notch = c.notch;
        events.notify();
        EXPECT_EQ(facts.count(), c.screens);
        EXPECT_EQ(facts.hasNotch(), c.notch);
        EXPECT_EQ(counts.count(), c.counts);
        EXPECT_EQ(notches.count(), c.notches);
    }
}

TEST_F(ScreenFactsTest, StopsListeningWhenItGoes) {
    auto facts = std::make_unique<ScreenFacts>(desktop, events);
    EXPECT_EQ(events.observerCount(), 1u);
    facts.reset();
    EXPECT_EQ(events.observerCount(), 0u);
    events.notify(); // nothing left to call
}

} // namespace
