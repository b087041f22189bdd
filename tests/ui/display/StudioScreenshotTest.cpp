// The studio's root and the design tokens on a real X11 desktop, read back by pixels.
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/UiStore.h"

#include <gtest/gtest.h>

namespace vo::test {
namespace {

TEST(StudioScreenshot, RootAtTheWindowsDefaultSize) {
    UiStore store;
    QmlScene scene(QSize(880, 620));
    ASSERT_TRUE(scene.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/VivadOzuv/Studio/StudioRoot.qml"))));
    const QImage image = scene.shoot(QStringLiteral("studio-root"));
    ASSERT_EQ(image.size(), QSize(880, 620));
    // The backdrop is dark wherever the rooms leave it bare (below the room's content); its top-right corner
    // carries the faint sky glow (bluer than red).
    const QColor middle = image.pixelColor(540, 605);
    EXPECT_LT(middle.lightness(), 40);
    const QColor corner = image.pixelColor(870, 8);
    EXPECT_GT(corner.blue(), corner.red());
}

TEST(StudioScreenshot, TokenColoursDrawExactly) {
    QmlScene scene(QSize(200, 100));
    ASSERT_TRUE(scene.load(QByteArray(R"(
import QtQuick
import VivadOzuv.Kit
Row {
    Rectangle { width: 100; height: 100; color: Theme.brandSky }
    Rectangle { width: 100; height: 100; color: Theme.brandAmber }
}
)")));
    const QImage image = scene.shoot(QStringLiteral("theme-tokens"));
    EXPECT_TRUE(sameColour(image.pixelColor(50, 50), QColor(0x38, 0xBD, 0xF8), 1))
        << image.pixelColor(50, 50).name().toStdString();
    EXPECT_TRUE(sameColour(image.pixelColor(150, 50), QColor(0xFF, 0xD6, 0x0A), 1));
}

} // namespace
} // namespace vo::test
