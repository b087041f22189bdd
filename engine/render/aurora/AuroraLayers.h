#pragma once
#include "engine/SurfaceLayouts.h"
#include "engine/render/aurora/AuroraMotion.h"
#include "engine/render/aurora/AuroraWindow.h"

#include <QColor>
#include <QPointF>
#include <QSize>

#include <memory>
#include <vector>

namespace vo::AuroraLayers {

// What every painted surface of one glow shares.
struct Look {
    std::vector<QColor> primary;   // the glow colours, the first repeated at the end
    std::vector<QColor> secondary; // the same in reverse order
    std::vector<QColor> specular;  // each brightened toward white (alternately by 0.58 and 0.25)
    AuroraMotion::Timing timing;
    bool lowPowerMode = false;
    // Once a ribbon has faded in, its slow turn and drift are shown at this many frames per second at most
    // (0: every change), as the GPU path draws a faded-in screen edge.
    double steadyAfterSeconds = 0.6;
    double steadyFramesPerSecond = 0;
};

// The ribbon of the screen edge and of the window halo, for a surface of `sizePx` at `scale` device pixels per
// point with corners of `cornerRadiusPt`: its rings turn, the bloom swells and the body drifts while the glow
// animates; otherwise it stands still. Past `steadyAfterSeconds` its picture moves at most
// `steadyFramesPerSecond` times a second.
std::unique_ptr<AuroraContent> ribbon(const Look& look, QSize sizePx, double scale, double cornerRadiusPt);

// The comet that spins about the pointer at `centrePx` inside the overlay.
std::unique_ptr<AuroraContent> pointerHalo(const Look& look, QSize sizePx, double scale, QPointF centrePx);

// The still halo along a camera housing's outline. Null without an outline.
std::unique_ptr<AuroraContent> notchHalo(const Look& look, QSize sizePx, double scale, const NotchContour& contour);

} // namespace vo::AuroraLayers
