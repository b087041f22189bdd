// The store playing through the engine's real playback controller (over the engine's fakes): holds end by focus
// and by dismissal, sleep pauses a held glow, a refused or unseen glow is recorded as unavailable.
#include "app/core/VeskPlaybackPort.h"
#include "tests/core/StoreTestSupport.h"
#include "tests/engine/FakePlaybackPlatform.h"

using namespace vo;
using namespace vo::test;

namespace {

class StorePlayback : public StoreFixture {
public:
    FakePlaybackPlatform fakes{clock};
    FakeWindowServer& windows = fakes.windows;
    FakeProcessTable& processes = fakes.processes;
    FakeTimerFactory& timers = fakes.timers;
    FakeGlowRenderer& renderer = fakes.renderer;
    PlaybackPlatform& platform = fakes.platform;
    std::unique_ptr<VeskPlaybackController> controller;
    std::unique_ptr<VeskPlaybackPort> port;

    static constexpr std::int32_t kAgentPid = 50;
    static constexpr std::uint32_t kAgentWindow = 10;

    void SetUp() override {
        processes.self = 4242;
        windows.windows = {FakeWindowServer::normal(20, 60, QRectF(0, 0, 900, 700)),
                           FakeWindowServer::normal(kAgentWindow, kAgentPid, QRectF(100, 100, 600, 400))};
        windows.frontmost = 60;
        controller = std::make_unique<VeskPlaybackController>(platform);
        port = std::make_unique<VeskPlaybackPort>(*controller);
        initialPrefs = setUpPrefs();
        initialPrefs->activeSurfaces = {AuraSurface::bezel, AuraSurface::pointer, AuraSurface::window};
        desktop.window = kAgentWindow;
    }
    void makeStoreOverEngine() { makeStore(port.get()); }
    // Both fake time sources share the clock: move them forward in small alternating steps.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.01) {
            timers.advance(0.005);
            scheduler.advance(0.005);
        }
    }
};

TEST_F(StorePlayback, FocusHoldEndsWhenTheAgentWindowIsFocused) {
    makeStoreOverEngine();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval&surfaces=window"));
    ASSERT_TRUE(store->isHoldingSignal());
    EXPECT_TRUE(controller->isActive());
    run(3);
    EXPECT_TRUE(store->isHoldingSignal());
    windows.activate(kAgentPid);
    run(1);
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_FALSE(store->activeHoldSignature());
    EXPECT_FALSE(controller->isActive());
}

TEST_F(StorePlayback, DismissURLFadesTheHoldOut) {
    makeStoreOverEngine();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval&surfaces=pointer"));
    ASSERT_TRUE(store->isHoldingSignal());
    store->handleSignalURL(std::string("vivadozuv://dismiss?src=hook&agent=codex"));
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_FALSE(controller->isActive());
    EXPECT_EQ(controller->dissolving().size(), 1u);
    run(0.3);
    EXPECT_TRUE(controller->dissolving().empty());
}

TEST_F(StorePlayback, SleepPausesTheHoldAndWakeResumesIt) {
    makeStoreOverEngine();
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=approval&surfaces=window"));
    ASSERT_TRUE(store->isHoldingSignal());
    store->systemWillSleep();
    run(200); // longer than the hold limit: paused time does not count
    EXPECT_TRUE(controller->isActive());
    EXPECT_TRUE(store->isHoldingSignal());
    store->systemDidWake();
    run(1);
    EXPECT_TRUE(store->isHoldingSignal());
    run(125); // the 120 s limit, counted without the pause
    EXPECT_FALSE(store->isHoldingSignal());
}

TEST_F(StorePlayback, RefusedAndUnseenGlowsAreUnavailable) {
    makeStoreOverEngine();
    renderer.environmentFails = true;
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=error"));
    EXPECT_EQ(last().outcome, DeliveryOutcome::unavailable);
    EXPECT_EQ(store->toast(),
              "Glow preview unavailable on this display: the glow needs a compositing manager and OpenGL.");

    renderer.environmentFails = false;
    renderer.presents = false;
    run(4);
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=error"));
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    run(1);
    EXPECT_EQ(last().outcome, DeliveryOutcome::unavailable);
    EXPECT_TRUE(last().surfaces.empty());
}

// A signal whose glow cannot show (no compositing manager: the engine refuses it, or it never comes on screen) leaves
// the studio a lasting notice with the toast's reason, which a glow that shows takes away again.
TEST_F(StorePlayback, AGlowThatCannotShowLeavesANoticeUntilOneShows) {
    makeStoreOverEngine();
    const QString notice = QStringLiteral(
        "Your last signal could not glow on this display: the glow needs a compositing manager and OpenGL.");
    EXPECT_EQ(store->glowUnavailableNotice(), QString());
    renderer.environmentFails = true;
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=error"));
    EXPECT_EQ(store->glowUnavailableNotice(), notice);
    run(10); // the toast goes; the notice stays
    EXPECT_FALSE(store->toast());
    EXPECT_EQ(store->glowUnavailableNotice(), notice);

    renderer.environmentFails = false;
    store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=error"));
    EXPECT_EQ(store->glowUnavailableNotice(), QString());

    // Started but never on screen: unavailable once the engine gives up on it.
    store->dismissHold();
    run(4);
    renderer.presents = false;
    store->handleSignalURL(std::string("vivadozuv://signal?agent=claude&event=approval"));
    run(1);
    ASSERT_EQ(last().outcome, DeliveryOutcome::unavailable);
    EXPECT_EQ(store->glowUnavailableNotice(), notice);
}

} // namespace
