/*
 * Paints a shape on the processor and blurs it, keeping its own colours or turning it into a
 * one-colour shadow. renderShapeBlur picks a working resolution with blurScale, paints into an
 * image padded by blurReach, and sends the pixels through convolve twice with the weights from
 * blurKernel. Lengths are in item pixels until multiplied by the scale; kernel positions and image
 * sizes are in working pixels. The result carries the offset and size at which the image has to be
 * drawn to line up with the shape.
 */
#include "app/ui/kit/ShapeBlur.h"

#include "app/ui/kit/LaptopPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace vo {

namespace {

// A drop shadow divides the blurred alpha by this (its "thickness" at no spread).
constexpr float kShadowThickness = 0.98f;

// Taps on each side of the centre. Radius 8 with no sample count gives 17 samples and so 8 taps; 9
// samples give 4.
int kernelTaps(const ShapeBlur& look) {
    const int samples = look.samples > 0 ? look.samples : 2 * int(look.radius) + 1;
    return std::max(0, samples / 2);
}

// The deviation in item pixels.
qreal deviation(const ShapeBlur& look) {
    if (look.deviation > 0) return look.deviation;
    if (look.radius <= 0) return 0;
    const int taps = kernelTaps(look);
    if (taps == 0) return 0;
    // The Gaussian is defined in tap steps, and radius / taps is the length of one step. Radius 8
    // with 8 taps gives about 2.7; with 4 taps the steps are 2 pixels long and the deviation about
    // 5.4.
    return std::max(0.00001, (look.radius + 1) / 3.3333) * look.radius / taps;
}

QPainterPath rounded(const QRectF& box, qreal r) {
    QPainterPath path;
    // Needs a box without negative sides, or clamp's bounds would cross. renderShapeBlur returns
    // early on empty sizes, and outlinePath tests the inner box before asking for it.
    r = std::clamp<qreal>(r, 0, std::min(box.width(), box.height()) / 2);
    path.addRoundedRect(box, r, r);
    return path;
}

QPainterPath painterPath(const PathElements& elements) {
    QPainterPath path;
    for (const PathElement& e : elements) {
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

QPainterPath bodyPath(const ShapeBlur& look) {
    const QRectF box(QPointF(0, 0), look.size);
    if (!look.notch) return rounded(box, look.cornerRadius);
    return painterPath(notchPath(box, look.cornerRadius));
}

// The ribbon in short pieces, each in the colour of the fill at its place; only its two ends are rounded.
void drawRibbon(QPainter& painter, const ShapeBlur& look) {
    std::vector<std::pair<double, QColor>> stops;
    for (const auto& [position, colour] : look.fill) stops.emplace_back(position, colour);
    const std::vector<RibbonPiece> pieces = ribbonPieces(look.size, 16);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Round caps at the inner joints would reach over the neighbouring piece and show as
        // darker spots in translucent colours.
        const bool end = i == 0 || i + 1 == pieces.size();
        const QColor colour = stops.empty() ? QColor(Qt::black) : gradientColorAt(stops, pieces[i].position);
        painter.setPen(QPen(colour, look.lineWidth, Qt::SolidLine, end ? Qt::RoundCap : Qt::FlatCap));
        painter.drawPath(painterPath(pieces[i].path));
    }
}

// The outline inside the edge of the rounded rectangle.
QPainterPath outlinePath(const ShapeBlur& look) {
    const qreal w = look.size.width();
    const qreal h = look.size.height();
    const qreal lw = look.lineWidth;
    QPainterPath path = rounded(QRectF(0, 0, w, h), look.cornerRadius);
    // The inner rectangle cuts the hole, and the odd-even rule leaves it unfilled. A 40 × 20 shape
    // with line width 3 and radius 8 gets a 34 × 14 hole of radius 5; at width 10 no hole is left
    // and the whole shape is filled.
    if (lw * 2 < std::min(w, h)) {
        path.addPath(rounded(QRectF(lw, lw, w - 2 * lw, h - 2 * lw), std::max<qreal>(0, look.cornerRadius - lw)));
        path.setFillRule(Qt::OddEvenFill);
    }
    return path;
}

// Callers pass at least one stop. The gradient runs from the top-left to the bottom-right corner
// of the shape, or straight down for verticalFill.
QBrush brushOf(const ShapeBlur& look, const QGradientStops& stops) {
    if (stops.size() == 1) return stops.front().second;
    QLinearGradient gradient(0, 0, look.verticalFill ? 0 : look.size.width(), look.size.height());
    gradient.setStops(stops);
    return gradient;
}

// One pass of the separable blur along rows or columns, over `channels` interleaved floats. Each output value
// sums its taps in the kernel's order, as a plain per-pixel loop would; the loops run over whole rows for each
// tap, so that the compiler can work on many pixels at once (this runs as a room's first frame is made).
void convolve(std::vector<float>& data, int width, int height, int channels, const std::vector<float>& kernel,
              bool alongRows) {
    const int centre = int(kernel.size() / 2);
    const std::size_t rowLength = std::size_t(width) * channels;
    std::vector<float> out(data.size(), 0.0f);
    if (alongRows) {
        for (int y = 0; y < height; ++y) {
            const float* line = &data[std::size_t(y) * rowLength];
            float* target = &out[std::size_t(y) * rowLength];
            for (int k = 0; k < int(kernel.size()); ++k) {
                const float weight = kernel[std::size_t(k)];
                if (weight == 0.0f) continue;
                const int shift = k - centre;
                // Limits the pixels to those whose source lies inside the row, so what is beyond
                // the edge counts as transparent. In a row of 100, shift -3 covers 3 to 99 and
                // shift 3 covers 0 to 96; a shift wider than the row covers nothing.
                const int from = std::max(0, -shift);
                const int to = std::min(width, width - shift);
                if (from >= to) continue;
                const float* source = line + std::ptrdiff_t(shift) * channels;
                for (std::size_t j = std::size_t(from) * channels; j < std::size_t(to) * channels; ++j)
                    target[j] += weight * source[j];
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            float* target = &out[std::size_t(y) * rowLength];
            for (int k = 0; k < int(kernel.size()); ++k) {
                const float weight = kernel[std::size_t(k)];
                const int from = y + k - centre;
                if (weight == 0.0f || from < 0 || from >= height) continue;
                const float* source = &data[std::size_t(from) * rowLength];
                for (std::size_t j = 0; j < rowLength; ++j) target[j] += weight * source[j];
            }
        }
    }
    // The result goes back into the caller's buffer, so a second call blurs the output of the
    // first.
    data.swap(out);
}

} // namespace

qreal blurReach(const ShapeBlur& look) {
    // Must match the three deviations at which blurKernel cuts its taps, since the padding is
    // derived from this.
    if (look.deviation > 0) return 3 * look.deviation;
    return std::max<qreal>(0, look.radius);
}

qreal blurScale(const ShapeBlur& look) {
    const qreal dpr = look.devicePixelRatio > 0 ? look.devicePixelRatio : 1;
    const qreal d = deviation(look) * dpr;
    // A wide blur leaves little fine detail, so it is worked out at half or quarter resolution to
    // save time. Deviation 6 at pixel ratio 2 is 12 device pixels, which gives a scale of 0.5;
    // deviation 2 at ratio 1 stays at full scale.
    return d >= 12 ? dpr / 4 : d >= 3 ? dpr / 2 : dpr;
}

std::vector<float> blurKernel(const ShapeBlur& look, qreal scale) {
    const qreal d = deviation(look);
    // A single weight of 1 means no blur. This also catches a tap count of zero, which would
    // otherwise be divided by below.
    if (d <= 0) return {1.0f};
    std::vector<std::pair<qreal, qreal>> taps; // position in working pixels, weight
    if (look.deviation > 0) {
        const int reach = int(std::ceil(3 * d));
        for (int k = -reach; k <= reach; ++k) taps.emplace_back(k * scale, std::exp(-qreal(k * k) / (2 * d * d)));
    } else {
        // The drop shadow's taps: k pixels apart in the kernel's own units, stretched to reach `radius`.
        const int count = kernelTaps(look);
        const qreal dev = std::max(0.00001, (look.radius + 1) / 3.3333);
        const qreal spread = look.radius / count;
        for (int k = -count; k <= count; ++k)
            taps.emplace_back(k * spread * scale, std::exp(-qreal(k * k) / (2 * dev * dev)));
    }
    // The first tap is the farthest to the left, and the taps are symmetric. The length is odd,
    // which puts position 0 at index half, where convolve takes its centre. Deviation 2 at scale 1
    // reaches 6, so half is 7 and the kernel has 15 entries.
    const int half = int(std::ceil(std::abs(taps.front().first))) + 1;
    std::vector<float> kernel(std::size_t(2 * half + 1), 0.0f);
    qreal total = 0;
    for (const auto& [position, weight] : taps) {
        // A tap between two pixels is shared between them, as a linear texture read would.
        const qreal at = position + half;
        const int left = int(std::floor(at));
        // With half 3, a tap at 1.5 falls at 4.5 and gives half its weight to entry 4 and half to
        // entry 5.
        const qreal right = at - left;
        kernel[std::size_t(left)] += float(weight * (1 - right));
        if (right > 0) kernel[std::size_t(left + 1)] += float(weight * right);
        total += weight;
    }
    // Weights that sum to 1 keep the level of an evenly filled area unchanged.
    for (float& w : kernel) w = float(w / total);
    return kernel;
}

BlurredShapeImage renderShapeBlur(const ShapeBlur& look) {
    BlurredShapeImage result;
    if (look.size.width() <= 0 || look.size.height() <= 0) return result;
    const qreal scale = blurScale(look);
    // Room for the blur to fade out on each side, plus a pixel for smoothed edges. A 100 × 50
    // shape with deviation 4 at ratio 1 gets a pad of 13 and scale 0.5, so 126 × 76 item pixels
    // become a 63 × 38 image.
    const qreal pad = std::ceil(blurReach(look)) + 1;
    const int width = std::max(1, int(std::ceil((look.size.width() + 2 * pad) * scale)));
    const int height = std::max(1, int(std::ceil((look.size.height() + 2 * pad) * scale)));

    QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaling comes before translating so that the pad is measured in item pixels; the other
        // order would move the shape by working pixels.
        painter.scale(scale, scale);
        painter.translate(pad, pad);
        painter.setPen(Qt::NoPen);
        // An outline without a fill is painted alone, so its inside stays empty. With neither, the
        // body is painted black, which gives a shadow its alpha. A ribbon ignores the outline.
        const bool hasOutline = !look.ribbon && look.lineWidth > 0 && !look.outline.isEmpty();
        if (look.ribbon) {
            drawRibbon(painter, look);
        } else if (!look.fill.isEmpty() || !hasOutline) {
            painter.setBrush(look.fill.isEmpty() ? QBrush(Qt::black) : brushOf(look, look.fill));
            painter.drawPath(bodyPath(look));
        }
        if (hasOutline) {
            painter.setBrush(brushOf(look, look.outline));
            painter.drawPath(outlinePath(look));
        }
    }

    // A shadow needs only the alpha, a quarter of the data. Otherwise the colours stay
    // premultiplied, so transparent pixels add no dark fringe when they are mixed in.
    const int channels = look.shadow ? 1 : 4;
    std::vector<float> data(std::size_t(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            float* px = &data[(std::size_t(y) * width + x) * channels];
            if (look.shadow) {
                px[0] = float(qAlpha(row[x])) / 255.0f;
            } else {
                px[0] = float(qRed(row[x])) / 255.0f;
                px[1] = float(qGreen(row[x])) / 255.0f;
                px[2] = float(qBlue(row[x])) / 255.0f;
                px[3] = float(qAlpha(row[x])) / 255.0f;
            }
        }
    }
    const std::vector<float> kernel = blurKernel(look, scale);
    if (kernel.size() > 1) {
        convolve(data, width, height, channels, kernel, true);
        convolve(data, width, height, channels, kernel, false);
    }

    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    const auto level = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const float shadowAlpha = float(look.shadowColor.alphaF());
    const float shadowRed = float(look.shadowColor.redF());
    const float shadowGreen = float(look.shadowColor.greenF());
    const float shadowBlue = float(look.shadowColor.blueF());
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float* px = &data[(std::size_t(y) * width + x) * channels];
            if (look.shadow) {
                // Coverage 0.49 becomes 0.5 after the division; with a shadow alpha of 0.4 that is
                // 0.2, stored as 51. The colour is multiplied by a because the image format is
                // premultiplied.
                const float a = std::min(1.0f, px[0] / kShadowThickness) * shadowAlpha;
                row[x] = qRgba(level(shadowRed * a), level(shadowGreen * a), level(shadowBlue * a), level(a));
            } else {
                const int a = level(px[3]);
                // In a premultiplied pixel no colour may exceed the alpha, which separate rounding
                // of the channels could otherwise cause.
                row[x] = qRgba(std::min(a, level(px[0])), std::min(a, level(px[1])), std::min(a, level(px[2])), a);
            }
        }
    }
    result.image = out;
    result.topLeft = QPointF(-pad, -pad);
    // Taken from the rounded-up pixel counts rather than the requested size, so the image isn't
    // squeezed. A padded height of 77 at scale 0.5 gives 39 rows, drawn 78 high.
    result.drawnSize = QSizeF(width / scale, height / scale);
    return result;
}

} // namespace vo
