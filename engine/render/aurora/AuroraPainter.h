#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

namespace vo::AuroraPainter {

// The software glow: a soft ribbon along a rounded rectangle, coloured by a colour wheel that turns slowly
// around the edge.
// The ribbon's shape is painted and blurred once per window size (the mask); each frame only recolours the
// band where the mask is not clear, so a frame costs a fraction of a full-window repaint.

// How far the ribbon reaches in from the edge, device pixels.
int bandWidthPx(double scale);

// The alpha mask of the ribbon for a window of `size` device pixels: a wide blurred bloom, the body band and a
// thin bright line, inside a rounded rectangle of `radiusPx`. White, premultiplied; `opacityScale` dims it.
QImage ribbonMask(QSize size, double radiusPx, double scale, double opacityScale);

// The rectangles of `size` that can hold ribbon pixels (the four edge bands).
std::vector<QRect> bandRects(QSize size, int bandPx);

// Paints one frame onto `target` (same size as the mask): the mask recoloured by the colours
// `colors` running around the edge (the first repeated at the end so the circle closes) rotated by `turns`.
void paintFrame(QImage& target, const QImage& mask, const std::vector<QColor>& colors, double turns, int bandPx);

// Box-blurs the alpha and colour channels of a premultiplied image in place: three passes approximate a
// Gaussian of about `radius` pixels.
void blur(QImage& image, int radius);

// The glow's opacity envelope at `t` seconds: rises over the first 0.25 s, and for a plain glow of `duration`
// falls to 0 over its last 0.35 s; a held glow breathes between 0.72 and 1 every 2.4 s (steady at 1 without
// motion).
double envelope(double t, double duration, bool hold, bool animate);

} // namespace vo::AuroraPainter
