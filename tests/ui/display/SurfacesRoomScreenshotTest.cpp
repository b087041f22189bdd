// The surfaces room of the studio at the window's default size over the real store, with the surfaces on and off.
#include "app/kinds/ViewKinds.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <gtest/gtest.h>

namespace vo::test {
namespace {

constexpr const char* kRoot = "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml";

ProPreferences prefsWith(std::set<AuraSurface> surfaces) {
    ProPreferences prefs = StoreFixture::setUpPrefs();
    prefs.activeSurfaces = std::move(surfaces);
    prefs.hasConfiguredCadence = true;
    prefs.hasTestedGlow = true;
    prefs.hasDismissedSetupChecklist = true;
    return prefs;
}

TEST(SurfacesRoomScreenshot, AllSurfacesOn) {
    UiStore store(prefsWith({AuraSurface::bezel, AuraSurface::notch, AuraSurface::window, AuraSurface::pointer}));
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(QUrl(QString::fromLatin1(kRoot))));
    const QImage image = scene.shoot(QStringLiteral("surfaces-room-on"));
    EXPECT_TRUE(scene.shows(image, QStringLiteral("windowZone"), QColor(0x34, 0xD3, 0x99), 12));
}

TEST(SurfacesRoomScreenshot, NoSurface) {
    UiStore store(prefsWith({}));
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(QUrl(QString::fromLatin1(kRoot))));
    const QImage image = scene.shoot(QStringLiteral("surfaces-room-off"));
    EXPECT_FALSE(scene.shows(image, QStringLiteral("windowZone"), QColor(0x34, 0xD3, 0x99), 12));
}

// The picture is shown from a kept image: a surface switched while the room is away shows when the room comes
// back, and one switched while it is on screen shows at once.
TEST(SurfacesRoomScreenshot, KeptPictureFollowsTheSurfaces) {
    UiStore store(prefsWith({}));
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(QUrl(QString::fromLatin1(kRoot))));
    QObject* frame = scene.root()->property("frame").value<QObject*>();
    ASSERT_NE(frame, nullptr);
    QQuickItem* stack = scene.find(QStringLiteral("roomStack"));
    ASSERT_NE(stack, nullptr);
    const auto showRoom = [&](Room::Kind room) {
        ASSERT_TRUE(frame->setProperty("room", QVariant::fromValue(room)));
        // The room eases in; the picture is checked once it is fully there.
        ASSERT_TRUE(waitUntil([&] { return stack->opacity() == 1.0; }));
    };
    const QColor green(0x34, 0xD3, 0x99);
    EXPECT_FALSE(
        scene.shows(scene.shoot(QStringLiteral("surfaces-kept-off")), QStringLiteral("windowZone"), green, 12));

    showRoom(Room::Cadence);
    scene.shoot(QStringLiteral("surfaces-kept-away"));
    store.store->setSurfaceOnCanvas(AuraSurface::window);
    showRoom(Room::Surfaces);
    EXPECT_TRUE(
        scene.shows(scene.shoot(QStringLiteral("surfaces-kept-back")), QStringLiteral("windowZone"), green, 12));

    store.store->setSurfaceOnCanvas(AuraSurface::window);
    EXPECT_FALSE(
        scene.shows(scene.shoot(QStringLiteral("surfaces-kept-off-again")), QStringLiteral("windowZone"), green, 12));
}

} // namespace
} // namespace vo::test
