#include "engine/PointerPathHistory.h"
#include "engine/render/PointerTrail.h"
#include "engine/render/AuraLayout.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace vo;

namespace {

constexpr double frameStep = 1.0 / 120;

// Moves the pointer along x at `speed` points per second for `seconds`, one update per 1/120 s.
void sweep(PointerPathHistory& h, QPointF& p, double speed, double seconds) {
    for (int i = 0; i < int(std::lround(seconds * 120)); ++i) {
        p.rx() += speed * frameStep;
        h.update(p, frameStep);
    }
}

void rest(PointerPathHistory& h, QPointF p, double seconds) {
    for (int i = 0; i < int(std::lround(seconds * 120)); ++i) h.update(p, frameStep);
}

} // namespace

TEST(PointerPathHistory, FreshHistoryIsOneNodeAtRest) {
    const PointerPathHistory h({500, 300});
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.activeNodes().size(), 1u);
    EXPECT_EQ(h.smoothedCursor, QPointF(500, 300));
    EXPECT_FLOAT_EQ(h.restAmount, 1);
    for (const auto& node : h.storage) EXPECT_EQ(node, PointerPathNode({500, 300}, 0, 0));
    EXPECT_FALSE(h.node(1));
    EXPECT_EQ(h.oldestActivePoint(), QPointF(500, 300));

    // Trail relative to the centre (400, 250) of the item's frame.
    const auto trail = pointerTrailBuffer(h, QRectF(0, 0, 800, 500));
    EXPECT_EQ(trail.count, 1);
    EXPECT_FLOAT_EQ(trail.maxAge, 0.44f);
    EXPECT_FLOAT_EQ(trail.restAmount, 1);
    EXPECT_FLOAT_EQ(trail.speedNorm, 0);
    EXPECT_EQ(trail.pointAt(0), (Float4{100, 50, 0, 1}));
    EXPECT_EQ(trail.pointAt(1), (Float4{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(trail.boundsMin[0], 44);
    EXPECT_FLOAT_EQ(trail.boundsMin[1], -6);
    EXPECT_FLOAT_EQ(trail.boundsMax[0], 156);
    EXPECT_FLOAT_EQ(trail.boundsMax[1], 106);

    // A non-finite start point counts as the origin.
    EXPECT_EQ(PointerPathHistory({NAN, 3}).smoothedCursor, QPointF(0, 0));
}

TEST(PointerPathHistory, EmptyHistoryGivesAnEmptyTrail) {
    PointerPathHistory h({500, 300});
    h.count = 0;
    const auto trail = pointerTrailBuffer(h, QRectF(0, 0, 800, 500));
    // Not a one-node trail: that would draw a resting ember at the screen centre.
    EXPECT_EQ(trail, PointerTrailBuffer{});
    EXPECT_EQ(trail.count, 0);
    EXPECT_FLOAT_EQ(trail.maxAge, 0.44f);
    // An update brings the history back to a live tip.
    h.update({510, 300}, frameStep);
    EXPECT_GE(h.count, 1);
}

TEST(PointerPathHistory, TrailClampsCountAgesAndWidths) {
    PointerPathHistory h({0, 0});
    h.count = 30;
    h.storage[1] = PointerPathNode({10, 0}, 0.2, 1);
    h.storage[1].speed = 2; // a value that bypassed the node's own clamp
    h.storage[2].age = 0.5;
    h.storage[3].age = NAN;
    h.storage[4].point = QPointF(INFINITY, 5);
    h.restAmount = 3;
    h.speedNorm = NAN;
    const auto trail = pointerTrailBuffer(h, QRectF(-50, -50, 100, 100));
    EXPECT_EQ(trail.count, 24);
    EXPECT_FLOAT_EQ(trail.restAmount, 1);
    EXPECT_FLOAT_EQ(trail.speedNorm, 0);
    EXPECT_FLOAT_EQ(trail.pointAt(1)[3], 1.3f);
    EXPECT_FLOAT_EQ(trail.pointAt(2)[2], 0.44f);
    EXPECT_FLOAT_EQ(trail.pointAt(3)[2], 0);
    EXPECT_FLOAT_EQ(trail.pointAt(4)[0], 0);
    EXPECT_FLOAT_EQ(trail.pointAt(4)[1], 5);
    EXPECT_FLOAT_EQ(trail.boundsMax[0], 66); // the node at x = 10, plus the margin
}

TEST(PointerPathHistory, NodesAddedPerFrameFollowTheDistanceTravelled) {
    // With a 0.1 s step the smoothing all but reaches the target, so the distance is the pointer's move.
    struct Case {
        double move;
        int added;
    } cases[] = {{26, 2}, {90, 4}, {8, 1}, {24, 1}, {200, 4}, {0.005, 0}};
    for (const auto& c : cases) {
        PointerPathHistory h({100, 100});
        h.update({100 + c.move, 100}, 0.1);
        EXPECT_EQ(h.count, 1 + c.added) << c.move;
        EXPECT_NEAR(h.storage[0].point.x(), 100 + c.move, 0.01) << c.move;
    }
}

TEST(PointerPathHistory, NoNewNodeWithin4PointsOfTheLastRecordedOne) {
    PointerPathHistory h({0, 0});
    h.update({8, 0}, 0.1);
    ASSERT_EQ(h.count, 2);
    ASSERT_EQ(h.storage[1].point, QPointF(0, 0));
    h.update({3, 0}, 0.1); // 3 points from node 1: nothing recorded
    EXPECT_EQ(h.count, 2);
    h.update({30, 0}, 0.1); // far enough again
    EXPECT_GT(h.count, 2);
}

TEST(PointerPathHistory, JumpRestartsThePathDependingOnTheStep) {
    QPointF p(100, 100);
    PointerPathHistory moving(p);
    sweep(moving, p, 600, 0.2);
    ASSERT_GT(moving.count, 2);

    PointerPathHistory fast = moving;
    const QPointF jumped = fast.storage[0].point + QPointF(60, 0);
    fast.update(jumped, frameStep);
    EXPECT_EQ(fast.count, 1);
    EXPECT_EQ(fast.smoothedCursor, jumped);
    EXPECT_EQ(fast.storage[0], PointerPathNode(jumped, 0, 0));
    EXPECT_FLOAT_EQ(fast.restAmount, 1);
    EXPECT_FLOAT_EQ(fast.speedNorm, 0);
    EXPECT_EQ(fast.dampedSpeedPt, 0);

    // The same jump over 0.1 s is under its threshold of 576 points: the path goes on.
    PointerPathHistory slow = moving;
    slow.update(jumped, 0.1);
    EXPECT_GT(slow.count, 1);
    PointerPathHistory far = moving;
    far.update(far.storage[0].point + QPointF(577, 0), 0.1);
    EXPECT_EQ(far.count, 1);
}

TEST(PointerPathHistory, RestingPrunesBackToTheTipAndRaisesRest) {
    QPointF p(0, 0);
    PointerPathHistory h(p);
    sweep(h, p, 800, 0.5);
    EXPECT_GT(h.count, 5);
    EXPECT_LT(h.restAmount, 0.1f);
    EXPECT_GT(h.speedNorm, 0.4f);
    EXPECT_GT(h.dampedSpeedPt, 700);

    rest(h, p, 0.3);
    EXPECT_GT(h.count, 1); // the path is still younger than its lifetime
    rest(h, p, 0.2);
    EXPECT_EQ(h.count, 1); // all aged past 0.44 s
    rest(h, p, 1.0);
    EXPECT_EQ(h.count, 1);
    EXPECT_GT(h.restAmount, 0.95f);
    EXPECT_LT(h.speedNorm, 0.01f);
    EXPECT_NEAR(h.storage[0].point.x(), p.x(), 1e-6);
}

TEST(PointerPathHistory, ZeroStepAndBadInputChangeNothing) {
    QPointF p(0, 0);
    PointerPathHistory h(p);
    sweep(h, p, 500, 0.1);
    const PointerPathHistory before = h;

    h.update({5000, 5000}, 0); // a step of 0 never restarts and moves nothing
    EXPECT_EQ(h.count, before.count);
    EXPECT_EQ(h.speedNorm, before.speedNorm);
    EXPECT_EQ(h.restAmount, before.restAmount);
    EXPECT_EQ(h.dampedSpeedPt, before.dampedSpeedPt);
    for (int i = 0; i < h.count; ++i) EXPECT_EQ(h.storage[size_t(i)].age, before.storage[size_t(i)].age);

    PointerPathHistory g = before;
    g.update({NAN, 1}, frameStep);
    EXPECT_EQ(g, before);
    g.update({1, 1}, NAN); // a non-finite step counts as 0
    EXPECT_EQ(g.count, before.count);
    EXPECT_EQ(g.restAmount, before.restAmount);
    g.reset({INFINITY, 0});
    EXPECT_EQ(g.count, before.count);
}

TEST(PointerPathHistory, NodeSanitises) {
    EXPECT_EQ(PointerPathNode({NAN, 4}, -1, 3), PointerPathNode({0, 0}, 0, 1));
    EXPECT_EQ(PointerPathNode({1, 2}, INFINITY, NAN), PointerPathNode({1, 2}, 0, 0));
    EXPECT_EQ(PointerPathNode({1, 2}, 0.3, -0.5f).speed, 0.0f);
}

TEST(PointerKinematics, TrailLagsAndIsHeldWithin110Points) {
    PointerKinematics k({0, 0});
    EXPECT_EQ(k.velocityDir, QPointF(1, 0));
    EXPECT_FALSE(k.hasMoved);
    k.update({1000, 0}, 0.01);
    EXPECT_EQ(k.livePoint, QPointF(1000, 0));
    EXPECT_NEAR(k.trailPoint.x(), 890, 1e-9); // pulled to exactly 110 points behind
    EXPECT_TRUE(k.hasMoved);
    EXPECT_FLOAT_EQ(k.turnWhip, 0); // the first move sets no whip
}

TEST(PointerKinematics, TurningWhipsAndRestingDecays) {
    PointerKinematics k({0, 0});
    k.update({10, 0}, frameStep);
    k.update({10, 10}, frameStep); // a left turn (counter-clockwise)
    EXPECT_GT(k.turnWhip, 0);
    EXPECT_GT(k.headingAngle, 0);
    const float whip = k.turnWhip;
    // A move shorter than 0.25 points only decays the whip and moves the live point.
    const double heading = k.headingAngle;
    k.update({10.1, 10}, frameStep);
    EXPECT_LT(k.turnWhip, whip);
    EXPECT_EQ(k.livePoint, QPointF(10.1, 10));
    EXPECT_EQ(k.headingAngle, heading);
    EXPECT_EQ(k.lastMoveDir, QPointF(0, 1));

    PointerKinematics right({0, 0});
    right.update({10, 0}, frameStep);
    right.update({10, -10}, frameStep);
    EXPECT_LT(right.turnWhip, 0);
}

TEST(PointerKinematics, ResetAndBadInput) {
    PointerKinematics k({5, 5});
    k.update({20, 5}, frameStep);
    k.update({20, 20}, frameStep);
    const PointerKinematics before = k;
    k.update({NAN, 0}, frameStep);
    EXPECT_EQ(k, before);
    k.reset({100, 100});
    EXPECT_EQ(k.livePoint, QPointF(100, 100));
    EXPECT_EQ(k.trailPoint, QPointF(100, 100));
    EXPECT_FLOAT_EQ(k.turnWhip, 0);
    EXPECT_FALSE(k.hasMoved);
    EXPECT_EQ(k.lastMoveDir, before.velocityDir);
    EXPECT_EQ(PointerKinematics({INFINITY, 1}).livePoint, QPointF(0, 0));
}
