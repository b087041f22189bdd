// The road of a signal on its own, over the store's parts and fakes: refreshing an identical held glow, holding
// signals while the machine sleeps or is locked, and the shapes every later step derives from the one resolved
// signal.
#include "app/core/SignalRoad.h"
#include "tests/core/StoreTestSupport.h"

using namespace vo;
using namespace vo::test;

namespace {

// Fixture that wires one SignalRoad to real preference, agent, hold and preview parts and to fake
// outputs. Members are built in declaration order, so clock comes before scheduler, and dir and
// scheduler before prefs. What the road reports lands in plain vectors the tests can read in
// order.
class SignalRoadTest : public ::testing::Test {
public:
    TempDir dir;
    // Starts at 500 and moves only when a test moves it. The scheduler holds this same clock, so
    // timed work and time readings agree.
    FakeClock clock{500.0};
    FakeTaskScheduler scheduler{clock};
    FakePlayback playback;
    FakeDesktop desktop;
    FakeHooks hooks;
    FakeCompanion companion;
    FakeCloud cloud;
    // Each record the road hands over, oldest first. The record callback does not copy it into
    // last, so AgentRegistry keeps seeing no last signal here.
    std::vector<LastSignal> records;
    std::vector<std::string> toasts;
    // Built-in agents arrive as their raw value and custom ones as their key, both in this one
    // list, so a test can check the order and the number of reports.
    std::vector<std::string> heard;
    std::optional<LastSignal> last;
    PreferencesKeeper prefs{StoreFixture::setUpPrefs(), dir / "preferences.json", scheduler};
    AgentRegistry agents{prefs, hooks, scheduler, [this]() -> const std::optional<LastSignal>& { return last; }};
    GlowHold hold{scheduler, clock, cloud, [] { return true; }};
    // Built in SetUp and not in the initialiser, because the road needs previews, while previews
    // calls back into the road.
    std::unique_ptr<SignalRoad> road;
    // The play callback looks up road when it is called, not when it is built. That lets previews
    // be constructed while road is still null, but no preview may play before SetUp has run.
    PreviewPlayer previews{prefs, scheduler, clock,
                           PreviewPlayerHost{
                               .play = [this](const GlowOptions& o) { return road->playPreview(o); },
                               .dismiss = [this] { playback.dismissActive(true); },
                               .windowTarget = [](const SurfaceList&) { return std::optional<std::uint32_t>(); },
                               .shown = [] {},
                               .demoPlayed = [](const SurfaceList&, const std::string&) {},
                               .toast = [this](const std::string& t) { toasts.push_back(t); },
                               .anyScreenHasNotch = [] { return false; },
                           }};

    // Host answers are fixed so that results depend on the signal alone: the wall time is 1.8e9,
    // the companion is off, and no studio window exists.
    void SetUp() override {
        road = std::make_unique<SignalRoad>(
            SignalRoadParts{prefs, agents, hold, previews, playback, desktop, companion, cloud, scheduler, clock},
            SignalRoadHost{
                .record = [this](LastSignal r) { records.push_back(std::move(r)); },
                .toast = [this](const std::string& t) { toasts.push_back(t); },
                .agentHeard = [this](StudioAgent a) { heard.emplace_back(rawValue(a)); },
                .customAgentHeard = [this](const std::string& key) { heard.push_back(key); },
                .glowTested = [] {},
                .glowShown = [](bool) {},
                .senderName = [] { return std::string("Studio Mac"); },
                .wallNow = [] { return 1.8e9; },
                .studioWindowNumber = [] { return std::optional<std::uint32_t>(); },
                .companionEnabled = [] { return false; },
                .companionAwake = [] {},
                .environment = [] { return Environment(); },
            });
    }
    // Parses the text as the app would and hands the result to the road. A failed assertion leaves
    // only this helper: the road gets nothing and the calling test runs on.
    void url(const std::string& text) {
        const SignalURL parsed = parseSignalURL(text);
        ASSERT_EQ(parsed.kind, SignalURL::Kind::signal) << text;
        road->receive(parsed.signal);
    }
};

TEST_F(SignalRoadTest, AnIdenticalHeldDoneGlowIsRefreshedNotReplayed) {
    const std::string done = "vivadozuv://signal?agent=claude&event=done&surfaces=pointer&src=hook";
    // The clock stands still in this test, so both done signals come at the same instant and a
    // cadence with a cooldown would get in the way of the second.
    prefs.publishChange([](ProPreferences& p) { p.cadence = SignalCadence::lively; }); // no cooldown between
    url(done);
    ASSERT_EQ(playback.plays.size(), 1u);
    // The refresh needs a live hold to compare with. Without one, the second signal would be an
    // ordinary new glow.
    ASSERT_TRUE(hold.isHolding());
    url(done);
    EXPECT_EQ(playback.plays.size(), 1u); // the same hold goes on
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].outcome, DeliveryOutcome::delivered);
    // One entry for two signals: the first glow's own report waits for time to pass, which it does
    // not do here, so this one comes from the refresh.
    EXPECT_EQ(heard, std::vector<std::string>{"claude"}); // a refreshed hook glow counts as heard at once

    // The event is part of the hold signature, so error does not match the held done glow although
    // agent and surfaces are the same.
    url("vivadozuv://signal?agent=claude&event=error&surfaces=pointer");
    EXPECT_EQ(playback.plays.size(), 2u); // another event: another glow
}

