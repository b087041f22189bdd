/*
 * Finds the window that hosts this process and answers questions about windows by number, by
 * process and by screen point. The rules for sizes, environment text and ancestor chains are
 * tested as plain functions, then locate is run over fake windows and processes. It tries the
 * process named in the environment, then the ancestors from the nearest outwards, then a preferred
 * window and the optional fallback. Window bounds count from the top of the screen, while answered
 * frames and queried points count from the bottom, so a usable screen height is needed.
 */
#include "engine/window/WindowLocator.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeWindowServer.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using namespace WindowLocator;

struct LocatorFixture : ::testing::Test {
    FakeWindowServer server;
    FakeProcessTable processes;
    WindowSystem sys{server, processes};

    // The defaults describe an opaque window on layer 0 and on screen, so a test names just the
    // property that should disqualify it.
    static WindowCandidate win(uint32_t id, int32_t pid, QRectF b, double alpha = 1.0, int64_t layer = 0,
                               bool onScreen = true) {
        auto w = FakeWindowServer::normal(id, pid, b);
        w.alpha = alpha;
        w.layer = layer;
        w.isOnScreen = onScreen;
        return w;
    }
};

TEST(WindowLocatorRules, NormalWindowThresholds) {
    // The smallest size, 120 x 80, is included, the alpha must be above 0.05, and the layer must
    // be exactly 0: both 3 and -1 fail.
    struct Case {
        double w, h, alpha;
        int64_t layer;
        bool normal;
    } cases[] = {
        {120, 80, 0.06, 0, true}, {119.5, 80, 1, 0, false}, {120, 79.9, 1, 0, false},   {120, 80, 0.05, 0, false},
        {800, 600, 1, 3, false},  {800, 600, 1, -1, false}, {800, 600, 0.051, 0, true},
    };
    for (const auto& c : cases) {
        WindowCandidate w;
        w.pid = 5;
        w.rootBounds = QRectF(0, 0, c.w, c.h);
        w.alpha = c.alpha;
        w.layer = c.layer;
        EXPECT_EQ(isNormalWindow(w), c.normal) << c.w << "x" << c.h << " a=" << c.alpha << " l=" << c.layer;
        w.isOnScreen = false;
        EXPECT_EQ(isNormalWindow(w), c.normal) << "the on-screen flag is not part of the test";
        EXPECT_FALSE(isVisibleNormalWindow(w));
    }
}

TEST(WindowLocatorRules, FlipsWithTheScreenHeight) {
    // The new y is the height minus the top and the window's own height: 800 - 20 - 200 = 580. The
    // x and the size stay as they are.
    EXPECT_EQ(appKitFrame(QRectF(10, 20, 300, 200), 800), QRectF(10, 580, 300, 200));
}

