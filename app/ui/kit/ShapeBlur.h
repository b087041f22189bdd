#pragma once
#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <vector>

namespace vo {

// A soft shape drawn on the processor: a rounded rectangle (or a camera-notch outline, or the pointer ribbon) with a
// fill and an outline inside its edge, each a colour or a gradient, then blurred. The studio's shadows and glows are
// such shapes; drawn here once per size, they cost no shader compilation and no render passes when a window opens.
struct ShapeBlur {
    QSizeF size;            // the shape's box, in item pixels
    qreal cornerRadius = 0; // circular corners, clamped to half the shorter side
    bool notch = false;     // the camera housing's outline instead, `cornerRadius` rounding its lower corners
    // The pointer ribbon's curve instead, stroked `lineWidth` wide with round ends, each stretch in the colour of
    // `fill` at its place along the curve (no outline).
    bool ribbon = false;
    QGradientStops fill;       // the body's colours; empty: none when there is an outline, else opaque
    QGradientStops outline;    // the outline's colours, over the body
    qreal lineWidth = 0;       // the outline's width, inside the edge
    bool verticalFill = false; // gradients run from the top edge to the bottom edge, else corner to corner
    // The blur: `radius` and `samples` as a Gaussian drop shadow takes them (deviation (radius + 1) / 3.3333,
    // samples / 2 taps each side, samples 0 meaning 2 * radius + 1); or, when `deviation` is set, a Gaussian of that
    // deviation in item pixels.
    qreal radius = 0;
    int samples = 0;
    qreal deviation = 0;
    // Set: a shadow, the shape's blurred alpha in this colour; else the blurred shape in its own colours.
    bool shadow = false;
    QColor shadowColor = Qt::black;
    qreal devicePixelRatio = 1;

    bool operator==(const ShapeBlur&) const = default;
};

struct BlurredShapeImage {
    QImage image;     // premultiplied; drawn stretched over `rect`
    QPointF topLeft;  // where the image's top-left corner lies, relative to the shape's box, in item pixels
    QSizeF drawnSize; // the size it is drawn at, in item pixels
};

// The kernel, one weight per working pixel from -(size / 2) to +(size / 2), summing to 1. `scale` is working
// pixels per item pixel.
std::vector<float> blurKernel(const ShapeBlur& look, qreal scale);
// How far the blur reaches beyond the shape, in item pixels.
qreal blurReach(const ShapeBlur& look);
// Working pixels per item pixel: wide blurs are computed at a lower resolution, which a blur that wide does not
// show.
qreal blurScale(const ShapeBlur& look);

BlurredShapeImage renderShapeBlur(const ShapeBlur& look);

} // namespace vo
