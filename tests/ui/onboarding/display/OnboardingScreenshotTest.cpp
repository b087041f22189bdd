// The onboarding's steps and the login offer inside the studio window on a real X11 desktop, read back by pixels.
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace vo::test {
namespace {

const QUrl kStudioRoot(QStringLiteral("qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml"));
const QColor kBrandSky(0x38, 0xBD, 0xF8);

TEST(OnboardingScreenshot, EveryStep) {
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ProPreferences prefs = ProPreferences::initialValue();
        prefs.onboardingStep = step;
        UiStore store(prefs);
        QmlScene scene(QSize(880, 620));
        ASSERT_TRUE(scene.load(kStudioRoot));
        const QImage image = scene.shoot(QStringLiteral("onboarding-step-%1").arg(step));
        // The current step's dot is the long sky capsule; the others are faint.
        for (int dot = 0; dot < 4; ++dot) {
            EXPECT_EQ(scene.shows(image, QStringLiteral("stepDot%1").arg(dot), kBrandSky, 4), dot == step) << dot;
        }
        // The studio beneath is dimmed: the rail's corner is near black.
        EXPECT_LT(image.pixelColor(4, 4).lightness(), 20);
    }
}

TEST(OnboardingScreenshot, TheWelcomeHeroAndChips) {
    UiStore store;
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(kStudioRoot));
    const QImage image = scene.shoot(QStringLiteral("onboarding-welcome"));
    // Each chip's dot in its event's colour.
    EXPECT_TRUE(scene.shows(image, QStringLiteral("signalChip_done"), QColor(0x34, 0xD3, 0x99), 40));
    EXPECT_TRUE(scene.shows(image, QStringLiteral("signalChip_error"), QColor(0xE0, 0x1E, 0x37), 40));
}

TEST(OnboardingScreenshot, TheLoginOffer) {
    UiStore store(StoreFixture::setUpPrefs());
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(kStudioRoot));
    const QImage before = scene.shoot(QStringLiteral("login-offer-not-yet"));
    store.store->handleSignalURL("vivadozuv://signal?agent=codex&src=hook");
    store.advance(2);
    ASSERT_TRUE(store.store->showLoginVictoryNudge());
    QQuickItem* offer = scene.find(QStringLiteral("loginVictoryOverlay"));
    ASSERT_NE(offer, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(offer->opacity(), 1.0, vo::test::kEventWaitMs); // the offer fades in
    const QImage image = scene.shoot(QStringLiteral("login-offer"));
    // The studio around the card is dimmed to under two thirds of its brightness.
    for (const QPoint p : {QPoint(60, 51), QPoint(840, 300), QPoint(400, 600)}) {
        EXPECT_LT(image.pixelColor(p).lightness() * 3, before.pixelColor(p).lightness() * 2 + 3) << p.x();
    }
    QQuickItem* card = scene.find(QStringLiteral("loginOfferCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_DOUBLE_EQ(card->width(), 408);
}

} // namespace
} // namespace vo::test