TEST(WindowLocatorRules, EnvironmentWindowPid) {
    // Spaces and tabs around the number and a leading plus are accepted, but a newline is not. The
    // value must be positive and fit 32 signed bits, so 2147483647 passes and 99999999999 gives
    // nothing instead of wrapping round.
    struct Case {
        const char* text;
        std::optional<int32_t> pid;
    } cases[] = {
        {" 812\t", 812},
        {"+812", 812},
        {"812\n", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"81x", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"2147483647", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowPIDFromEnvironment({{"VIVAD_OZUV_WINDOW_PID", c.text}}), c.pid) << '"' << c.text << '"';
    EXPECT_EQ(windowPIDFromEnvironment({}), std::nullopt);
}

TEST(WindowLocatorRules, AncestorChainStopsAtRepeatsDepthAndInit) {
    // 100 → 99 → ... a chain of 20 processes above the start.
    auto longChain = [](int32_t p) -> std::optional<int32_t> {
        return p > 80 ? std::optional<int32_t>(p - 1) : std::nullopt;
    };
    // The limit counts the starting process as well, so 16 yields 100 down to 85. A negative limit
    // yields an empty chain.
    EXPECT_EQ(ancestorPIDs(100, 16, longChain).size(), 16u);
    EXPECT_EQ(ancestorPIDs(100, -3, longChain).size(), 0u);

    // 12 leads back to 10, which is already in the chain, so the walk ends there instead of
    // running to the limit.
    auto cycle = [](int32_t p) -> std::optional<int32_t> { return p == 10 ? 11 : p == 11 ? 12 : 10; };
    EXPECT_EQ(ancestorPIDs(10, 16, cycle), (std::vector<int32_t>{10, 11, 12}));

    // Process 1 is left out of the chain, both as a parent and as the starting point.
    auto toInit = [](int32_t p) -> std::optional<int32_t> {
        return p == 50 ? std::optional<int32_t>(1) : std::nullopt;
    };
    EXPECT_EQ(ancestorPIDs(50, 16, toInit), (std::vector<int32_t>{50}));
    EXPECT_TRUE(ancestorPIDs(1, 16, toInit).empty());
}

TEST_F(LocatorFixture, AncestorBranchPicksLargestWindowOfTheNearestProcess) {
    processes.self = 300;
    // The chain is 300, 200, 100. Process 300 has no window, so 200 is the nearest that has one,
    // and the larger window of 100 is not considered.
    processes.parents = {{300, 200}, {200, 100}};
    server.windows = {
        win(1, 999, QRectF(0, 0, 1000, 700)), // another application, frontmost
        win(2, 200, QRectF(0, 0, 800, 600)),  // the parent: equal areas, the earlier one wins
        win(3, 200, QRectF(0, 0, 1200, 400)),
        win(4, 100, QRectF(0, 0, 1200, 700)), // a grandparent with a bigger window
    };
    auto found = locate(sys, {});
    ASSERT_TRUE(found);
    // 800 x 600 and 1200 x 400 are both 480000, and on equal areas the window further in front is
    // kept. Window 5, added below with 540000, beats both.
    EXPECT_EQ(found->windowID, 2u);
    EXPECT_EQ(found->pid, 200);
    EXPECT_EQ(found->frameAppKit, QRectF(0, 200, 800, 600));

    server.windows.push_back(win(5, 200, QRectF(0, 0, 900, 600))); // behind both, but bigger
    EXPECT_EQ(locate(sys, {})->windowID, 5u);
}

TEST_F(LocatorFixture, EnvironmentPidComesFirstThenTheAncestors) {
    processes.self = 300;
    processes.parents = {{300, 200}};
    // Window 1 is in front and larger, yet the process from the environment is asked before the
    // ancestors, so window 2 is found.
    server.windows = {win(1, 200, QRectF(0, 0, 500, 500)), win(2, 812, QRectF(0, 0, 300, 300))};
    EXPECT_EQ(locate(sys, {{"VIVAD_OZUV_WINDOW_PID", "812"}})->windowID, 2u);
    // The environment's process has no visible normal window: its ancestor's is used.
    server.find(2)->isOnScreen = false;
    EXPECT_EQ(locate(sys, {{"VIVAD_OZUV_WINDOW_PID", "812"}})->windowID, 1u);
    // A window without a number can come from the ancestor branch.
    server.windows = {win(0, 200, QRectF(0, 0, 500, 500))};
    EXPECT_EQ(locate(sys, {})->windowID, 0u);
}

TEST_F(LocatorFixture, PreferredWindowAndFallback) {
    processes.self = 300;
    server.windows = {
        win(1, 300, QRectF(0, 0, 500, 500)), // our own window is never the fallback
        win(0, 400, QRectF(0, 0, 500, 500)), // no number: never the fallback
        win(7, 400, QRectF(0, 0, 500, 500)), win(8, 500, QRectF(0, 0, 500, 500)),
        win(9, 600, QRectF(0, 0, 100, 100)), // too small to be preferred
    };
    // A preferred window that exists and is normal wins with or without the fallback. Otherwise
    // the flag decides: window 7 is the frontmost one with a number and a foreign owner. Every
    // case sets a preferred number, which the failure message relies on when it dereferences it.
    struct Case {
        std::optional<uint32_t> preferred;
        bool fallback;
        std::optional<uint32_t> expected;
    } cases[] = {
        {8, false, 8},
        {8, true, 8},
        {9, false, std::nullopt},
        {9, true, 7},
        {0, true, 7},
        {0, false, std::nullopt},
        {42, false, std::nullopt},
    };
    for (const auto& c : cases) {
        LocateInputs in;
        in.preferredWindowID = c.preferred;
        in.fallbackToFrontmost = c.fallback;
        // An explicit empty list replaces the walk through the parents, so our own window 1 cannot
        // be found by the ancestor branch and the preferred window is reached.
        in.ancestors = std::vector<int32_t>{};
        auto found = locate(sys, {}, in);
        EXPECT_EQ(found ? std::optional<uint32_t>(found->windowID) : std::nullopt, c.expected)
            << "preferred " << *c.preferred << " fallback " << c.fallback;
    }
}

TEST_F(LocatorFixture, NoUsableScreenHeightAnswersNothing) {
    server.windows = {win(1, 4242, QRectF(0, 0, 500, 500))};
    // A missing height and heights of 1 or less are refused alike, by the lookups as well as the
    // hit test, although the window itself would qualify.
    for (std::optional<double> h : {std::optional<double>(), std::optional<double>(1.0), std::optional<double>(0.5)}) {
        server.screenHeight = h;
        EXPECT_FALSE(locate(sys, {}));
        EXPECT_FALSE(trackedWindow(sys, 1));
        EXPECT_FALSE(currentFrame(sys, 1));
        EXPECT_FALSE(frontmostWindow(sys, std::nullopt));
        EXPECT_FALSE(isPointOverTarget(sys, 4242, 0, QPointF(10, 790)));
    }
}

TEST_F(LocatorFixture, LookupsByNumber) {
    // The lookups differ in strictness. currentFrame wants a window that is on screen, large
    // enough and not nearly transparent; trackedWindow accepts minimised and faint windows but
    // still checks the size; windowExists also finds the minimised one.
    server.windows = {
        win(1, 50, QRectF(10, 20, 400, 300)),
        win(2, 50, QRectF(10, 20, 400, 300), 1.0, 0, /*onScreen*/ false), // minimised
        win(3, 50, QRectF(10, 20, 100, 60)),                              // too small
        win(4, 50, QRectF(10, 20, 400, 300), 0.05),                       // nearly transparent
        win(5, 50, QRectF(10, 20, 400, 300), 1.0, 20),                    // a dock: layer not tested
    };
    // 800 - 20 - 300 = 480.
    EXPECT_EQ(currentFrame(sys, 1), QRectF(10, 480, 400, 300));
    EXPECT_EQ(trackedWindow(sys, 1), (TrackedWindow{1, 50, QRectF(10, 480, 400, 300)}));

    EXPECT_FALSE(currentFrame(sys, 2));
    EXPECT_TRUE(trackedWindow(sys, 2));
    EXPECT_TRUE(windowExists(sys, 2));

    EXPECT_FALSE(currentFrame(sys, 3));
    EXPECT_FALSE(trackedWindow(sys, 3));
    EXPECT_FALSE(currentFrame(sys, 4));
    EXPECT_TRUE(trackedWindow(sys, 4));
    EXPECT_TRUE(currentFrame(sys, 5));

    // 0 is not a valid number to look up, and 77 is simply not in the list; both are answered as
    // gone.
    for (uint32_t gone : {0u, 77u}) {
        EXPECT_FALSE(currentFrame(sys, gone));
        EXPECT_FALSE(trackedWindow(sys, gone));
        EXPECT_FALSE(windowExists(sys, gone));
    }
}

TEST_F(LocatorFixture, FrontWindowRules) {
    server.windows = {
        win(1, 10, QRectF(0, 0, 50, 50)), // small: not normal
        win(2, 10, QRectF(0, 0, 600, 400)),
        win(3, 10, QRectF(0, 0, 600, 400)),
        win(4, 20, QRectF(0, 0, 600, 400)),
    };
    // Window 1 is in front but too small, so it is passed over. Excluding process 10 below also
    // skips 2 and 3, which leaves 4.
    EXPECT_EQ(frontmostWindow(sys, std::nullopt)->windowID, 2u);
    EXPECT_EQ(frontmostWindow(sys, 10)->windowID, 4u);

    // The last argument is the application in front. It must equal the target's process, and the
    // target must be that process's first normal window; an unknown front application counts as
    // no.
    EXPECT_TRUE(isTargetFrontWindow(sys, 2, 10, 10));
    EXPECT_FALSE(isTargetFrontWindow(sys, 3, 10, 10)); // another window of the same application is in front
    EXPECT_FALSE(isTargetFrontWindow(sys, 2, 10, 20));
    EXPECT_FALSE(isTargetFrontWindow(sys, 2, 10, std::nullopt));
    // With number 0 no particular window is compared, so the process being in front with a normal
    // window is enough.
    EXPECT_TRUE(isTargetFrontWindow(sys, 0, 10, 10));
    EXPECT_FALSE(isTargetFrontWindow(sys, 5, 30, 30)); // the process has no window
}

TEST_F(LocatorFixture, PointOverTarget) {
    // The points are turned over with this height: y = 500 from the bottom is 300 from the top,
    // inside window 3, and y = 790 is 10 from the top, inside the panel.
    server.screenHeight = 800;
    server.windows = {
        win(1, 99, QRectF(0, 0, 30, 30), 1.0, 25), // a small panel above everything
        win(2, 4242, QRectF(0, 0, 1280, 800)),     // our own overlay: skipped
        win(3, 10, QRectF(100, 100, 400, 300)),    win(4, 20, QRectF(0, 0, 1280, 800)),
        win(5, 30, QRectF(600, 100, 15, 300)), // too narrow for the hit test
    };
    // The first window under the point decides, and the target must own it. This test is looser
    // than the normal window rule, since a 30 x 30 panel on layer 25 takes part, but a window 15
    // wide does not. Without skipping our overlay, window 2 would cover every point outside the
    // panel.
    struct Case {
        QPointF point; // bottom-left coordinates
        int32_t target;
        bool over;
    } cases[] = {
        {{200, 500}, 10, true},                          // inside window 3 (y 100...400 from the top)
        {{200, 500}, 20, false},                         // window 3 is in front of 4
        {{700, 500}, 20, true},  {{10, 790}, 99, true},  // the panel at the top left, layer above 0
        {{10, 790}, 20, false},  {{605, 500}, 20, true}, // the narrow window does not take part
        {{100, 400}, 10, true},                          // lower-left edge belongs to the window
        {{500, 500}, 10, false},                         // right edge does not
        {{200, 500}, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPointOverTarget(sys, c.target, 4242, c.point), c.over)
            << c.point.x() << "," << c.point.y() << " target " << c.target;
}

TEST_F(LocatorFixture, UnavailableWindowServerFindsNothing) {
    server.windows = {win(1, 10, QRectF(0, 0, 500, 500))};
    // Makes window 1 belong to this process, so locate would find it through the chain if the
    // server answered. The failure then comes from the server alone, and the list is empty rather
    // than an error.
    processes.self = 10;
    server.available = false;
    EXPECT_FALSE(locate(sys, {}));
    EXPECT_FALSE(windowExists(sys, 1));
    EXPECT_TRUE(windowCandidates(sys, true).empty());
}

} // namespace
} // namespace vo
