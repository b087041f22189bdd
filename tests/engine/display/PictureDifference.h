#pragma once
// Pixel-by-pixel comparison of two pictures of the glow, and the picture a frame makes on the desktop, for the
// display tests that hold what reaches the screen against the frame drawn whole.
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace vo::test {

struct Difference {
    int largest = 0;      // largest difference of one channel
    double mean = 0;      // mean over every channel of every pixel
    double overThree = 0; // share of pixels with a channel more than 3 apart
    int litPixels = 0;    // pixels the reference lights at all
};

// Two pictures of the same size in a 4-byte format; `a` is the reference.
inline Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    long long sum = 0, over = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const uchar*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const uchar*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            int worst = 0;
            for (int k = 0; k < 4; ++k) {
                const int diff = std::abs(int(pa[4 * x + k]) - int(pb[4 * x + k]));
                worst = std::max(worst, diff);
                sum += diff;
            }
            d.largest = std::max(d.largest, worst);
            if (worst > 3) ++over;
            if (pa[4 * x + 3] > 0) ++d.litPixels;
        }
    }
    const double n = double(a.width()) * a.height();
    d.mean = double(sum) / (4 * n);
    d.overThree = double(over) / n;
    return d;
}

// Saves the picture as NAME.png into $VO_RENDER_DUMP, when set.
inline void dump(const QImage& img, const std::string& name) {
    if (const char* dir = std::getenv("VO_RENDER_DUMP"))
        img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// The compositor's "over": the frame's premultiplied colour plus the desktop times one minus its alpha.
inline QImage laidOver(const QImage& frame, const QImage& desktop) {
    QImage out(desktop.size(), QImage::Format_RGB32);
    for (int y = 0; y < desktop.height(); ++y)
        for (int x = 0; x < desktop.width(); ++x) {
            const QRgb d = desktop.pixel(x, y), f = frame.pixel(x, y);
            const int a = qAlpha(f);
            auto over = [&](int src, int dst) { return std::min(255, src + (dst * (255 - a) + 127) / 255); };
            out.setPixel(x, y, qRgb(over(qRed(f), qRed(d)), over(qGreen(f), qGreen(d)), over(qBlue(f), qBlue(d))));
        }
    return out;
}

} // namespace vo::test
