// The surface canvas on a real X11 desktop at both sizes, with surfaces on and off, read back by pixels.
#include "tests/ui/support/QmlScene.h"

#include <QQmlProperty>
#include <gtest/gtest.h>

namespace vo::test {
namespace {

QByteArray canvasScene(bool compact, const char* active, const char* summary) {
    return QByteArray(R"(
import QtQuick
import VivadOzuv.Kit
Item {
    StudioBackdrop { anchors.fill: parent }
    SurfaceCanvas {
        objectName: "canvas"
        x: 20; y: 20; width: 640
        compact: )") +
           (compact ? "true" : "false") + R"(
        activeSurfaces: )" +
           active + R"(
        accentHexes: ["#FFFFFF", "#BAE6FD", "#38BDF8", "#0A84FF"]
        hasNotchedDisplay: false
        screenCount: 2
        displayTarget: Monitors.All
        hapticsEnabled: true
        hapticsAvailable: false
        summary: ")" +
           summary + R"("
    }
}
)";
}

TEST(CanvasScreenshot, FullCanvasAllSurfacesOn) {
    QmlScene scene(QSize(680, 560));
    // A Linux screen: no camera notch, no haptic device.
    ASSERT_TRUE(scene.load(canvasScene(false, "[Surface.Bezel, Surface.Window, Surface.Pointer]",
                                       "Screen Edge + Active Window + Cursor Ribbon")));
    const QImage image = scene.shoot(QStringLiteral("canvas-full-on"));
    EXPECT_EQ(scene.find(QStringLiteral("chip-notch")), nullptr);
    EXPECT_EQ(scene.find(QStringLiteral("notchZone"))->isVisible(), false);
    // The window zone's status dot is the brand green when the window surface is on.
    EXPECT_TRUE(scene.shows(image, QStringLiteral("windowZone"), QColor(0x34, 0xD3, 0x99), 12));
    EXPECT_TRUE(scene.find(QStringLiteral("monitorsRow"))->isVisible());
}

TEST(CanvasScreenshot, FullCanvasNoSurface) {
    QmlScene scene(QSize(680, 560));
    ASSERT_TRUE(scene.load(canvasScene(false, "[]", "No surface selected")));
    const QImage image = scene.shoot(QStringLiteral("canvas-full-off"));
    // The summary is written in the brand amber when no surface is on.
    EXPECT_TRUE(scene.shows(image, QStringLiteral("summaryText"), QColor(0xFF, 0xD6, 0x0A), 24));
    EXPECT_FALSE(scene.shows(image, QStringLiteral("windowZone"), QColor(0x34, 0xD3, 0x99), 12));
}

TEST(CanvasScreenshot, CompactCanvasOnAndOff) {
    QmlScene on(QSize(680, 400));
    ASSERT_TRUE(on.load(canvasScene(true, "[Surface.Bezel, Surface.Pointer]", "Screen Edge + Cursor Ribbon")));
    const QImage lit = on.shoot(QStringLiteral("canvas-compact-on"));
    EXPECT_EQ(on.find(QStringLiteral("picture"))->height(), 210);
    QmlScene off(QSize(680, 400));
    ASSERT_TRUE(off.load(canvasScene(true, "[]", "No surface selected")));
    const QImage dark = off.shoot(QStringLiteral("canvas-compact-off"));
    // The lit screen edge brightens the picture.
    auto brightness = [](const QImage& image, const QRect& box) {
        double sum = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) sum += image.pixelColor(x, y).lightnessF();
        return sum / (box.width() * box.height());
    };
    const QRect picture =
        on.find(QStringLiteral("picture"))->mapRectToScene(QRectF(0, 0, 600, 210)).toRect().intersected(lit.rect());
    EXPECT_GT(brightness(lit, picture), brightness(dark, picture) + 0.01);
}

} // namespace
} // namespace vo::test
