#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cmath>

namespace vo {

// Geometry is in points, QPointF/QRectF/QSizeF. Unless a name says otherwise, rectangles are in global screen
// coordinates with the origin at the bottom left of the primary screen and y growing upwards, so a rectangle's
// y() is its lowest edge. These helpers read such rectangles without Qt's top-left wording.
inline double minX(const QRectF& r) { return r.x(); }
inline double maxX(const QRectF& r) { return r.x() + r.width(); }
inline double minY(const QRectF& r) { return r.y(); }
inline double maxY(const QRectF& r) { return r.y() + r.height(); }
inline double midX(const QRectF& r) { return r.x() + r.width() / 2; }
inline double midY(const QRectF& r) { return r.y() + r.height() / 2; }

inline bool isFinitePoint(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Turns a rectangle between the window system's top-left coordinates and our bottom-left ones (the map is its own
// inverse): y' = H - y - h, H being the primary screen's height.
inline QRectF flipVertically(const QRectF& r, double primaryHeight) {
    return QRectF(r.x(), primaryHeight - r.y() - r.height(), r.width(), r.height());
}

// The window system's pointer position (whole pixels from the top left of the primary screen) in our coordinates.
// Pixel row y covers [y, y + 1) from the top, i.e. [H − y − 1, H − y) from the bottom, the same span that
// `flipVertically` gives a one-pixel rectangle there: a pointer inside a window's rectangle stays inside it.
inline QPointF pointFromWindowSystem(const QPointF& p, double primaryHeight) {
    return QPointF(p.x(), primaryHeight - p.y() - 1);
}

} // namespace vo
