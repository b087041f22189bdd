// The kit's controls on a real X11 desktop: one sheet of every control in its looks, read back by pixels.
#include "tests/ui/support/QmlScene.h"

#include <gtest/gtest.h>

namespace vo::test {
namespace {

// Loading the sheet already proves that every control on it can be created with these properties.
// Pixels are then checked for two of them, the green dot and the codex tile; the others are there
// to be seen in the saved picture.
TEST(KitScreenshot, ControlsSheet) {
    // The card fits the window with a margin of 16 all round: 16 + 608 + 16 = 640 and 16 + 388 +
    // 16 = 420.
    QmlScene scene(QSize(640, 420));
    ASSERT_TRUE(scene.load(QByteArray(R"(
import QtQuick
import VivadOzuv.Kit
import VivadOzuv.Agents
Item {
    StudioBackdrop { anchors.fill: parent }
    GlassCard {
        x: 16; y: 16; width: 608; height: 388
        padding: 16
        Column {
            spacing: 12
            SectionLabel { label: "Surfaces" }
            Row {
                spacing: 8
                SurfaceChip { surface: Surface.Notch; isOn: true }
                SurfaceChip { surface: Surface.Bezel; isOn: false }
                SurfaceChip { surface: Surface.Window; isOn: true; isOffInSurfaces: true }
                SurfaceChip { surface: Surface.Pointer; isOn: false; compact: true }
            }
            Row {
                spacing: 8
                StudioButton { text: "Hold Preview"; variant: ButtonVariant.Primary }
                StudioButton { text: "Test Once"; variant: ButtonVariant.Ghost }
                StudioButton { text: "Skip"; variant: ButtonVariant.Quiet }
                StudioButton { text: "Gold"; variant: ButtonVariant.Gold }
                StudioButton { text: "Small"; variant: ButtonVariant.Primary; compact: true }
            }
            SegmentedControl {
                width: 158; compact: true
                options: [{ value: "all", title: "All" }, { value: "main", title: "Active" }, { value: "cursor", title: "Cursor" }]
                selection: "main"
            }
            PaletteBar { width: 240; colors: ["#FF6B6B", "#FFD60A", "#38BDF8"] }
            Row {
                spacing: 14
                StatusDot { objectName: "greenDot"; color: Theme.brandGreen; size: 12 }
                StatusDot { color: Theme.brandAmber; size: 12; glowing: true }
                AgentGlyph { tool: AgentTool.Claude; size: 40 }
                AgentGlyph { objectName: "codexGlyph"; tool: AgentTool.Codex; size: 40 }
                AgentGlyph { tool: AgentTool.Cursor; size: 40 }
                IconFinishGlyph { source: ""; size: 40 }
            }
            Hairline { width: 560 }
            ToastView { text: "Turn on at least one surface above." }
        }
    }
}
)")));
    const QImage image = scene.shoot(QStringLiteral("kit-controls"));
    QQuickItem* dot = scene.find(QStringLiteral("greenDot"));
    ASSERT_TRUE(dot);
    // The middle of the dot, (6, 6) in its own 12-unit square, is farthest from the smoothed edge,
    // which is why a tolerance of 2 is enough below.
    const QPointF centre = dot->mapToScene(QPointF(dot->width() / 2, dot->height() / 2));
    EXPECT_TRUE(sameColour(image.pixelColor(centre.toPoint()), QColor(0x34, 0xD3, 0x99), 2))
        << image.pixelColor(centre.toPoint()).name().toStdString();

    // An agent's tile shows its symbol: light strokes on the dark tile (a tile whose looks are missing is blank).
    QQuickItem* glyph = scene.find(QStringLiteral("codexGlyph"));
    ASSERT_TRUE(glyph);
    // Rounded outwards, so no part of the tile is lost when it sits at a fractional position.
    const QRect tile = glyph->mapRectToScene(QRectF(0, 0, glyph->width(), glyph->height())).toAlignedRect();
    int light = 0;
    // Each comparison adds 1 or 0. Lightness runs from 0 to 255 and is the mean of the strongest
    // and weakest channel, so a grey of 200 counts and one of 60 does not.
    for (int y = tile.top(); y <= tile.bottom(); ++y)
        for (int x = tile.left(); x <= tile.right(); ++x) light += image.pixelColor(x, y).lightness() > 170;
    // The 40 by 40 tile has about 1600 pixels, so at least 21 light ones is little more than one
    // percent: enough for thin strokes, while a blank dark tile gives none.
    EXPECT_GT(light, 20) << "no symbol drawn on the codex tile";
}

} // namespace
} // namespace vo::test
