// The colour dialog's choice: started from a well's colour, moved on the square and the strip, typed as hex; the
// hue survives greys, and nothing is ever out of range or translucent.
#include "app/ui/kit/ColorPicking.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace vo {
namespace {

TEST(ColorPicking, StartsFromTheWellsColourWithoutItsOpacity) {
    struct Case {
        QColor start;
        const char* hex;
    };
    const Case cases[] = {
        {QColor(0x38, 0xBD, 0xF8), "#38BDF8"},
        {QColor(0x0A, 0x84, 0xFF, 0x40), "#0A84FF"}, // translucent: opaque here
        {QColor(), "#FFFFFF"},                       // none: white, as a bad stored colour shows
        {QColor(Qt::black), "#000000"},
    };
    for (const Case& c : cases) {
        ColorPicking picking;
        picking.start(c.start);
        EXPECT_EQ(picking.hex(), QString::fromLatin1(c.hex)) << c.hex;
        EXPECT_EQ(picking.color().alpha(), 255) << c.hex;
    }
}

TEST(ColorPicking, TheSquareAndTheStripPickWithinRange) {
    ColorPicking picking;
    picking.start(QColor(0xFF, 0x00, 0x00));
    picking.pickHue(1.0 / 3); // green
    EXPECT_EQ(picking.hex(), QStringLiteral("#00FF00"));
    picking.pickSaturationBrightness(0, 1);
    EXPECT_EQ(picking.hex(), QStringLiteral("#FFFFFF"));
    // Dragged past the edges: held at them.
    picking.pickSaturationBrightness(1.7, -0.4);
    EXPECT_EQ(picking.saturation(), 1);
    EXPECT_EQ(picking.brightness(), 0);
    picking.pickHue(-2);
    EXPECT_EQ(picking.hue(), 0);
    picking.pickHue(std::nan(""));
    EXPECT_EQ(picking.hue(), 0);
}

TEST(ColorPicking, TheHueSurvivesGreysBlackAndWhite) {
    ColorPicking picking;
    picking.start(QColor(0x38, 0xBD, 0xF8));
    const qreal hue = picking.hue();
    for (const QColor& grey : {QColor(Qt::white), QColor(Qt::black), QColor(0x80, 0x80, 0x80)}) {
        picking.start(grey);
        EXPECT_NEAR(picking.hue(), hue, 1e-3) << grey.name().toStdString();
    }
    // Back out of the grey: the colour picks up the hue it had.
    picking.pickSaturationBrightness(1, 1);
    EXPECT_EQ(picking.hueColor(), picking.color());
    EXPECT_NEAR(picking.color().hsvHueF(), hue, 1e-2);
}

TEST(ColorPicking, TypedHexIsTakenOnlyWhenItIsAColour) {
    struct Case {
        const char* typed;
        bool taken;
        const char* hex;
    };
    const Case cases[] = {
        {"#a5e1fc", true, "#A5E1FC"}, {" 0A84FF ", true, "#0A84FF"}, {"#fff", true, "#FFFFFF"},
        {"#12345", false, "#38BDF8"}, {"blue", false, "#38BDF8"},    {"", false, "#38BDF8"},
    };
    for (const Case& c : cases) {
        ColorPicking picking;
        picking.start(QColor(0x38, 0xBD, 0xF8));
        QSignalSpy changed(&picking, &ColorPicking::changed);
        EXPECT_EQ(picking.typeHex(QString::fromLatin1(c.typed)), c.taken) << c.typed;
        EXPECT_EQ(picking.hex(), QString::fromLatin1(c.hex)) << c.typed;
        EXPECT_EQ(changed.count() > 0, c.taken && QString::fromLatin1(c.hex) != QStringLiteral("#38BDF8")) << c.typed;
    }
}

} // namespace
} // namespace vo
