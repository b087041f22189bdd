#include "engine/render/aurora/AuroraRibbon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vo {

namespace {

constexpr double pi = std::numbers::pi;

// Signed distance of (x, y) (from the middle) into a rounded box of half size (hx, hy) and corner radius r:
// positive inside.
double depthInto(double x, double y, double hx, double hy, double r) {
    const double qx = std::abs(x) - hx + r, qy = std::abs(y) - hy + r;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return -(std::min(std::max(qx, qy), 0.0) + outside - r);
}

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// How much of a stroke between depths a and b (a < b) covers depth d after a blur of standard deviation sigma.
double strokeCover(double d, double a, double b, double sigma) {
    if (sigma < 0.5) {
        // Crisp, with a one-pixel antialiased border.
        const auto edge = [&](double e) { return std::clamp(d - e + 0.5, 0.0, 1.0); };
        return std::max(0.0, edge(a) - edge(b));
    }
    return std::max(0.0, normalCdf((d - a) / sigma) - normalCdf((d - b) / sigma));
}

std::uint32_t wheelColor(const std::vector<QColor>& colors, double turn) {
    if (colors.empty()) return 0xffffff;
    const double f = turn * static_cast<double>(colors.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(f), colors.size() - 1);
    const std::size_t j = std::min(i + 1, colors.size() - 1);
    const double t = f - static_cast<double>(i);
    const QColor& a = colors[i];
    const QColor& b = colors[j];
    const auto mix = [t](int x, int y) { return static_cast<std::uint32_t>(std::lround(x + (y - x) * t)); };
    return (mix(a.red(), b.red()) << 16) | (mix(a.green(), b.green()) << 8) | mix(a.blue(), b.blue());
}

// Premultiplied layer pixel of colour `rgb` at strength `a` (0...256), as 0...255 channels.
struct Px {
    int a, r, g, b;
};
inline Px layer(std::uint32_t rgb, int a) {
    const int alpha = std::min(255, a);
    return {alpha, static_cast<int>(((rgb >> 16) & 0xff) * a) >> 8, static_cast<int>(((rgb >> 8) & 0xff) * a) >> 8,
            static_cast<int>((rgb & 0xff) * a) >> 8};
}
inline int screen(int x, int y) { return x + y - (x * y + 127) / 255; }
inline Px screen(const Px& d, const Px& s) {
    return {screen(d.a, s.a), screen(d.r, s.r), screen(d.g, s.g), screen(d.b, s.b)};
}
inline Px over(const Px& d, const Px& s) {
    const int k = 255 - s.a;
    return {s.a + (d.a * k + 127) / 255, s.r + (d.r * k + 127) / 255, s.g + (d.g * k + 127) / 255,
            s.b + (d.b * k + 127) / 255};
}

} // namespace

std::array<AuroraRibbon::Ring, 3> AuroraRibbon::recipe(const std::vector<QColor>& primary,
                                                       const std::vector<QColor>& secondary,
                                                       const std::vector<QColor>& specular, double opacityScale,
                                                       bool lowPower) {
    const auto opacity = [&](double f) { return static_cast<double>(static_cast<float>(f) * float(opacityScale)); };
    return {Ring{primary, opacity(0.86), lowPower ? 0.0 : 34.0, -10, 46},
            Ring{secondary, opacity(0.92), lowPower ? 0.0 : 14.0, -3, 20},
            Ring{specular, opacity(0.96), lowPower ? 0 : 2.2, 0.5, 4.5}};
}