TEST_F(SignalRoadTest, SignalsHeldWhileAsleepOrLockedComeBackOneAfterAnotherOnlyWhenBothAreOver) {
    // Two separate conditions are set, and each one alone must be enough to keep signals back.
    // Waking and unlocking below lift them one at a time.
    road->systemWillSleep();
    road->screenDidLock();
    url("vivadozuv://signal?agent=claude&event=done&surfaces=bezel");
    url("vivadozuv://signal?agent=codex&event=error&surfaces=bezel");
    EXPECT_TRUE(playback.plays.empty());
    // Both signals are queued, and neither replaces the other. This differs from the single
    // pending slot used when a meeting or presentation defers a signal.
    EXPECT_EQ(road->sleepDeferred().size(), 2u);
    EXPECT_EQ(records.back().outcome, DeliveryOutcome::deferred);

    road->systemDidWake();
    EXPECT_TRUE(playback.plays.empty()); // still locked
    road->screenDidUnlock();
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_EQ(playback.plays[0].options.agent, "claude");
    // Ending the claude glow is what releases the codex one. The queue plays one entry per
    // completion, in order of arrival, so two glows never start together on unlock.
    playback.completeLatest();
    ASSERT_EQ(playback.plays.size(), 2u);
    EXPECT_EQ(playback.plays[1].options.agent, "codex");
    EXPECT_TRUE(road->sleepDeferred().empty());
}

// Fills one signal by hand and converts it to glow options, hold signature, companion packet and
// stored record. Only event and surfaces change between cases, so a mismatch points to the
// conversion of those two.
TEST_F(SignalRoadTest, EveryLaterShapeDerivesFromTheResolvedSignal) {
    PendingSignal s;
    s.agent = StudioAgent::codex;
    s.agentKey = "codex";
    s.agentLabel = "Codex";
    s.paletteID = "codex";
    s.paletteName = "Codex";
    s.colors = std::vector<std::string>{"#111111", "#222222"};
    s.durationMs = 3000;
    s.holdUntilFocused = true;
    s.session = "build";
    s.warningNote = "a note";
    // The motion is expected to follow the event and the shape to follow the surfaces. The error
    // case has two surfaces, bezel and window: the shape is bezel, while both stay in the surface
    // list.
    struct Case {
        VeskEventKind event;
        SurfaceList surfaces;
        AuraMotionStyle motion;
        AuraShape shape;
    };
    for (const Case& c :
         {Case{VeskEventKind::done, {AuraSurface::notch}, AuraMotionStyle::completion, AuraShape::notch},
          Case{VeskEventKind::approval, {AuraSurface::pointer}, AuraMotionStyle::approval, AuraShape::pointer},
          Case{VeskEventKind::error,
               {AuraSurface::bezel, AuraSurface::window},
               AuraMotionStyle::error,
               AuraShape::bezel}}) {
        SCOPED_TRACE(std::string(rawValue(c.event)));
        s.event = c.event;
        s.surfaces = c.surfaces;
        // Colours, display and window number are passed beside the signal because they are settled
        // outside it. The first colour, #111111, becomes colorHex, and 9 must come back as the
        // target window.
        const GlowOptions options = glowOptionsOf(s, *s.colors, DisplayTarget::all, 9u);
        EXPECT_EQ(options.motionStyle, c.motion);
        EXPECT_EQ(options.shape, c.shape);
        EXPECT_EQ(options.surfaces, std::optional(c.surfaces));
        EXPECT_EQ(options.colorHex, "#111111");
        EXPECT_TRUE(options.hold);
        EXPECT_EQ(options.targetWindowID, std::optional<std::uint32_t>(9));

        const HoldSignature signature = holdSignatureOf(s, DisplayTarget::all);
        EXPECT_EQ(signature.surfaces, c.surfaces);
        EXPECT_EQ(signature.event, c.event);

        const CompanionSignalPacket packet = packetOf(s, "ID", *s.colors, 1.8e9, "Studio Mac");
        EXPECT_EQ(packet.event, std::string(rawValue(c.event)));
        EXPECT_EQ(packet.agent, "codex");
        EXPECT_EQ(packet.durationMs, 3000);
        EXPECT_EQ(packet.session, std::optional<std::string>("build"));

        // The time goes in as seconds since 1970 and is stored less kReferenceDateOffset, so
        // offset + 5 is recorded as 5.0.
        const LastSignal record = lastSignalRecord(s, DeliveryOutcome::delivered, s.surfaces, kReferenceDateOffset + 5);
        EXPECT_EQ(record.date, 5.0); // stored from 2001
        EXPECT_EQ(record.surfaces, c.surfaces);
        EXPECT_EQ(record.warningNote, s.warningNote);
    }
    // The signal still holds its two colours here, so this shows that the colour argument decides
    // and that the signal's own list is not consulted.
    EXPECT_EQ(glowOptionsOf(s, {}, DisplayTarget::all, std::nullopt).colorHex, "#0A84FF"); // no colour: the fallback
}

} // namespace
