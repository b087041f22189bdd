// The studio on a desktop without a compositing manager (the fixture runs with its compositor off): a signal whose
// glow cannot show leaves a notice under the header that names the reason, and the toast that says it at once is
// drawn over the canvas's help text, never under it.
#include "tests/support/TestSupport.h"
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

#include <functional>

#include <gtest/gtest.h>

namespace vo::test {
namespace {

constexpr const char* kRoot = "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml";
constexpr const char* kReason = "the glow needs a compositing manager and OpenGL";

ProPreferences studioPrefs() {
    ProPreferences prefs = StoreFixture::setUpPrefs();
    prefs.hasConfiguredCadence = true;
    prefs.hasTestedGlow = true;
    prefs.hasDismissedSetupChecklist = true;
    return prefs;
}

QQuickItem* findIn(QQuickItem* item, const std::function<bool(QQuickItem*)>& match) {
    if (match(item)) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findIn(child, match)) return found;
    return nullptr;
}

TEST(NoCompositorStudio, AnUnseenSignalLeavesTheReasonAndItsToastStaysOverTheHelpText) {
    if (qEnvironmentVariable("VO_FIXTURE_COMPOSITOR") != QLatin1String("0"))
        GTEST_SKIP() << "needs the fixture without its compositor";
    UiStore store(studioPrefs());
    store.playback.answer = false; // what the engine answers with no compositing manager
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(QUrl(QString::fromLatin1(kRoot))));
    scene.shoot(QStringLiteral("no-compositor-before"));
    QQuickItem* notice = scene.find(QStringLiteral("glowNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());

    store.store->handleSignalURL(std::string("vivadozuv://signal?agent=codex&event=error"));
    ASSERT_TRUE(waitUntil([&] { return notice->isVisible() && notice->height() > 0; }, 5000));
    EXPECT_TRUE(notice->property("text").toString().contains(QLatin1String(kReason)));

    // The canvas's picture shows its help text, as when the pointer rests on it.
    QQuickItem* picture = scene.find(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    QQmlProperty(picture, QStringLiteral("ToolTip.visible"), qmlContext(picture)).write(true);
    QQuickItem* contentRoot = scene.view().contentItem();
    const auto tipBackground = [&] {
        return findIn(contentRoot, [](QQuickItem* item) {
            return item->objectName() == QLatin1String("toolTipBackground") && item->isVisible() &&
                   item->parentItem() && item->parentItem()->isVisible() && item->parentItem()->opacity() > 0.99;
        });
    };
    ASSERT_TRUE(waitUntil([&] { return tipBackground() != nullptr; }, 10000)) << "no help text over the canvas";

    QQuickItem* toast = findIn(contentRoot, [](QQuickItem* item) {
        return item->objectName() == QLatin1String("toast") && item->isVisible();
    });
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(waitUntil([&] { return toast->opacity() > 0.99; }, 5000));
    const QImage image = scene.shoot(QStringLiteral("no-compositor-studio"));
    EXPECT_FALSE(image.isNull());

    // Wherever the two overlap, what is drawn on top belongs to the toast.
    QQuickItem* tip = tipBackground();
    const QRectF both =
        toast->mapRectToScene(toast->boundingRect()).intersected(tip->mapRectToScene(tip->boundingRect()));
    ASSERT_FALSE(both.isEmpty()) << "the help text no longer reaches the toast; move the pointer so that it does";
    QQuickItem* top = scene.drawnOnTop(both.center());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(toast == top || toast->isAncestorOf(top)) << top->metaObject()->className();
}

} // namespace
} // namespace vo::test
