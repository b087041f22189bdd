// The studio's palette controls on their own: a chosen palette previews, a colour drag publishes every step but is
// written once and previews at a steady pace, the custom list keeps two to six colours, a tool's palette settles.
#include "app/core/PaletteActions.h"
#include "app/core/PreferencesKeeper.h"
#include "app/core/PreviewPlayer.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;

namespace {

// Runs the real keeper and the real preview player on fake time; just the engine is replaced, by a
// counter. Members are built in declaration order, so previews and palettes must stay below what
// they refer to.
class PaletteActionsTest : public ::testing::Test {
public:
    TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    PreferencesKeeper prefs{ProPreferences::initialValue(), dir / "preferences.json", scheduler};
    int previewed = 0; // previews handed to the engine
    PreviewPlayer previews{prefs, scheduler, clock,
                           PreviewPlayerHost{
                               .play =
                                   [this](const GlowOptions&) {
                                       ++previewed;
                                       return true;
                                   },
                               .dismiss = [] {},
                               .windowTarget = [](const SurfaceList&) { return std::optional<std::uint32_t>(); },
                               .shown = [] {},
                               .demoPlayed = [](const SurfaceList&, const std::string&) {},
                               .toast = [](const std::string&) {},
                               .anyScreenHasNotch = [] { return false; },
                           }};
    PaletteActions palettes{prefs, previews};

    const ProPreferences& value() const { return prefs.value(); }
    // Starts the custom list at two colours, its lower bound. This publish does not raise
    // writeCount(), which is why the tests can expect exact totals from their own steps.
    void SetUp() override {
        prefs.publishChange([](ProPreferences& p) {
            p.activeSurfaces = {AuraSurface::bezel};
            p.customColors = {"#112233", "#445566"};
        });
    }
};

TEST_F(PaletteActionsTest, AChosenPaletteIsWrittenAndPreviewedOnlyWhenAskedTo) {
    palettes.setSelectedPaletteID("claude");
    EXPECT_EQ(value().selectedPaletteID, "claude");
    EXPECT_EQ(previewed, 0);
    palettes.selectPalette("hermes");
    EXPECT_EQ(value().selectedPaletteID, "hermes");
    EXPECT_EQ(prefs.writeCount(), 2);
    EXPECT_EQ(previewed, 1);
}

TEST_F(PaletteActionsTest, AColourDragPublishesEveryStepWritesOnceAndPreviewsAtASteadyPace) {
    // The custom palette has to be the selected one, or a colour change gives no preview, as the
    // second half of this test shows.
    palettes.setSelectedPaletteID("custom");
    const int writes = prefs.writeCount();
    for (int step = 0; step < 30; ++step) { // half a second at 60 Hz
        // Green rises from 0 to 29/60, so each step gives a new colour: step 0 is #FF0000, step 15
        // is #FF4000.
        palettes.setCustomColor(0, QColor::fromRgbF(1.0f, static_cast<float>(step) / 60.0f, 0.0f));
        EXPECT_EQ(value().customColors[0], QColor::fromRgbF(1.0f, static_cast<float>(step) / 60.0f, 0.0f)
                                               .name(QColor::HexRgb)
                                               .toUpper()
                                               .toStdString());
        // Time moves on between steps, so the preview pacing and the write delay both run as they
        // would in a real drag.
        scheduler.advance(1.0 / 60.0);
    }
    // Half a second of dragging has not caused a single write.
    EXPECT_EQ(prefs.writeCount(), writes);
    // Long enough for both the delayed write and the last step's preview to come due.
    scheduler.advance(PreferencesKeeper::kSettleSeconds + PreviewPlayer::kPreviewIntervalSeconds);
    EXPECT_EQ(prefs.writeCount(), writes + 1);
    // One preview per interval, the last step's included.
    EXPECT_GE(previewed, 2);
    // The range leaves room for how the intervals fall, while still ruling out a preview for each
    // of the 30 steps.
    EXPECT_LE(previewed, 4);

    previewed = 0;
    palettes.setSelectedPaletteID("hermes"); // another palette chosen: a custom colour changes without a preview
    palettes.setCustomColor(1, QColor());    // no colour: white
    scheduler.advance(1);
    EXPECT_EQ(value().customColors[1], "#FFFFFF");
    EXPECT_EQ(previewed, 0);
    palettes.setCustomColor(7, Qt::red); // past the list: nothing
    EXPECT_EQ(value().customColors.size(), 2u);
}

TEST_F(PaletteActionsTest, TheCustomListKeepsTwoToSixColours) {
    // Six additions to two colours would make eight; the list stops at six.
    for (int i = 0; i < 6; ++i) palettes.addCustomColor();
    EXPECT_EQ(value().customColors.size(), 6u);
    // Six removals would empty the list; it stops at two, and the calls after that change nothing.
    for (int i = 0; i < 6; ++i) palettes.removeCustomColor(0);
    EXPECT_EQ(value().customColors.size(), 2u);
    // Brings the list to three, off both bounds, so the next call can be refused for its index
    // alone.
    palettes.addCustomColor();
    palettes.removeCustomColor(5); // no such colour
    EXPECT_EQ(value().customColors.size(), 3u);
}

TEST_F(PaletteActionsTest, AToolsPaletteSettlesBeforeItIsWritten) {
    palettes.setAgentPalette(StudioAgent::codex, std::string("custom"), std::vector<std::string>{"#AABBCC", "#DDEEFF"});
    // The override is readable at once, while the file waits for the settling time.
    EXPECT_EQ(value().agentPaletteOverrides.at("codex"), "custom");
    EXPECT_EQ(prefs.writeCount(), 0);
    scheduler.advance(PreferencesKeeper::kSettleSeconds + 0.1);
    EXPECT_EQ(prefs.writeCount(), 1);
    // Passing no palette and no colours erases the tool's entry instead of storing an empty one.
    palettes.setAgentPalette(StudioAgent::codex, std::nullopt, std::nullopt); // back to its own
    EXPECT_FALSE(value().agentPaletteOverrides.count("codex"));
}

} // namespace
