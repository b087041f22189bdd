#include "engine/render/aurora/AuroraPainter.h"

#include <QConicalGradient>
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
    stroke(mask, 2.5 * s, 0.9);  // the thin bright line at the very edge
    return mask;
}

void paintFrame(QImage& target, const QImage& mask, const std::vector<QColor>& colors, double turns, int bandPx) {
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const auto bands = bandRects(mask.size(), bandPx);
    // Outside the bands the mask is clear; the target keeps its clear centre from the first frame.
    for (const QRect& r : bands) p.drawImage(r.topLeft(), mask, r);
    if (colors.empty()) return;
    const QPointF centre(mask.width() / 2.0, mask.height() / 2.0);
    QConicalGradient gradient(centre, std::fmod(turns, 1.0) * 360.0);
    const std::size_t n = colors.size();
    for (std::size_t i = 0; i <= n; ++i)
        gradient.setColorAt(static_cast<double>(i) / static_cast<double>(n), colors[i % n]);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    for (const QRect& r : bands) p.fillRect(r, gradient);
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
