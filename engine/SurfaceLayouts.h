#pragma once
#include "engine/DisplayProfile.h"
#include "platform/Geometry.h"
#include <QPainterPath>
#include <array>
#include <optional>

namespace vo {

// The small overlay window around a camera housing, flush with the screen's top edge, and the profile that
// describes that window instead of the whole screen.
struct NotchSurfaceLayout {
    static constexpr double defaultMargin = 60;

    QRectF frame; // global points, bottom-left origin
    DisplayProfile profile;

    // Nothing without a housing, for a degenerate frame, or when the margin leaves no room around the housing.
    static std::optional<NotchSurfaceLayout> make(const DisplayProfile& screenProfile, const QRectF& screenFrame,
                                                  double margin = defaultMargin);

    bool operator==(const NotchSurfaceLayout& o) const { return frame == o.frame && profile == o.profile; }
};

// A square box of at most 240 points centred on the pointer but kept on the screen.
struct PointerSurfaceLayout {
    static constexpr double maxSide = 240;

    QRectF frame;
    DisplayProfile profile;
    std::array<float, 4> shaderVector{}; // the pointer's offset from the box centre in pixels, twice

    static std::optional<PointerSurfaceLayout> make(const DisplayProfile& screenProfile, const QPointF& pointer,
                                                    const QRectF& screenFrame);

    // Pointer and trail offsets from the frame's middle, in pixels; without a trail point the pointer stands in.
    static std::array<float, 4> makeShaderVector(const QPointF& pointer, const std::optional<QPointF>& trail,
                                                 const QRectF& frame, double scale);

    // Eases a point towards the target over a time step, never lagging more than `maxLag` points behind.
    static QPointF follow(const QPointF& previous, const QPointF& target, double dt, double maxLag);

    // The point (in the frame's own coordinates) that a shader vector's first two components describe.
    static QPointF pointFromShaderVector(const std::array<float, 4>& vector, double scale, const QSizeF& frameSize);

    bool operator==(const PointerSurfaceLayout& o) const {
        return frame == o.frame && profile == o.profile && shaderVector == o.shaderVector;
    }
};

// The outline of a camera housing inside a view that covers the screen (origin at the view's bottom left): an open
// path down the housing's left side, across its rounded bottom and up its right side.
struct NotchContour {
    std::optional<QPainterPath> outline;
    QRectF housing; // in the view's coordinates; zero without a housing

    static NotchContour make(const DisplayProfile& screenProfile, const QRectF& viewBounds);
};

} // namespace vo
