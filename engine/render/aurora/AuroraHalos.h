#pragma once
#include "engine/SurfaceLayouts.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <vector>

namespace vo::AuroraHalos {

// The pointer's comet, not yet turned: a soft arc over the first 36 % of a 22-point circle about `centrePx`,
// coloured by a colour wheel about the pointer, with a thin bright core over the first 28 % in the first colour
// (white without colours). `scale` is device pixels per point; low power leaves the arc unblurred.
QImage pointerComet(QSize sizePx, QPointF centrePx, double scale, const std::vector<QColor>& colors, bool lowPower);

// The notch halo of a view of `sizePx` (device pixels) at `scale`: a soft stroke along the housing's outline,
// coloured by a diagonal gradient, with a rim in the first colour; nothing is ever drawn over the housing itself.
// `contour` is in the view's points with the origin at its bottom left. Null without an outline.
QImage notchHalo(QSize sizePx, double scale, const NotchContour& contour, const std::vector<QColor>& colors,
                 bool lowPower);

// A box blur of three passes whose spread matches a Gaussian of standard deviation `sigmaPx`, on a premultiplied
// image, in place.
void gaussianBlur(QImage& image, double sigmaPx);

} // namespace vo::AuroraHalos
