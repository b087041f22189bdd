#include "app/ui/kit/ShapeBlur.h"

#include "app/ui/kit/MacPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vo {

namespace {

// A drop shadow divides the blurred alpha by this (its "thickness" at no spread).
constexpr float kShadowThickness = 0.98f;

int kernelTaps(const ShapeBlur& spec) {
    const int samples = spec.samples > 0 ? spec.samples : 2 * int(spec.radius) + 1;
    return std::max(0, samples / 2);
}

// The deviation in item pixels.
qreal deviation(const ShapeBlur& spec) {
    if (spec.deviation > 0) return spec.deviation;
    if (spec.radius <= 0) return 0;
    const int taps = kernelTaps(spec);
    if (taps == 0) return 0;
    return std::max(0.00001, (spec.radius + 1) / 3.3333) * spec.radius / taps;
}

QPainterPath rounded(const QRectF& box, qreal r) {
    QPainterPath path;
    r = std::clamp<qreal>(r, 0, std::min(box.width(), box.height()) / 2);
    path.addRoundedRect(box, r, r);
    return path;
}

QPainterPath bodyPath(const ShapeBlur& spec) {
    const QRectF box(QPointF(0, 0), spec.size);
    if (!spec.notch) return rounded(box, spec.cornerRadius);
    QPainterPath path;
    for (const PathElement& e : notchPath(box, spec.cornerRadius)) {
        switch (e.kind) {
        case PathElement::move: path.moveTo(e.points.back()); break;
        case PathElement::line: path.lineTo(e.points.back()); break;
        case PathElement::quad: path.quadTo(e.points[0], e.points.back()); break;
        case PathElement::cubic: path.cubicTo(e.points[0], e.points[1], e.points.back()); break;
        case PathElement::close: path.closeSubpath(); break;
        }
    }
    return path;
}

// The outline inside the edge of the rounded rectangle.
QPainterPath outlinePath(const ShapeBlur& spec) {
    const qreal w = spec.size.width();
    const qreal h = spec.size.height();
    const qreal lw = spec.lineWidth;
    QPainterPath path = rounded(QRectF(0, 0, w, h), spec.cornerRadius);
    if (lw * 2 < std::min(w, h)) {
        path.addPath(rounded(QRectF(lw, lw, w - 2 * lw, h - 2 * lw), std::max<qreal>(0, spec.cornerRadius - lw)));
        path.setFillRule(Qt::OddEvenFill);
    }
    return path;
}

QBrush brushOf(const ShapeBlur& spec, const QGradientStops& stops) {
    if (stops.size() == 1) return stops.front().second;
    QLinearGradient gradient(0, 0, spec.verticalFill ? 0 : spec.size.width(), spec.size.height());
    gradient.setStops(stops);
    return gradient;
}

// One pass of the separable blur along rows (`stride` 1) or columns, over `channels` interleaved floats.
void convolve(std::vector<float>& data, int width, int height, int channels, const std::vector<float>& kernel,
              bool alongRows) {
    const int centre = int(kernel.size() / 2);
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    std::vector<float> line(std::size_t(length) * channels);
    std::vector<float> out(line.size());
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            const std::size_t at = alongRows ? std::size_t(l) * width + i : std::size_t(i) * width + l;
            for (int c = 0; c < channels; ++c) line[std::size_t(i) * channels + c] = data[at * channels + c];
        }
        std::fill(out.begin(), out.end(), 0.0f);
        for (int i = 0; i < length; ++i) {
            const int from = std::max(0, centre - i);
            const int to = std::min(int(kernel.size()), length - i + centre);
            for (int k = from; k < to; ++k) {
                const float weight = kernel[std::size_t(k)];
                const float* source = &line[std::size_t(i + k - centre) * channels];
                float* target = &out[std::size_t(i) * channels];
                for (int c = 0; c < channels; ++c) target[c] += weight * source[c];
            }
        }
        for (int i = 0; i < length; ++i) {
            const std::size_t at = alongRows ? std::size_t(l) * width + i : std::size_t(i) * width + l;
            for (int c = 0; c < channels; ++c) data[at * channels + c] = out[std::size_t(i) * channels + c];
        }
    }
}

} // namespace

qreal blurReach(const ShapeBlur& spec) {
    if (spec.deviation > 0) return 3 * spec.deviation;
    return std::max<qreal>(0, spec.radius);
}

