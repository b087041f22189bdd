#pragma once

#include "engine/render/AuraLayout.h"
#include "platform/XServerPresent.h"

#include <QRect>
#include <QSize>
#include <QVector2D>
#include <vector>

// What a frame of the glow can light, in viewport pixels with the origin at the bottom left: the drawing is
// scissored to these areas and the windows are shaped to them, so that nothing else is drawn or sent.
namespace vo::gldraw {

// A held screen edge changes little deeper than a tenth of the shorter side (at most a few levels in 0.1 s, where
// the wash is faint): once it has faded in, that part is drawn and sent again only about every 0.1 s of glow time
// (every third frame at 30 frames a second); the part nearer the edge, every frame.
inline constexpr float kInnerDepth = 0.1f;

// A rectangle of a drawable `heightPx` high, with the origin moved from the bottom left to the top left.
inline QRect fromTop(const QRect& r, int heightPx) {
    return QRect(r.x(), heightPx - r.y() - r.height(), r.width(), r.height());
}

// The band along the screen edge that the wash can light: 0.22 of the shorter side deep (and the camera
// housing's height more at the top), and the depth within which the rim shows.
struct EdgeBand {
    int depth = 0;          // 0: the band covers the whole drawable
    int topExtra = 0;       // the camera housing
    int rimDepth = 0;       // along the straight edges
    int cornerRimDepth = 0; // in the corners, where the rounded edge lies farther in
    int innerDepth = 0;     // where the slowly changing inner part begins
};
EdgeBand edgeBand(QSize sizePx, const AuraLayout::Uniforms& u);

// The rectangles of the ring between `inner` and `outer` pixels in from every edge (the top edge `topExtra` more).
std::vector<QRect> ring(QSize sizePx, int outer, int inner, int topExtra);

// The rim's rectangles: the ring within `rimDepth` of every edge and the four corner squares `cornerRimDepth` wide.
std::vector<QRect> rimArea(QSize sizePx, const EdgeBand& band);

// How the window's pixels (origin top left) read a soft layer of `soft` samples `step` pixels apart turned the right
// way up (its top row first), in the X server's terms: the same positions the OpenGL scale-up reads, for a drawable
// of `sizePx` pixels whose program sees the resolution `rx` × `ry`.
XServerPresent::Mapping softLayerOnServer(QSize sizePx, QSize soft, QVector2D step, float rx, float ry);

// The texels of a soft layer whose samples lie `step` pixels apart that the band's pixels read, widened by one
// texel for the bilinear filter's reach.
std::vector<QRect> scaledBand(const std::vector<QRect>& band, QVector2D step, QSize bounds);

// How far from its one node a trail without a path lights: the ribbon has no length, so only the ember around
// the tip shows, and the program cuts the ember off at this distance (points).
inline constexpr float kEmberReach = 34.0f;

// The pixels the pointer ribbon's program can light (within the drawable): the trail's bounds and a margin, or for
// a pointer at rest (a single node) the ember's reach around it. Empty without a trail.
QRect pointerArea(QSize sizePx, const AuraLayout::Uniforms& uniforms, const PointerTrailBuffer& trail);

} // namespace vo::gldraw
