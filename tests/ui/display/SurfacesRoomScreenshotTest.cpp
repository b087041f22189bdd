// The surfaces room of the studio at the window's default size over the real store, with the surfaces on and off.
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <gtest/gtest.h>

namespace vo::test {
namespace {

constexpr const char* kRoot = "qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml";

// Whether some pixel inside the item's box is within `tolerance` of `colour`.
bool itemShows(QmlScene& scene, const QImage& image, const QString& objectName, const QColor& colour, int tolerance)
{
    QQuickItem* item = scene.find(objectName);
    if (!item || !item->isVisible())
        return false;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (int y = int(box.top()); y < int(box.bottom()); ++y)
        for (int x = int(box.left()); x < int(box.right()); ++x)
            if (image.rect().contains(x, y) && sameColour(image.pixelColor(x, y), colour, tolerance))
                return true;
    return false;
}

ProPreferences prefsWith(std::set<AuraSurface> surfaces)
{
    ProPreferences prefs = StoreFixture::setUpPrefs();
    prefs.activeSurfaces = std::move(surfaces);
    prefs.hasConfiguredCadence = true;
    prefs.hasTestedGlow = true;
    prefs.hasDismissedSetupChecklist = true;
    return prefs;
}

TEST(SurfacesRoomScreenshot, AllSurfacesOn)
{
    UiStore store(prefsWith({AuraSurface::bezel, AuraSurface::notch, AuraSurface::window, AuraSurface::pointer}));
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(QUrl(QString::fromLatin1(kRoot))));
    const QImage image = scene.shoot(QStringLiteral("surfaces-room-on"));
    EXPECT_TRUE(itemShows(scene, image, QStringLiteral("windowZone"), QColor(0x34, 0xD3, 0x99), 12));
}

TEST(SurfacesRoomScreenshot, NoSurface)
{
    UiStore store(prefsWith({}));
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(QUrl(QString::fromLatin1(kRoot))));
    const QImage image = scene.shoot(QStringLiteral("surfaces-room-off"));
    EXPECT_FALSE(itemShows(scene, image, QStringLiteral("windowZone"), QColor(0x34, 0xD3, 0x99), 12));
}

} // namespace
} // namespace vo::test