qreal blurScale(const ShapeBlur& spec) {
    const qreal dpr = spec.devicePixelRatio > 0 ? spec.devicePixelRatio : 1;
    const qreal d = deviation(spec) * dpr;
    return d >= 12 ? dpr / 4 : d >= 3 ? dpr / 2 : dpr;
}

std::vector<float> blurKernel(const ShapeBlur& spec, qreal scale) {
    const qreal d = deviation(spec);
    if (d <= 0) return {1.0f};
    std::vector<std::pair<qreal, qreal>> taps; // position in working pixels, weight
    if (spec.deviation > 0) {
        const int reach = int(std::ceil(3 * d));
        for (int k = -reach; k <= reach; ++k) taps.emplace_back(k * scale, std::exp(-qreal(k * k) / (2 * d * d)));
    } else {
        // The drop shadow's taps: k pixels apart in the kernel's own units, stretched to reach `radius`.
        const int count = kernelTaps(spec);
        const qreal dev = std::max(0.00001, (spec.radius + 1) / 3.3333);
        const qreal spread = spec.radius / count;
        for (int k = -count; k <= count; ++k)
            taps.emplace_back(k * spread * scale, std::exp(-qreal(k * k) / (2 * dev * dev)));
    }
    const int half = int(std::ceil(std::abs(taps.front().first))) + 1;
    std::vector<float> kernel(std::size_t(2 * half + 1), 0.0f);
    qreal total = 0;
    for (const auto& [position, weight] : taps) {
        // A tap between two pixels is shared between them, as a linear texture read would.
        const qreal at = position + half;
        const int left = int(std::floor(at));
        const qreal right = at - left;
        kernel[std::size_t(left)] += float(weight * (1 - right));
        if (right > 0) kernel[std::size_t(left + 1)] += float(weight * right);
        total += weight;
    }
    for (float& w : kernel) w = float(w / total);
    return kernel;
}

BlurredShapeImage renderShapeBlur(const ShapeBlur& spec) {
    BlurredShapeImage result;
    if (spec.size.width() <= 0 || spec.size.height() <= 0) return result;
    const qreal scale = blurScale(spec);
    const qreal pad = std::ceil(blurReach(spec)) + 1;
    const int width = std::max(1, int(std::ceil((spec.size.width() + 2 * pad) * scale)));
    const int height = std::max(1, int(std::ceil((spec.size.height() + 2 * pad) * scale)));

    QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(pad, pad);
        painter.setPen(Qt::NoPen);
        const bool hasOutline = spec.lineWidth > 0 && !spec.outline.isEmpty();
        if (!spec.fill.isEmpty() || !hasOutline) {
            painter.setBrush(spec.fill.isEmpty() ? QBrush(Qt::black) : brushOf(spec, spec.fill));
            painter.drawPath(bodyPath(spec));
        }
        if (hasOutline) {
            painter.setBrush(brushOf(spec, spec.outline));
            painter.drawPath(outlinePath(spec));
        }
    }

    const int channels = spec.shadow ? 1 : 4;
    std::vector<float> data(std::size_t(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            float* px = &data[(std::size_t(y) * width + x) * channels];
            if (spec.shadow) {
                px[0] = float(qAlpha(row[x])) / 255.0f;
            } else {
                px[0] = float(qRed(row[x])) / 255.0f;
                px[1] = float(qGreen(row[x])) / 255.0f;
                px[2] = float(qBlue(row[x])) / 255.0f;
                px[3] = float(qAlpha(row[x])) / 255.0f;
            }
        }
    }
    const std::vector<float> kernel = blurKernel(spec, scale);
    if (kernel.size() > 1) {
        convolve(data, width, height, channels, kernel, true);
        convolve(data, width, height, channels, kernel, false);
    }

    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    const auto level = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const float shadowAlpha = float(spec.shadowColor.alphaF());
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float* px = &data[(std::size_t(y) * width + x) * channels];
            if (spec.shadow) {
                const float a = std::min(1.0f, px[0] / kShadowThickness) * shadowAlpha;
                row[x] = qRgba(level(float(spec.shadowColor.redF()) * a), level(float(spec.shadowColor.greenF()) * a),
                               level(float(spec.shadowColor.blueF()) * a), level(a));
            } else {
                const int a = level(px[3]);
                row[x] = qRgba(std::min(a, level(px[0])), std::min(a, level(px[1])), std::min(a, level(px[2])), a);
            }
        }
    }
    result.image = out;
    result.topLeft = QPointF(-pad, -pad);
    result.drawnSize = QSizeF(width / scale, height / scale);
    return result;
}

} // namespace vo