AuroraRibbon::AuroraRibbon(QSize sizePx, double scale, double cornerRadiusPt, const std::array<Ring, 3>& rings,
                           bool screenBlend)
    : size_(sizePx), scale_(std::max(scale, 1.0)), screenBlend_(screenBlend) {
    const int W = std::max(sizePx.width(), 0), H = std::max(sizePx.height(), 0);
    halfWidthPx_ = W / 2.0;
    halfHeightPx_ = H / 2.0;
    if (W == 0 || H == 0) return;
    const double r = std::clamp(cornerRadiusPt * scale_, 0.0, std::min(halfWidthPx_, halfHeightPx_));

    // Each ring's stroke (between two depths) and softness in device pixels, and how deep it reaches.
    struct Band {
        double a, b, sigma, reach;
    };
    std::array<Band, 3> bands{};
    for (int k = 0; k < 3; ++k) {
        const Ring& ring = rings[static_cast<std::size_t>(k)];
        const double mid = ring.insetPt * scale_, half = ring.widthPt * scale_ / 2, sigma = ring.blurPt * scale_;
        bands[static_cast<std::size_t>(k)] = {mid - half, mid + half, sigma, mid + half + 3 * sigma + 1};
    }
    double reachPx = std::max({bands[0].reach, bands[1].reach, bands[2].reach});
    // Depths below 0 (corner pixels outside the curve) and the bloom's swell move the look-ups by this much.
    const double marginPx = 0.025 * std::max(halfWidthPx_, halfHeightPx_) + 0.42 * r + 2;
    swellMarginSteps_ = static_cast<int>(std::ceil(marginPx * depthSteps));
    const int lutSize = static_cast<int>(std::ceil((reachPx + 2 * marginPx) * depthSteps)) + 1;
    for (int k = 0; k < 3; ++k) {
        const Band& band = bands[static_cast<std::size_t>(k)];
        const double opacity = std::clamp(rings[static_cast<std::size_t>(k)].opacity, 0.0, 1.0);
        auto& lut = strength_[static_cast<std::size_t>(k)];
        lut.resize(static_cast<std::size_t>(lutSize));
        for (int i = 0; i < lutSize; ++i) {
            const double d = static_cast<double>(i - swellMarginSteps_) / depthSteps;
            lut[static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(std::lround(256 * opacity * strokeCover(d, band.a, band.b, band.sigma)));
        }
        auto& wheel = wheel_[static_cast<std::size_t>(k)];
        wheel.resize(angleSteps);
        for (int s = 0; s < angleSteps; ++s)
            wheel[static_cast<std::size_t>(s)] =
                wheelColor(rings[static_cast<std::size_t>(k)].colors, static_cast<double>(s) / angleSteps);
    }

    // The reach, tightened to the deepest step any ring lights at all (the swell can bring the bloom's light up
    // to the margin deeper).
    int lit = 0;
    for (const auto& lut : strength_)
        for (int i = lutSize - 1; i > lit; --i)
            if (lut[static_cast<std::size_t>(i)] > 0) {
                lit = i;
                break;
            }
    reachPx = std::min(reachPx, static_cast<double>(lit - swellMarginSteps_) / depthSteps + 3);
    const int R = static_cast<int>(std::min<double>(std::ceil(reachPx), std::min(W, H) / 2.0 + 1));
    const int Rc = std::min({R, W / 2 + W % 2, H / 2 + H % 2});
    reachRects_ = {QRect(0, 0, W, Rc), QRect(0, H - Rc, W, Rc)};
    if (H - 2 * Rc > 0) {
        reachRects_.push_back(QRect(0, Rc, Rc, H - 2 * Rc));
        reachRects_.push_back(QRect(W - Rc, Rc, Rc, H - 2 * Rc));
    }

    // Which rings reach a depth, in look-up steps: the specular line and the body end long before the bloom.
    specularEnd_ = static_cast<int>(std::ceil(bands[2].reach * depthSteps)) + swellMarginSteps_;
    bodyEnd_ = static_cast<int>(std::ceil(bands[1].reach * depthSteps)) + swellMarginSteps_;
    std::size_t capacity = 0;
    for (const QRect& rect : reachRects_) capacity += static_cast<std::size_t>(rect.width()) * rect.height();
    packed_.reserve(capacity);
    drift_.reserve(capacity);
    const double stepsPerRadian = angleSteps / (2 * pi);
    // Moving the wheel's middle by (ox, oy) turns a pixel's angle by (py·ox − px·oy) / r², kept per pixel in
    // 1/256 steps per device pixel.
    const auto fixed = [&](double v) {
        return static_cast<std::int16_t>(std::clamp(std::lround(v * stepsPerRadian * 256), -32767L, 32767L));
    };
    for (const QRect& rect : reachRects_)
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            Run run{static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(W) +
                        static_cast<std::uint32_t>(rect.left()),
                    0};
            const auto close = [&] {
                if (run.length > 0) runs_.push_back(run);
            };
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const double px = x + 0.5 - halfWidthPx_, py = halfHeightPx_ - (y + 0.5); // y up from the middle
                const double d = depthInto(px, py, halfWidthPx_, halfHeightPx_, r);
                if (d >= reachPx) {
                    close();
                    run = {static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(W) +
                               static_cast<std::uint32_t>(x) + 1,
                           0};
                    continue;
                }
                // Angle from straight down, counter-clockwise.
                double phi = std::atan2(px, -py);
                if (phi < 0) phi += 2 * pi;
                const double r2 = std::max(px * px + py * py, 1.0);
                // Negative depths (corner pixels outside the curve) keep their own strength through the margin.
                const std::uint32_t depth = static_cast<std::uint32_t>(
                    std::clamp(static_cast<int>(std::lround(d * depthSteps)) + swellMarginSteps_, 0, lutSize - 1));
                const std::uint32_t angle =
                    static_cast<std::uint32_t>(static_cast<int>(phi * stepsPerRadian) & (angleSteps - 1));
                const std::uint32_t side = std::min(x, W - 1 - x) * H < std::min(y, H - 1 - y) * W ? 1 : 0;
                packed_.push_back(depth | (angle << 16) | (side << 31));
                drift_.push_back({fixed(py / r2), fixed(-px / r2)});
                ++run.length;
            }
            close();
        }
    pixelCount_ = packed_.size();
}

