/*
 * Paints the two halo pictures, the pointer's comet and the notch outline, as premultiplied
 * images. Both follow one order: a wide gradient stroke on a clear image, a blur unless low power
 * is on, then a thin bright stroke that stays sharp because it comes after the blur. The notch
 * picture ends with the housing cut out.
 */
#include "engine/render/aurora/AuroraHalos.h"

#include "engine/render/aurora/AuroraPainter.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vo::AuroraHalos {

namespace {

// Spreads the colours evenly over 0...1: three colours land at 0, 0.5 and 1. With one colour
// `last` is held at 1 to avoid dividing by zero, and the same colour is set at both ends.
template <typename Gradient> void addStops(Gradient& gradient, const std::vector<QColor>& colors) {
    if (colors.empty()) {
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, Qt::white);
        return;
    }
    const double last = static_cast<double>(std::max<std::size_t>(colors.size() - 1, 1));
    for (std::size_t i = 0; i < colors.size(); ++i) gradient.setColorAt(static_cast<double>(i) / last, colors[i]);
    if (colors.size() == 1) gradient.setColorAt(1, colors.front());
}

// Strokes `path` over `image` in the first colour (white without colours) at 0.9 opacity, round-capped.
void strokeBright(QImage& image, const QPainterPath& path, const std::vector<QColor>& colors, double widthPx) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor bright = colors.empty() ? QColor(Qt::white) : colors.front();
    bright.setAlphaF(0.9f);
    p.setPen(QPen(bright, widthPx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A new QImage has uninitialised pixels, so it is filled before anything is drawn over it.
QImage clearImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

void gaussianBlur(QImage& image, double sigmaPx) {
    if (!(sigmaPx > 0.3)) return;
    // Three box passes of width w spread like a Gaussian with σ² = (w² − 1) / 4.
    const double w = std::sqrt(4 * sigmaPx * sigmaPx + 1);
    // For a sigma of 5, w is about 10.05 and (w − 1) / 2 about 4.52, so the radius is 5 and the
    // real window 11 pixels wide.
    AuroraPainter::blur(image, std::max(1, static_cast<int>(std::lround((w - 1) / 2))));
}

QImage pointerComet(QSize sizePx, QPointF centrePx, double scale, const std::vector<QColor>& colors, bool lowPower) {
    const double s = std::max(scale, 1.0);
    const double radius = 22 * s;
    const QRectF circle(centrePx.x() - radius, centrePx.y() - radius, 2 * radius, 2 * radius);
    const auto arc = [&](double fraction) {
        QPainterPath path;
        path.arcMoveTo(circle, 0);
        path.arcTo(circle, 0, 360 * fraction);
        return path;
    };
    QImage soft = clearImage(sizePx);
    {
        // The block ends this painter before the blur rewrites the pixels.
        QPainter p(&soft);
        p.setRenderHint(QPainter::Antialiasing);
        QConicalGradient wheel(centrePx, 90);
        addStops(wheel, colors);
        QPen pen(QBrush(wheel), 9 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(arc(0.36));
    }
    if (!lowPower) gaussianBlur(soft, 5 * s);
    strokeBright(soft, arc(0.28), colors, 2.2 * s);
    return soft;
}

QImage notchHalo(QSize sizePx, double scale, const NotchContour& contour, const std::vector<QColor>& colors,
                 bool lowPower) {
    if (!contour.outline || sizePx.isEmpty()) return {};
    const double s = std::max(scale, 1.0);
    // Points with the origin at the bottom left to device pixels with the origin at the top left.
    const QTransform toImage = QTransform::fromScale(s, -s) * QTransform::fromTranslate(0, sizePx.height());
    // At scale 2 in a 100-pixel-high view, the point (10, 5) maps to (20, 90).
    const QPainterPath outline = toImage.map(*contour.outline);
    const QRectF housing = toImage.mapRect(contour.housing);

    QImage glow = clearImage(sizePx);
    {
        QPainter p(&glow);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient diagonal(QPointF(0, 0), QPointF(sizePx.width(), sizePx.height()));
        addStops(diagonal, colors);
        p.setPen(QPen(QBrush(diagonal), 10 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(outline);
    }
    if (!lowPower) gaussianBlur(glow, 5 * s);
    strokeBright(glow, outline, colors, 2.5 * s);
    // The cut-out: the housing stays dark.
    QPainter p(&glow);
    // Clear mode makes the covered pixels transparent whatever the brush, which removes the stroke
    // and blur that spread inward.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(housing, Qt::transparent);
    return glow;
}

} // namespace vo::AuroraHalos
