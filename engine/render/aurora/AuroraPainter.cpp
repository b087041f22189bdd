/*
 * Blurs an image with running sums, adding one pixel and dropping one per step instead of summing
 * the whole window. Each pass copies a line aside, slides the window along the copy and writes the
 * averages back.
 */
#include "engine/render/aurora/AuroraPainter.h"

#include <cstdint>
#include <vector>

namespace vo::AuroraPainter {

namespace {

// One pass of a horizontal or vertical running-sum box blur over the four bytes of each pixel.
void boxPass(QImage& image, int radius, bool horizontal) {
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * radius + 1;
    // Reading from a copy keeps already blurred pixels out of later sums.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::uint32_t& {
            return horizontal ? reinterpret_cast<std::uint32_t*>(image.scanLine(l))[i]
                              : reinterpret_cast<std::uint32_t*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Pixels beyond the line count as transparent, yet the divisor stays the full window,
            // so light fades toward the borders.
            if (i < 0 || i >= length) return;
            const std::uint32_t p = line[static_cast<std::size_t>(i)];
            for (int c = 0; c < 4; ++c) sum[c] += sign * static_cast<int>((p >> (8 * c)) & 0xff);
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < length; ++i) {
            std::uint32_t out = 0;
            // The four channels are treated alike and round down, so a premultiplied colour stays
            // at or below its alpha.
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

} // namespace vo::AuroraPainter
