// The X server scales the screen edge's soft layer up in place of OpenGL: each window pixel must read the same
// position of the layer as the OpenGL pass does (its rows turned the right way up), and what is sent of the layer
// must hold every texel the bilinear filter reads.
#include "engine/render/GlDrawAreas.h"
#include "platform/XServerPresent.h"

#include <QVector2D>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace vo {
namespace {

struct Layer {
    QSize soft;
    QVector2D step;
};

// The soft layer the device draws for a drawable: a sample every four pixels or a little closer, the first and
// last on the outermost pixels.
Layer layerFor(QSize px, float rx, float ry) {
    const QSize soft((px.width() - 2) / 4 + 2, (px.height() - 2) / 4 + 2);
    return {soft, QVector2D((rx - 1) / float(soft.width() - 1), (ry - 1) / float(soft.height() - 1))};
}

// Where the OpenGL scale-up samples for the pixel (x, y) counted from the top left: the texel position, between
// texel centres, in the layer's columns and in its rows counted from the top.
QPointF openGlSample(QSize px, const Layer& l, float rx, float ry, int x, int y) {
    const double sx = l.step.x(), sy = l.step.y();
    const double sw = l.soft.width(), sh = l.soft.height();
    // The program's map from the drawable's 0..1 coordinates to the texture's.
    const double mx = rx / (sx * sw), my = ry / (sy * sh);
    const double ox = (0.5 - 0.5 / sx) / sw, oy = (0.5 - 0.5 / sy) / sh;
    const int row = px.height() - 1 - y; // OpenGL counts rows from the bottom
    const double u = (x + 0.5) / px.width(), v = (row + 0.5) / px.height();
    const double tx = (u * mx + ox) * sw - 0.5, ty = (v * my + oy) * sh - 0.5;
    return {tx, (sh - 1) - ty};
}

QPointF serverSample(const XServerPresent::Mapping& m, int x, int y) {
    return {m.scaleX * (x + 0.5) + m.offsetX - 0.5, m.scaleY * (y + 0.5) + m.offsetY - 0.5};
}

TEST(SoftLayerOnServer, EveryPixelReadsWhereTheOpenGlPassReads) {
    struct Case {
        const char* name;
        QSize px;
        float rx, ry;
    };
    const Case cases[] = {
        {"1280x800", {1280, 800}, 1280, 800},
        {"odd size", {1366, 767}, 1366, 767},
        {"tall", {800, 1280}, 800, 1280},
        {"drawable twice the resolution", {2560, 1600}, 1280, 800},
    };
    for (const Case& c : cases) {
        const Layer l = layerFor(c.px, c.rx, c.ry);
        const XServerPresent::Mapping m = gldraw::softLayerOnServer(c.px, l.soft, l.step, c.rx, c.ry);
        const int w = c.px.width(), h = c.px.height();
        for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, h - 1), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w / 2, 3),
                               QPoint(17, h / 3), QPoint(w - 40, h - 41)}) {
            const QPointF gl = openGlSample(c.px, l, c.rx, c.ry, p.x(), p.y());
            const QPointF server = serverSample(m, p.x(), p.y());
            EXPECT_NEAR(server.x(), gl.x(), 1e-6) << c.name << " at " << p.x() << "," << p.y();
            EXPECT_NEAR(server.y(), gl.y(), 1e-6) << c.name << " at " << p.x() << "," << p.y();
        }
        // The outermost pixels read the outermost samples (to the step's float precision): scaling up never reaches
        // past the layer's edge.
        if (c.rx == float(w)) {
            EXPECT_NEAR(serverSample(m, 0, 0).x(), 0, 1e-4) << c.name;
            EXPECT_NEAR(serverSample(m, 0, 0).y(), 0, 1e-4) << c.name;
            EXPECT_NEAR(serverSample(m, w - 1, h - 1).x(), l.soft.width() - 1, 1e-4) << c.name;
            EXPECT_NEAR(serverSample(m, w - 1, h - 1).y(), l.soft.height() - 1, 1e-4) << c.name;
        }
    }
}

TEST(SoftLayerOnServer, WhatIsSentHoldsEveryTexelTheFilterReads) {
    const QSize px(1280, 800);
    const Layer l = layerFor(px, 1280, 800);
    const XServerPresent::Mapping m = gldraw::softLayerOnServer(px, l.soft, l.step, 1280, 800);
    // The band beyond the rim of a 1280x800 screen, as the device hands it over, and a lone rectangle.
    const std::vector<QRect> into = {QRect(0, 26, 1280, 150), QRect(0, 624, 1280, 150), QRect(26, 176, 150, 448),
                                     QRect(1104, 176, 150, 448), QRect(301, 402, 7, 3)};
    const std::vector<QRect> sent = XServerPresent::pixelsRead(into, m, l.soft);
    const QRect layer(QPoint(0, 0), l.soft);
    for (const QRect& r : into)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QPointF s = serverSample(m, x, y);
                const int tx = int(std::floor(s.x())), ty = int(std::floor(s.y()));
                for (const QPoint t :
                     {QPoint(tx, ty), QPoint(tx + 1, ty), QPoint(tx, ty + 1), QPoint(tx + 1, ty + 1)}) {
                    const QPoint clamped(std::clamp(t.x(), 0, layer.right()), std::clamp(t.y(), 0, layer.bottom()));
                    const bool held = std::any_of(sent.begin(), sent.end(),
                                                  [&](const QRect& part) { return part.contains(clamped); });
                    ASSERT_TRUE(held) << "pixel " << x << "," << y << " reads texel " << clamped.x() << ","
                                      << clamped.y();
                }
            }
    for (const QRect& part : sent) EXPECT_TRUE(layer.contains(part)) << "only the layer's own texels are sent";
}

} // namespace
} // namespace vo
