/*
 * Computes where the small overlay windows sit and how drawing inside them is described. Inputs
 * mix units: housing sizes and profile resolutions are in pixels, while frames and pointer
 * positions are in points, so every function converts with a backing scale of at least 1. Vertical
 * coordinates grow upwards, which puts a screen's top edge at its largest y. Each layout copies
 * the screen's profile and then overwrites the parts that differ for the smaller window.
 */
#include "engine/SurfaceLayouts.h"
#include <algorithm>
#include <cmath>

namespace vo {

namespace {

// An infinite or NaN scale becomes 1 and smaller values are raised to 1, so dividing by the result
// never enlarges a length.
double scaleOf(const DisplayProfile& p) {
    return std::isfinite(p.backingScaleFactor) ? std::max(p.backingScaleFactor, 1.0) : 1.0;
}

} // namespace

std::optional<NotchSurfaceLayout> NotchSurfaceLayout::make(const DisplayProfile& screenProfile,
                                                           const QRectF& screenFrame, double margin) {
    const NotchGeometry& notch = screenProfile.notch;
    // The comparisons are negated so that a NaN width or height is rejected too.
    if (!notch.isPresent() || !(screenFrame.width() > 1) || !(screenFrame.height() > 1)) return std::nullopt;
    const double m = margin > 0 ? margin : 0; // a negative margin counts as none

    const double s = scaleOf(screenProfile);
    const double wPt = notch.widthPx / s, hPt = notch.heightPx / s;
    const double cx = notch.centerOffsetXPx / s + midX(screenFrame);

    // Both sides are clipped to the screen. A 400 px housing at scale 2 is 200 points wide, and a
    // margin of 60 makes the window 320 wide when nothing is clipped.
    const double left = std::max(minX(screenFrame), cx - wPt / 2 - m);
    const double right = std::min(cx + wPt / 2 + m, maxX(screenFrame));
    const double width = right - left;
    // A zero margin leaves the width equal to the housing's and therefore yields no layout.
    if (!(width > wPt)) return std::nullopt;
    const double height = std::min(m + hPt, screenFrame.height());
    if (!(height > hPt)) return std::nullopt;

    NotchSurfaceLayout layout;
    layout.frame = QRectF(left, maxY(screenFrame) - height, width, height);
    layout.profile = screenProfile;
    layout.profile.resolutionPx = QSizeF(width * s, height * s);
    layout.profile.backingScaleFactor = s;
    layout.profile.cornerRadiusPx = notch.cornerRadiusPx;
    // Clipping on one side moves the window's middle away from the housing's, so the offset is
    // measured again from the new frame.
    layout.profile.notch.centerOffsetXPx = float((cx - midX(layout.frame)) * s);
    return layout;
}

std::optional<PointerSurfaceLayout> PointerSurfaceLayout::make(const DisplayProfile& screenProfile,
                                                               const QPointF& pointer, const QRectF& screenFrame) {
    if (!(screenFrame.width() > 1) || !(screenFrame.height() > 1) || !isFinitePoint(pointer)) return std::nullopt;
    const QSizeF size(std::min(screenFrame.width(), maxSide), std::min(screenFrame.height(), maxSide));
    double x = pointer.x() - size.width() / 2, y = pointer.y() - size.height() / 2;
    // The box is never larger than the screen, so the two limits cannot cross. With the screen
    // starting at 0 and the pointer at x = 0, a 240-point box moves from -120 to 0, and the shader
    // vector carries the remaining offset of -120 points times the scale.
    x = std::min(std::max(x, minX(screenFrame)), maxX(screenFrame) - size.width());
    y = std::min(std::max(y, minY(screenFrame)), maxY(screenFrame) - size.height());

    const double s = scaleOf(screenProfile);
    PointerSurfaceLayout layout;
    layout.frame = QRectF(QPointF(x, y), size);
    layout.profile = screenProfile;
    layout.profile.resolutionPx = QSizeF(size.width() * s, size.height() * s);
    layout.profile.backingScaleFactor = s;
    layout.profile.cornerRadiusPx = 0;
    layout.profile.notch = NotchGeometry::zero();
    layout.shaderVector = makeShaderVector(pointer, std::nullopt, layout.frame, s);
    return layout;
}

std::array<float, 4> PointerSurfaceLayout::makeShaderVector(const QPointF& pointer, const std::optional<QPointF>& trail,
                                                            const QRectF& frame, double scale) {
    const double s = std::isfinite(scale) ? std::max(scale, 1.0) : 1.0;
    const QPointF t = trail.value_or(pointer);
    return {float(s * (pointer.x() - midX(frame))), float(s * (pointer.y() - midY(frame))),
            float(s * (t.x() - midX(frame))), float(s * (t.y() - midY(frame)))};
}

QPointF PointerSurfaceLayout::follow(const QPointF& previous, const QPointF& target, double dt, double maxLag) {
    if (!isFinitePoint(previous) || !isFinitePoint(target)) return target;
    // A negative or NaN time step keeps k at 0, so the point does not ease. Steps above 0.1 s use
    // the factor for 0.1 s, since 13 * 0.1 = 1.3.
    double k = 0;
    if (dt > 0.1)
        k = 0.7274682069659875; // 1 − e^−1.3
    else if (dt >= 0)
        k = 1 - std::exp(-13 * dt);
    const QPointF g = previous + k * (target - previous);
    const QPointF lag = g - target;
    const double distance = std::hypot(lag.x(), lag.y());
    // Shortens the lag but keeps its direction: 100 points behind with a limit of 50 is scaled by
    // 0.5.
    if (distance > maxLag && distance > 0.001) return target + lag * (maxLag / distance);
    return g;
}

QPointF PointerSurfaceLayout::pointFromShaderVector(const std::array<float, 4>& vector, double scale,
                                                    const QSizeF& frameSize) {
    // Undoes makeShaderVector, so it needs the same scale and the size of the same frame.
    const double s = std::isfinite(scale) ? std::max(scale, 1.0) : 1.0;
    return {vector[0] / s + frameSize.width() / 2, vector[1] / s + frameSize.height() / 2};
}

NotchContour NotchContour::make(const DisplayProfile& screenProfile, const QRectF& viewBounds) {
    NotchContour contour;
    const NotchGeometry& notch = screenProfile.notch;
    if (!notch.isPresent() || !(viewBounds.width() > 1) || !(viewBounds.height() > 1)) return contour;

    const double s = scaleOf(screenProfile);
    const double wPt = notch.widthPx / s, hPt = notch.heightPx / s;
    const double cx = notch.centerOffsetXPx / s + viewBounds.width() / 2;
    const double left = cx - wPt / 2, right = left + wPt;
    const double top = viewBounds.height(), bottom = top - hPt;
    // Capping the radius at the height and half the width keeps the two bottom curves from
    // overlapping.
    const double r = std::min({hPt, wPt / 2, notch.cornerRadiusPx / s});

    QPainterPath path;
    path.moveTo(left, top);
    path.lineTo(left, bottom + r);
    path.quadTo(left, bottom, left + r, bottom);
    path.lineTo(right - r, bottom);
    path.quadTo(right, bottom, right, bottom + r);
    path.lineTo(right, top);
    contour.outline = path;
    contour.housing = QRectF(left, bottom, wPt, hPt);
    return contour;
}

} // namespace vo
