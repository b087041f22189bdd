/*
 * Lays out the parts of a device picture inside an offered size, and builds the curves, colours
 * and SVG text to draw it with. No state is kept between calls. ribbonPieces cuts the curve from
 * ribbonPath and gives each piece a position, which gradientColorAt can turn into a colour;
 * svgPathData writes path elements out as text.
 */
#include "app/ui/kit/LaptopPicture.h"

#include <QStringList>

#include <algorithm>

namespace vo {

namespace {

QRectF centred(QPointF centre, double w, double h) { return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h); }

} // namespace

LaptopPicture laptopPicture(double width, double height) {
    LaptopPicture p;
    // The smaller of what the frame's width and height allow, held to 240 to 468. A 400 × 300
    // frame allows 364 by width and about 474.8 by height, so d is 364, L is 223.86 and the screen
    // is 336 wide.
    p.d = std::min(468.0, std::max(240.0, std::min(width - 36.0, (height - 8.0) / 0.615)));
    p.L = 0.615 * p.d;
    p.iw = p.d - 28;
    p.ih = p.L - 36;
    p.n = std::min(0.16 * p.iw, 74.0);
    p.lid = QRectF((width - p.d) / 2, (height - p.L) / 2, p.d, p.L);
    p.screen = QRectF(14, 18, p.iw, p.ih);

    const double d = p.d, L = p.L;
    // The strips lie flush inside the screen's edges: centre 29 and height 22 cover y 18 to 40,
    // and the screen starts at 18. Changing the screen's margins means changing these offsets too.
    p.stripTop = centred({d / 2, 29}, p.iw, 22);
    p.stripBottom = centred({d / 2, L - 29}, p.iw, 22);
    p.stripLeft = centred({25, L / 2}, 22, p.ih);
    p.stripRight = centred({d - 25, L / 2}, 22, p.ih);
    p.notch = centred({d / 2, 23.5}, p.n + 34, 37);
    p.window = centred({0.555 * d, 0.55 * L}, 0.42 * p.iw, 0.38 * p.ih);
    p.pointer = centred({0.7 * d - 18, 0.7 * L + 12}, 108, 74);
    p.markLeft = centred({15.5, L / 2}, 3, 20);
    p.markRight = centred({d - 15.5, L / 2}, 3, 20);
    p.markBottom = centred({d / 2, L - 19.5}, 20, 3);
    p.cameraDot = {d / 2, 22};
    // Centred under the lid, its centre 10 points below the lid's bottom edge.
    p.floorShadow = centred({width / 2, height / 2 + L / 2 + 10}, 0.7 * d, 14);
    return p;
}

PathElements notchPath(const QRectF& rect, double bottomRadius) {
    const QRectF r = rect.normalized();
    // Normalizing first keeps both sides at zero or more, so clamp's upper bound can't fall below
    // its lower one. In a 70 × 20 rectangle a radius of 15 becomes 10.
    const double radius = std::clamp(bottomRadius, 0.0, 0.5 * std::min(r.width(), r.height()));
    const double minX = r.left(), minY = r.top(), maxX = r.right(), maxY = r.bottom();
    return {
        {PathElement::move, {{minX, minY}}},
        {PathElement::line, {{maxX, minY}}},
        {PathElement::line, {{maxX, maxY - radius}}},
        {PathElement::quad, {{maxX, maxY}, {maxX - radius, maxY}}},
        {PathElement::line, {{minX + radius, maxY}}},
        {PathElement::quad, {{minX, maxY}, {minX, maxY - radius}}},
        {PathElement::close, {}},
    };
}

PathElements ribbonPath(const QSizeF& size) {
    const double sx = size.width() / 108.0, sy = size.height() / 74.0;
    return {
        {PathElement::move, {{10 * sx, 60 * sy}}},
        {PathElement::cubic, {{36 * sx, 58 * sy}, {46 * sx, 24 * sy}, {78 * sx, 22 * sy}}},
    };
}

std::vector<RibbonPiece> ribbonPieces(const QSizeF& size, int count) {
    const PathElements whole = ribbonPath(size);
    const QPointF p0 = whole[0].points[0], p1 = whole[1].points[0], p2 = whole[1].points[1], p3 = whole[1].points[2];
    auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    // The derivative, for the control points of each piece (a cubic's piece over [a, b] is again a cubic).
    auto tangent = [&](double t) {
        const double u = 1 - t;
        return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
    };
    // The gradient axis runs from the grid's bottom-left corner to its top-right corner.
    const QPointF from(0, size.height()), axis(size.width(), -size.height());
    const double axisLength2 = axis.x() * axis.x() + axis.y() * axis.y();
    std::vector<RibbonPiece> pieces;
    count = std::max(1, count);
    for (int i = 0; i < count; ++i) {
        // Control points sit a third of the piece's parameter length along the tangent at each
        // end; with count 1, h is 1/3 and the first one comes out as p1 again. Neighbours compute
        // their shared end from the same fraction, so they meet exactly.
        const double a = double(i) / count, b = double(i + 1) / count, h = (b - a) / 3;
        const QPointF start = at(a), end = at(b);
        const QPointF mid = at((a + b) / 2) - from;
        RibbonPiece piece;
        piece.path = {{PathElement::move, {start}},
                      {PathElement::cubic, {start + h * tangent(a), end - h * tangent(b), end}}};
        // Projects the piece's middle on the gradient axis. At 108 × 74 with count 1 the middle is
        // (41.75, 41), which gives 6951 / 17140, about 0.41. A zero size has no axis and gives 0.
        piece.position =
            axisLength2 > 0 ? std::clamp((mid.x() * axis.x() + mid.y() * axis.y()) / axisLength2, 0.0, 1.0) : 0.0;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

QColor gradientColorAt(const std::vector<std::pair<double, QColor>>& stops, double position) {
    if (stops.empty()) return QColor(Qt::transparent);
    if (position <= stops.front().first) return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const auto& [p1, c1] = stops[i];
        // Stops at the first segment whose end isn't passed: with stops at 0, 0.5 and 1, position
        // 0.75 mixes the last two equally. Where two stops share a position, that exact position
        // takes the earlier colour.
        if (position > p1) continue;
        const auto& [p0, c0] = stops[i - 1];
        const double f = p1 > p0 ? (position - p0) / (p1 - p0) : 1.0;
        auto mix = [f](double x, double y) { return float(x + (y - x) * f); };
        return QColor::fromRgbF(mix(c0.redF(), c1.redF()), mix(c0.greenF(), c1.greenF()), mix(c0.blueF(), c1.blueF()),
                                mix(c0.alphaF(), c1.alphaF()));
    }
    return stops.back().second;
}

QString svgPathData(const PathElements& path) {
    // Indexed by PathElement::Kind, so the letters must keep the enum's order.
    static const char* const letters[] = {"M", "L", "Q", "C", "Z"};
    QStringList parts;
    for (const PathElement& element : path) {
        QString part = QString::fromLatin1(letters[element.kind]);
        for (const QPointF& point : element.points)
            part += QStringLiteral(" %1 %2").arg(point.x(), 0, 'g', 8).arg(point.y(), 0, 'g', 8);
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace vo
