#pragma once
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <utility>
#include <vector>

namespace vo {

// The geometry of the canvas's device picture, worked out from the size it is offered (QML value type
// `laptopPicture`). Positions of the parts are in the lid's own space (origin at the lid's top-left corner, y down);
// `lid` places the lid in the frame.
struct LaptopPicture {
    Q_GADGET
    QML_VALUE_TYPE(laptopPicture)
    Q_PROPERTY(double lidWidth MEMBER d)
    Q_PROPERTY(double lidHeight MEMBER L)
    Q_PROPERTY(double screenWidth MEMBER iw)
    Q_PROPERTY(double screenHeight MEMBER ih)
    Q_PROPERTY(double notchWidth MEMBER n)
    Q_PROPERTY(QRectF lid MEMBER lid)
    Q_PROPERTY(QRectF screen MEMBER screen)
    Q_PROPERTY(QRectF stripTop MEMBER stripTop)
    Q_PROPERTY(QRectF stripBottom MEMBER stripBottom)
    Q_PROPERTY(QRectF stripLeft MEMBER stripLeft)
    Q_PROPERTY(QRectF stripRight MEMBER stripRight)
    Q_PROPERTY(QRectF notch MEMBER notch)
    Q_PROPERTY(QRectF window MEMBER window)
    Q_PROPERTY(QRectF pointer MEMBER pointer)
    Q_PROPERTY(QRectF markLeft MEMBER markLeft)
    Q_PROPERTY(QRectF markRight MEMBER markRight)
    Q_PROPERTY(QRectF markBottom MEMBER markBottom)
    Q_PROPERTY(QPointF cameraDot MEMBER cameraDot)
    Q_PROPERTY(QRectF floorShadow MEMBER floorShadow)

public:
    double d = 0;  // lid width
    double L = 0;  // lid height
    double iw = 0; // screen width
    double ih = 0; // screen height
    double n = 0;  // notch width
    QRectF lid;    // the lid, centred in the offered frame (it may overflow a narrow frame on both sides)
    QRectF screen;
    // Hit areas of the four zones.
    QRectF stripTop, stripBottom, stripLeft, stripRight; // the screen edge
    QRectF notch;                                        // (n + 34) × 37 around the notch
    QRectF window;                                       // the window zone (corner radius 7)
    QRectF pointer;                                      // 108 × 74 around the ribbon
    // Marks and dots.
    QRectF markLeft, markRight, markBottom;
    QPointF cameraDot;
    QRectF floorShadow; // in the frame's space
};

LaptopPicture laptopPicture(double width, double height);

// One element of a vector outline.
struct PathElement {
    enum Kind { move, line, quad, cubic, close } kind;
    std::vector<QPointF> points; // the end point last; control points before it
    friend bool operator==(const PathElement&, const PathElement&) = default;
};
using PathElements = std::vector<PathElement>;

// The camera housing's outline in `rect`: square top corners, bottom corners rounded by quadratic curves of radius
// `bottomRadius` (clamped to 0 and to half the smaller side).
PathElements notchPath(const QRectF& rect, double bottomRadius);
// The ribbon's open cubic curve, laid out on a 108 × 74 grid scaled to `size` (the rectangle's origin is not used).
PathElements ribbonPath(const QSizeF& size);
// The ribbon cut into `count` consecutive pieces, each with its place along a gradient running from the bottom-left
// to the top-right corner of the grid (0 at the bottom-left, 1 at the top-right), so that a renderer without
// gradient strokes can colour each piece.
struct RibbonPiece {
    PathElements path;
    double position = 0;
};
std::vector<RibbonPiece> ribbonPieces(const QSizeF& size, int count);

// The colour at `position` of a gradient through `stops` (positions ascending), mixed linearly in each channel and
// in opacity.
QColor gradientColorAt(const std::vector<std::pair<double, QColor>>& stops, double position);

// The outline as SVG path data, for a Shape's PathSvg.
QString svgPathData(const PathElements& path);

} // namespace vo
