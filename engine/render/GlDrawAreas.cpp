#include "engine/render/GlDrawAreas.h"

#include <algorithm>
#include <cmath>

namespace vo::gldraw {

EdgeBand edgeBand(QSize sizePx, const AuraLayout::Uniforms& u) {
    const int w = sizePx.width(), h = sizePx.height();
    const float rx = u.resolution[0] > 0 ? u.resolution[0] : float(w);
    const float ry = u.resolution[1] > 0 ? u.resolution[1] : float(h);
    const float scale = std::max(float(w) / rx, float(h) / ry);
    const float minDim = std::min(rx, ry);
    const float notchDepth = (u.notchRect[1] > 0 && u.notchRect[2] > 0) ? u.notchRect[2] : 0.0f;
    EdgeBand b;
    b.depth = int(std::ceil(0.22f * minDim * scale)) + 2;
    b.topExtra = int(std::ceil(notchDepth * scale));
    // A corner rounder than the band is deep reaches farther in than the straight edges' band.
    const float radius = u.cornerRadius > 0 ? u.cornerRadius : 0.032f * minDim;
    if (radius * scale >= float(b.depth) || b.depth * 2 >= std::min(w, h) || 2 * b.depth + b.topExtra >= h) return {};
    // The rim is below 1/10000 deeper than 0.021 of the shorter side; in a rounded corner that depth is measured
    // from the arc, within the corner's square of the radius. The composite reaches a little deeper, past the
    // soft layer's steepest part, where scaling up its finished pixels would differ most from the full picture.
    b.rimDepth = std::min(int(std::ceil(0.03f * minDim * scale)) + 2, b.depth);
    b.cornerRimDepth = std::min(int(std::ceil((0.021f * minDim + radius) * scale)) + 2, b.depth);
    b.innerDepth = std::clamp(int(std::round(kInnerDepth * minDim * scale)), b.cornerRimDepth, b.depth);
    return b;
}

std::vector<QRect> ring(QSize sizePx, int outer, int inner, int topExtra) {
    const int w = sizePx.width(), h = sizePx.height();
    const int t0 = outer + (outer > 0 ? topExtra : 0), t1 = inner + topExtra;
    if (inner <= outer) return {};
    return {QRect(outer, outer, w - 2 * outer, inner - outer), QRect(outer, h - t1, w - 2 * outer, t1 - t0),
            QRect(outer, inner, inner - outer, h - inner - t1), QRect(w - inner, inner, inner - outer, h - inner - t1)};
}

std::vector<QRect> rimArea(QSize sizePx, const EdgeBand& band) {
    std::vector<QRect> rim = ring(sizePx, 0, band.rimDepth, band.topExtra);
    const int w = sizePx.width(), h = sizePx.height(), c = band.cornerRimDepth;
    for (const QRect& corner :
         {QRect(0, 0, c, c), QRect(w - c, 0, c, c), QRect(0, h - c, c, c), QRect(w - c, h - c, c, c)})
        rim.push_back(corner);
    return rim;
}

XServerPresent::Mapping softLayerOnServer(QSize sizePx, QSize soft, QVector2D step, float rx, float ry) {
    // The OpenGL scale-up reads, for the pixel whose centre is at c (origin bottom left), the texel position
    // c × r / (size × step) + 0.5 − 0.5 / step, sampling the texels on either side of that position − 0.5; the X
    // server reads the position its mapping gives for the pixel's centre the same way. Rows count from the top here.
    const double sx = double(step.x()), sy = double(step.y());
    const double ax = double(rx) / (double(sizePx.width()) * sx), ay = double(ry) / (double(sizePx.height()) * sy);
    XServerPresent::Mapping m;
    m.scaleX = ax;
    m.offsetX = 0.5 - 0.5 / sx;
    m.scaleY = ay;
    m.offsetY = double(soft.height()) - 0.5 + 0.5 / sy - double(sizePx.height()) * ay;
    return m;
}

std::vector<QRect> scaledBand(const std::vector<QRect>& band, QVector2D step, QSize bounds) {
    std::vector<QRect> out;
    for (const QRect& r : band) {
        const int x0 = std::max(int(std::floor(float(r.left()) / step.x())) - 1, 0);
        const int y0 = std::max(int(std::floor(float(r.top()) / step.y())) - 1, 0);
        const int x1 = std::min(int(std::ceil(float(r.right() + 1) / step.x())) + 2, bounds.width());
        const int y1 = std::min(int(std::ceil(float(r.bottom() + 1) / step.y())) + 2, bounds.height());
        out.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
    return out;
}

QRect pointerArea(QSize sizePx, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail) {
    if (trail.count <= 0) return {};
    // The program's pixel is uv × resolution; the scissor counts viewport pixels.
    const float scale = std::max(-uniforms.notchScale, 1.0f);
    const float rx = uniforms.resolution[0], ry = uniforms.resolution[1];
    const float sx = rx > 0 ? float(sizePx.width()) / rx : 1.0f, sy = ry > 0 ? float(sizePx.height()) / ry : 1.0f;
    float low[2] = {trail.boundsMin[0], trail.boundsMin[1]}, high[2] = {trail.boundsMax[0], trail.boundsMax[1]};
    if (trail.count == 1) {
        const Float4 tip = trail.pointAt(0);
        for (int k = 0; k < 2; ++k) {
            low[k] = std::max(low[k], tip[size_t(k)] - kEmberReach);
            high[k] = std::min(high[k], tip[size_t(k)] + kEmberReach);
        }
    }
    const int x0 = std::max(int(std::floor((low[0] * scale + rx * 0.5f) * sx)) - 2, 0);
    const int y0 = std::max(int(std::floor((low[1] * scale + ry * 0.5f) * sy)) - 2, 0);
    const int x1 = std::min(int(std::ceil((high[0] * scale + rx * 0.5f) * sx)) + 2, sizePx.width());
    const int y1 = std::min(int(std::ceil((high[1] * scale + ry * 0.5f) * sy)) + 2, sizePx.height());
    if (x1 <= x0 || y1 <= y0) return {};
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace vo::gldraw
