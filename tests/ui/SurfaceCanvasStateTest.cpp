// The canvas's hover and shimmer rules over a fake clock.
#include "app/ui/kit/SurfaceCanvasState.h"
#include "platform/fakes/FakeTaskScheduler.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vo {
namespace {

class CanvasState : public ::testing::Test {
protected:
    FakeClock clock{100.0};
    FakeTaskScheduler scheduler{clock};
    bool engineReduces = false;
    std::unique_ptr<SurfaceCanvasState> state = make(false);

    std::unique_ptr<SurfaceCanvasState> make(bool systemReduces) {
        return std::make_unique<SurfaceCanvasState>(
            scheduler, [this] { return engineReduces; }, systemReduces);
    }
};

TEST_F(CanvasState, ZonesSetAndAlwaysClearTheHoveredSurface) {
    state->zoneEntered(Surface::Window);
    EXPECT_TRUE(state->hasHovered());
    EXPECT_EQ(state->hovered(), Surface::Window);
    state->zoneEntered(Surface::Bezel);
    state->zoneExited(); // leaving the window zone late still clears
    EXPECT_FALSE(state->hasHovered());
    state->zoneEntered(Surface::Kind(9)); // names no surface
    EXPECT_FALSE(state->hasHovered());
}

TEST_F(CanvasState, ChipLeaveClearsOnlyItsOwnSurface) {
    state->chipHoverChanged(true, Surface::Notch);
    state->chipHoverChanged(true, Surface::Bezel); // onto the next chip before the first one's leave arrives
    state->chipHoverChanged(false, Surface::Notch);
    EXPECT_TRUE(state->hasHovered());
    EXPECT_EQ(state->hovered(), Surface::Bezel);
    state->chipHoverChanged(false, Surface::Bezel);
    EXPECT_FALSE(state->hasHovered());
}

TEST_F(CanvasState, ShimmerLastsUntilNineTenthsOfASecondAfterTheLatestStart) {
    QSignalSpy changes(state.get(), &SurfaceCanvasState::shimmerChanged);
    state->zoneEntered(Surface::Pointer);
    EXPECT_TRUE(state->shimmer());
    scheduler.advance(0.5);
    state->chipHoverChanged(true, Surface::Pointer); // a second start within 0.9 s
    scheduler.advance(0.5);                          // the first task finds a newer start and does nothing
    EXPECT_TRUE(state->shimmer());
    scheduler.advance(0.39);
    EXPECT_TRUE(state->shimmer());
    scheduler.advance(0.02);
    EXPECT_FALSE(state->shimmer());
    EXPECT_EQ(changes.count(), 2); // on once, off once
}

TEST_F(CanvasState, OnlySwitchingThePointerOnShimmers) {
    state->pointerSurfaceChanged(false);
    EXPECT_FALSE(state->shimmer());
    state->pointerSurfaceChanged(true);
    EXPECT_TRUE(state->shimmer());
    state->zoneEntered(Surface::Window); // other zones and chips do not
    state->chipHoverChanged(true, Surface::Bezel);
    scheduler.advance(1.0);
    EXPECT_FALSE(state->shimmer());
}

TEST_F(CanvasState, ReducedMotionRefusesTheShimmer) {
    engineReduces = true; // the environment switch or the desktop, as the engine answers
    state->zoneEntered(Surface::Pointer);
    EXPECT_FALSE(state->shimmer());
    EXPECT_TRUE(state->prefersReducedMotionNow());

    engineReduces = false;
    auto systemReduces = make(true); // the view's own setting alone also refuses
    systemReduces->pointerSurfaceChanged(true);
    EXPECT_FALSE(systemReduces->shimmer());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(CanvasState, LeavingTheScreenEndsAShimmerAtOnce) {
    state->startPointerShimmer();
    state->disappeared();
    EXPECT_FALSE(state->shimmer());
    state->zoneEntered(Surface::Window);
    scheduler.advance(1.0); // the pending end finds a newer token
    EXPECT_FALSE(state->shimmer());
    EXPECT_TRUE(state->hasHovered());
    EXPECT_EQ(state->hovered(), Surface::Window);
}

TEST_F(CanvasState, GoingAwayCancelsItsPendingEnds) {
    state->startPointerShimmer();
    state->startPointerShimmer();
    state.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(1.0);
}

} // namespace
} // namespace vo
