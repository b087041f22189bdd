// The surfaces room of the studio at the window's default size over the real store, with the surfaces on and off.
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

} // namespace
} // namespace vo::test