AuroraRibbon::Pose AuroraRibbon::rounded(const Pose& pose) const {
    Pose out;
    for (std::size_t k = 0; k < 3; ++k)
        out.angles[k] = std::round(pose.angles[k] / (2 * pi) * angleSteps) / angleSteps * (2 * pi);
    const double quarterSteps = std::max(halfWidthPx_, halfHeightPx_) * depthSteps;
    out.swell = quarterSteps > 0 ? std::round(pose.swell * quarterSteps) / quarterSteps : 1;
    const double step = depthSteps * scale_;
    out.drift = QPointF(std::round(pose.drift.x() * step) / step, std::round(pose.drift.y() * step) / step);
    return out;
}

void AuroraRibbon::paint(QImage& target, const Pose& pose) const {
    if (screenBlend_)
        paintWith<true>(target, pose);
    else
        paintWith<false>(target, pose);
}

template <bool screenBlend> void AuroraRibbon::paintWith(QImage& target, const Pose& pose) const {
    if (target.size() != size_ || packed_.empty()) return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied) return;
    auto* pixels = reinterpret_cast<std::uint32_t*>(target.bits());
    const int mask = angleSteps - 1;
    int turn[3];
    for (std::size_t k = 0; k < 3; ++k) turn[k] = static_cast<int>(std::lround(pose.angles[k] / (2 * pi) * angleSteps));
    // The bloom scaled by s about the middle: a pixel at depth d sees the unscaled bloom at depth
    // d / s + half · (1 − 1 / s), half being the half size across the nearer edge.
    const double s = pose.swell > 0 ? pose.swell : 1;
    const int inverse = static_cast<int>(std::lround(65536 / s));
    const int shift[2] = {static_cast<int>(std::lround(halfHeightPx_ * (1 - 1 / s) * depthSteps)),
                          static_cast<int>(std::lround(halfWidthPx_ * (1 - 1 / s) * depthSteps))};
    // The drift in quarter device pixels.
    const int driftX = static_cast<int>(std::lround(pose.drift.x() * scale_ * 4));
    const int driftY = static_cast<int>(std::lround(pose.drift.y() * scale_ * 4));
    const int last = static_cast<int>(strength_[0].size()) - 1;
    const int margin = swellMarginSteps_;
    // The bloom's strength by depth for this scale, for pixels nearer the top or bottom (0) and nearer a side (1).
    std::array<std::vector<std::uint32_t>, 2> bloomByDepth;
    for (int side = 0; side < 2; ++side) {
        auto& table = bloomByDepth[static_cast<std::size_t>(side)];
        table.resize(strength_[0].size());
        for (int depth = 0; depth <= last; ++depth)
            table[static_cast<std::size_t>(depth)] = strength_[0][static_cast<std::size_t>(
                std::clamp((((depth - margin) * inverse) >> 16) + shift[side] + margin, 0, last))];
    }

    const auto* bodyStrength = strength_[1].data();
    const auto* specularStrength = strength_[2].data();
    const auto* bloomWheel = wheel_[0].data();
    const auto* bodyWheel = wheel_[1].data();
    const auto* specularWheel = wheel_[2].data();
    const std::uint32_t* bloomAt[2] = {bloomByDepth[0].data(), bloomByDepth[1].data()};
    const auto blend = [](const Px& d, const Px& l) {
        if constexpr (screenBlend)
            return screen(d, l);
        else
            return over(d, l);
    };

    const std::uint32_t specularEnd = static_cast<std::uint32_t>(specularEnd_);
    const std::uint32_t bodyEnd = static_cast<std::uint32_t>(bodyEnd_);
    std::size_t i = 0;
    for (const Run& run : runs_) {
        std::uint32_t* out = pixels + run.offset;
        for (std::uint32_t k = 0; k < run.length; ++k, ++i) {
            const std::uint32_t p = packed_[i];
            const std::uint32_t depth = p & 0xffffu;
            const int angle = static_cast<int>((p >> 16) & 0x7fffu);
            const std::uint32_t bloom = bloomWheel[(angle - turn[0]) & mask];
            const std::uint32_t a = bloomAt[p >> 31][depth];
            if (depth >= bodyEnd) {
                // The bloom alone: two channels per multiply.
                const std::uint32_t rb = (((bloom & 0xff00ffu) * a) >> 8) & 0xff00ffu;
                const std::uint32_t g = (((bloom & 0x00ff00u) * a) >> 8) & 0x00ff00u;
                out[k] = (std::min(a, 255u) << 24) | rb | g;
                continue;
            }
            const Drift& drift = drift_[i];
            const int bodyAngle = angle + ((drift.x * driftX + drift.y * driftY) >> 10);
            Px px = blend(layer(bloom, static_cast<int>(a)),
                          layer(bodyWheel[(bodyAngle - turn[1]) & mask], bodyStrength[depth]));
            if (depth < specularEnd)
                px = blend(px, layer(specularWheel[(angle - turn[2]) & mask], specularStrength[depth]));
            out[k] = (static_cast<std::uint32_t>(std::min(px.a, 255)) << 24) |
                     (static_cast<std::uint32_t>(std::min(px.r, px.a)) << 16) |
                     (static_cast<std::uint32_t>(std::min(px.g, px.a)) << 8) |
                     static_cast<std::uint32_t>(std::min(px.b, px.a));
        }
    }
}

} // namespace vo
