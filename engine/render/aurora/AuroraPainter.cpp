#include "engine/render/aurora/AuroraPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vo::AuroraPainter {

int bandWidthPx(double scale) { return std::max(8, static_cast<int>(std::lround(44 * std::max(scale, 1.0)))); }

namespace {

// One pass of a horizontal or vertical running-sum box blur over the four bytes of each pixel.
void boxPass(QImage& image, int radius, bool horizontal) {
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * radius + 1;
    std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::uint32_t& {
            return horizontal ? reinterpret_cast<std::uint32_t*>(image.scanLine(l))[i]
                              : reinterpret_cast<std::uint32_t*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length) return;
            const std::uint32_t p = line[static_cast<std::size_t>(i)];
            for (int c = 0; c < 4; ++c) sum[c] += sign * static_cast<int>((p >> (8 * c)) & 0xff);
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < length; ++i) {
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c) out |= static_cast<std::uint32_t>(sum[c] / window) << (8 * c);
            at(i) = out;
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace

void blur(QImage& image, int radius) {
    if (radius < 1 || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
}

std::vector<QRect> bandRects(QSize size, int bandPx) {
    const int w = size.width(), h = size.height();
    const int b = std::min({bandPx, w / 2, h / 2});
    if (b <= 0) return {QRect(QPoint(0, 0), size)};
    return {QRect(0, 0, w, b), QRect(0, h - b, w, b), QRect(0, b, b, h - 2 * b), QRect(w - b, b, b, h - 2 * b)};
}

QImage ribbonMask(QSize size, double radiusPx, double scale, double opacityScale) {
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    if (size.isEmpty()) return mask;
    const double s = std::max(scale, 1.0);
    const QRectF outline = QRectF(QPointF(0, 0), QSizeF(size));
    const auto stroke = [&](QImage& into, double widthPx, double alpha) {
        QPainter p(&into);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgbF(1, 1, 1, static_cast<float>(std::clamp(alpha * opacityScale, 0.0, 1.0))));
        pen.setWidthF(widthPx);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(outline, radiusPx, radiusPx);
    };
    // The bloom: a wide band, blurred at a quarter of the size (cheap) and scaled back up.
    const QSize small((size.width() + 3) / 4, (size.height() + 3) / 4);
    QImage bloom(small, QImage::Format_ARGB32_Premultiplied);
    bloom.fill(Qt::transparent);
    {
        QPainter p(&bloom);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgbF(1, 1, 1, static_cast<float>(std::clamp(0.55 * opacityScale, 0.0, 1.0))));
        pen.setWidthF(36 * s / 4);
        p.setPen(pen);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(small)), radiusPx / 4, radiusPx / 4);
    }
    blur(bloom, std::max(1, static_cast<int>(std::lround(4 * s))));
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(outline, bloom);
    }
    QImage body(size, QImage::Format_ARGB32_Premultiplied);
    body.fill(Qt::transparent);
    stroke(body, 12 * s, 0.85);
    // Only the bands hold the body: blur them alone.
    const int band = bandWidthPx(s);
    for (const QRect& r : bandRects(size, band)) {
        QImage part = body.copy(r);
        blur(part, std::max(1, static_cast<int>(std::lround(2 * s))));
        QPainter p(&body);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(r.topLeft(), part);
    }
    {
        QPainter p(&mask);
        p.drawImage(0, 0, body);
    }
    stroke(mask, 2.5 * s, 0.9); // the thin bright line at the very edge
    return mask;
}

namespace {

// The colour at perimeter fraction `f` (0...1 clockwise from the top-left corner) of the palette turned by
// `turns`: the colours spread evenly around the edge and blend into each other, the last back into the first.
QColor colorAt(const std::vector<QColor>& colors, double f) {
    const double n = static_cast<double>(colors.size());
    double x = std::fmod(f, 1.0) * n;
    if (x < 0) x += n;
    const std::size_t i = static_cast<std::size_t>(x) % colors.size();
    const double t = x - std::floor(x);
    const QColor& a = colors[i];
    const QColor& b = colors[(i + 1) % colors.size()];
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

void paintFrame(QImage& target, const QImage& mask, const std::vector<QColor>& colors, double turns, int bandPx) {
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const auto bands = bandRects(mask.size(), bandPx);
    // Outside the bands the mask is clear; the target keeps its clear centre from the first frame.
    for (const QRect& r : bands) p.drawImage(r.topLeft(), mask, r);
    if (colors.empty()) return;
    // The colours run around the edge like a turning colour wheel. Each band gets a linear gradient along its
    // edge (far cheaper per pixel than a conical one), with a stop wherever a palette colour sits.
    const double w = mask.width(), h = mask.height();
    const double perimeter = 2 * (w + h);
    struct Edge {
        QPointF from, to; // along the edge, clockwise
        double start;     // perimeter fraction at `from`
        double length;    // perimeter fraction covered
    };
    const Edge edges[4] = {{{0, 0}, {w, 0}, 0, w / perimeter},
                           {{0, h}, {0, 0}, (2 * w + h) / perimeter, h / perimeter},
                           {{w, 0}, {w, h}, w / perimeter, h / perimeter},
                           {{w, h}, {0, h}, (w + h) / perimeter, w / perimeter}};
    // bandRects order: top, bottom, left, right.
    const int order[4] = {0, 3, 1, 2};
    const double n = static_cast<double>(colors.size());
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    for (std::size_t k = 0; k < bands.size() && k < 4; ++k) {
        const Edge& e = edges[order[k]];
        QLinearGradient gradient(e.from, e.to);
        gradient.setColorAt(0, colorAt(colors, e.start - turns));
        gradient.setColorAt(1, colorAt(colors, e.start + e.length - turns));
        // Stops at every palette position inside this edge.
        const double first = std::ceil((e.start - turns) * n);
        for (double j = first; j / n < e.start + e.length - turns; ++j) {
            const double at = (j / n - (e.start - turns)) / e.length;
            if (at > 0 && at < 1) gradient.setColorAt(at, colorAt(colors, j / n));
        }
        p.fillRect(bands[k], gradient);
    }
}

double envelope(double t, double duration, bool hold, bool animate) {
    if (t <= 0) return 0;
    const double rise = std::min(t / 0.25, 1.0);
    if (hold) {
        if (!animate) return rise;
        const double breath = 0.86 + 0.14 * std::cos(2 * std::numbers::pi * t / 2.4);
        return rise * breath;
    }
    const double fall = std::clamp((duration - t) / 0.35, 0.0, 1.0);
    return std::min(rise, fall);
}

} // namespace vo::AuroraPainter
