#pragma once
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <vector>

namespace vo {

// The painted ribbon of the screen-edge and window glows: three rings along a rounded rectangle (a wide soft
// bloom, a body band and a thin specular line), each a soft stroke coloured by a colour wheel turning about the
// middle, laid over each other with a screen blend. Everything that does not change from frame to frame (each
// pixel's depth into the ribbon and its angle about the middle) is worked out once per size; a frame then only
// looks colours and strengths up, for the pixels near the edge that a ring can reach.
class AuroraRibbon {
public:
    struct Ring {
        std::vector<QColor> colors; // around the wheel; the first should be repeated at the end to close it
        double opacity = 1;         // 0...1
        double blurPt = 0;          // softness (standard deviation), points; 0 for a crisp stroke
        double insetPt = 0;         // the stroke's middle line, inside the edge (negative: outside)
        double widthPt = 1;         // stroke width, points
    };
    // The three rings of the recipe: bloom, body, specular. `opacityScale` dims each; low power drops the blur.
    static std::array<Ring, 3> recipe(const std::vector<QColor>& primary, const std::vector<QColor>& secondary,
                                      const std::vector<QColor>& specular, double opacityScale, bool lowPower);

    // `sizePx`: the window in device pixels; `scale`: device pixels per point. `screenBlend` false (low power)
    // lays the rings over each other normally.
    AuroraRibbon(QSize sizePx, double scale, double cornerRadiusPt, const std::array<Ring, 3>& rings, bool screenBlend);

    // What moves: each ring's turn (radians), the bloom's scale about the middle, and the body wheel's drift
    // from the middle (points).
    struct Pose {
        std::array<double, 3> angles{};
        double swell = 1;
        QPointF drift;
        bool operator==(const Pose&) const = default;
    };
    // The pose as the picture can show it: angles, scale and drift rounded to the steps a frame can resolve.
    // Two poses that round alike paint the same picture.
    Pose rounded(const Pose& pose) const;

    // Paints the ribbon into `target` (ARGB32 premultiplied, the ribbon's size). Pixels out of the ribbon's
    // reach are left as they are (clear them once).
    void paint(QImage& target, const Pose& pose) const;

    // The rectangles (device pixels) that hold every pixel a ring can reach.
    const std::vector<QRect>& reach() const { return reachRects_; }
    QSize size() const { return size_; }
    // Pixels painted per frame.
    std::size_t pixelCount() const { return pixelCount_; }

private:
    template <bool screenBlend> void paintWith(QImage& target, const Pose& pose) const;

    static constexpr int angleSteps = 2048;
    static constexpr int depthSteps = 4; // per device pixel

    QSize size_;
    double scale_;
    bool screenBlend_;
    double halfWidthPx_, halfHeightPx_;
    // The pixels in reach, row by row, as runs of neighbours.
    struct Run {
        std::uint32_t offset; // of the first pixel in the image
        std::uint32_t length;
    };
    std::vector<Run> runs_;
    // Per pixel in reach: depth into the ribbon in steps plus the swell's margin (bits 0 to 15), angle about the
    // middle in steps (16 to 30), and 1 in bit 31 when nearer a left or right edge (whose swell moves by the half
    // width).
    std::vector<std::uint32_t> packed_;
    // Per pixel: the angle's change per pixel of drift in x and y, in 1/256 steps.
    struct Drift {
        std::int16_t x, y;
    };
    std::vector<Drift> drift_;
    std::size_t pixelCount_ = 0;
    int specularEnd_ = 0, bodyEnd_ = 0; // depth steps past which the specular line and the body are dark
    std::array<std::vector<std::uint16_t>, 3> strength_; // per depth step, 0...256, ring opacity included
    std::array<std::vector<std::uint32_t>, 3> wheel_;    // per angle step, opaque RGB
    int swellMarginSteps_ = 0;
    std::vector<QRect> reachRects_;
};

} // namespace vo
