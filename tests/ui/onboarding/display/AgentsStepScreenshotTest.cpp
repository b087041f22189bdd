// The onboarding's agents step on a real X11 desktop, inside the overlay at the studio window's size: tools
// detected with the tile row and a tool's setup panel, a connected tool's panel, and the custom agent panel.
// Saved under build/screenshots/ and checked by pixels where a colour is fixed.
#include "app/ui/kit/AgentTool.h"
#include "tests/ui/support/FakeAgentBridge.h"
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <QQmlProperty>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

void qml_register_types_VivadOzuv_Onboarding();

namespace vo::test {
namespace {

const QByteArray kOverlay = R"(
import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Onboarding
Item {
    StudioBackdrop { anchors.fill: parent }
    OnboardingOverlayView { objectName: "overlayView"; anchors.fill: parent }
}
)";

const QColor kSky(0x38, 0xBD, 0xF8);
// A selected tile's outline: sky at 0.55 over the tile's sky-tinted plate on the dark card.
const QColor kSkyOutline(0x2B, 0x7B, 0x9F);
const QColor kGreen(0x34, 0xD3, 0x99);

class AgentsStepScreens : public ::testing::Test {
protected:
    void start(ProPreferences prefs, std::vector<StudioAgent> installed) {
        static void (*const keep[])() = {&qml_register_types_VivadOzuv_Onboarding};
        (void)keep;
        // The card takes each new height at once, so the shot never catches it growing.
        qputenv("VIVAD_OZUV_REDUCE_MOTION", "1");
        prefs.hasCompletedOnboarding = false;
        prefs.onboardingStep = 2;
        store = std::make_unique<UiStore>(prefs);
        store->agentBridge.installed = installed;
        store->hooks.detected = installed;
        scene = std::make_unique<QmlScene>(QSize(880, 620));
        ASSERT_TRUE(scene->load(kOverlay));
    }
    // A built-in tool's tile, or the custom tile.
    void select(std::optional<AgentTool::Kind> tool) {
        QObject* overlay =
            QQmlProperty::read(scene->find(QStringLiteral("overlayView")), QStringLiteral("overlay")).value<QObject*>();
        ASSERT_TRUE(overlay);
        if (tool)
            overlay->setProperty("selectedTool", QVariant::fromValue(*tool));
        else
            overlay->setProperty("customSelected", true);
    }

    std::unique_ptr<UiStore> store;
    std::unique_ptr<QmlScene> scene;
};

TEST_F(AgentsStepScreens, DetectedToolsTilesAndSetupPanel) {
    ProPreferences p = StoreFixture::setUpPrefs();
    p.connectedAgentIDs = {"hermes"};
    p.verifiedAgentIDs = {"gemini"};
    start(p, {StudioAgent::hermes, StudioAgent::claude, StudioAgent::codex, StudioAgent::opencode});
    select(AgentTool::Claude);
    const QImage image = scene->shoot(QStringLiteral("onboarding-agents-step"));
    ASSERT_TRUE(scene->find(QStringLiteral("detectedBanner"))->isVisible());
    EXPECT_EQ(QQmlProperty::read(scene->find(QStringLiteral("bannerTitle")), QStringLiteral("text")).toString(),
              QStringLiteral("Found 3 tools on this computer"));
    // The selected tile is outlined in sky (at its outline's opacity, over the plate; nothing in the tile is pure
    // sky); Gemini CLI is live (green check), Hermes connected (sky check).
    EXPECT_TRUE(scene->shows(image, QStringLiteral("toolTile_claude"), kSkyOutline, 12));
    EXPECT_FALSE(scene->shows(image, QStringLiteral("toolTile_codex"), kSkyOutline, 12));
    EXPECT_TRUE(scene->shows(image, QStringLiteral("toolTile_gemini"), kGreen, 30));
    EXPECT_TRUE(scene->shows(image, QStringLiteral("connectedSummary"), kGreen, 30));
    EXPECT_TRUE(scene->find(QStringLiteral("agentSetupPanel"))->isVisible());
}

TEST_F(AgentsStepScreens, ConnectedToolPanel) {
    ProPreferences p = StoreFixture::setUpPrefs();
    p.connectedAgentIDs = {"codex"};
    p.pendingRestartAgentIDs = {"codex"};
    start(p, {StudioAgent::codex});
    select(AgentTool::Codex);
    const QImage image = scene->shoot(QStringLiteral("onboarding-agents-setup-panel"));
    EXPECT_FALSE(scene->find(QStringLiteral("detectedBanner"))->isVisible());
    // Connected: a sky status chip.
    EXPECT_TRUE(scene->shows(image, QStringLiteral("agentSetupPanel"), kSky, 30));
}

TEST_F(AgentsStepScreens, CustomAgentPanel) {
    ProPreferences p = StoreFixture::setUpPrefs();
    CustomAgent alpha;
    alpha.id = "alpha";
    alpha.displayName = "Alpha";
    alpha.isLive = true;
    p.customAgents = {alpha};
    start(p, {});
    select(std::nullopt); // the custom tile
    const QImage image = scene->shoot(QStringLiteral("onboarding-agents-custom-panel"));
    EXPECT_TRUE(scene->find(QStringLiteral("customAgentPanel"))->isVisible());
    EXPECT_FALSE(scene->find(QStringLiteral("agentSetupPanel"))->isVisible());
    // A live harness: the chip, the border and the live line are green; the chosen swatch is ringed in sky.
    EXPECT_TRUE(scene->shows(image, QStringLiteral("liveLine"), kGreen, 30));
    EXPECT_TRUE(scene->shows(image, QStringLiteral("swatch_hermes"), kSky, 50));
}

} // namespace
} // namespace vo::test
