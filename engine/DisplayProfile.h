#pragma once
#include "platform/Environment.h"
#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "platform/SystemState.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace vo {

// The camera housing at the top of a screen, in device pixels. All zero: no housing.
struct NotchGeometry {
    float centerOffsetXPx = 0; // housing centre minus screen centre, positive to the right
    float widthPx = 0;
    float heightPx = 0;       // from the top edge down
    float cornerRadiusPx = 0; // radius of the lower corners

    static constexpr NotchGeometry zero() { return {}; }
    bool isPresent() const { return widthPx > 0 && heightPx > 0; }
    // The shader's notchRect: the four fields in order.
    std::array<float, 4> shaderVector() const { return {centerOffsetXPx, widthPx, heightPx, cornerRadiusPx}; }
    bool operator==(const NotchGeometry&) const = default;
};

// The measurement of one screen in device pixels, taken afresh on every call.
struct DisplayProfile {
    QSizeF resolutionPx{1, 1};     // frame size × scale, each side at least 1
    double backingScaleFactor = 1; // at least 1
    float cornerRadiusPx = 0;      // radius of the glass corners
    NotchGeometry notch;
    float edrHeadroom = 1;                // 1 standard range, up to 1.75
    std::int64_t maxFramesPerSecond = 60; // 30…240, at most 60 in low power

    bool supportsEDR() const { return edrHeadroom > 1; }
    float minSidePx() const { return float(std::min(resolutionPx.width(), resolutionPx.height())); }

    // Exact comparison of every field (Qt's size comparison is fuzzy).
    bool operator==(const DisplayProfile& o) const {
        return resolutionPx.width() == o.resolutionPx.width() && resolutionPx.height() == o.resolutionPx.height() &&
               backingScaleFactor == o.backingScaleFactor && cornerRadiusPx == o.cornerRadiusPx && notch == o.notch &&
               edrHeadroom == o.edrHeadroom && maxFramesPerSecond == o.maxFramesPerSecond;
    }

    // The plain values one measurement reads.
    struct Inputs {
        std::optional<QRectF> auxiliaryTopLeftArea; // global points
        std::optional<QRectF> auxiliaryTopRightArea;
        bool isBuiltin = false;
        std::int64_t reportedMaxFramesPerSecond = 60;
        bool forceSDR = false;
        bool lowPower = false; // effective: system state with the environment's switch applied
        QRectF frame;          // global points, bottom-left origin
        double backingScale = 1;
        double safeAreaTopInset = 0;
        double reportedEDR = 1; // maximum potential extended-range component value
    };
    static DisplayProfile measure(const Inputs& in);

    // Measures a screen with the environment's switches (VIVAD_OZUV_FORCE_SDR, VIVAD_OZUV_LOW_POWER).
    static DisplayProfile fromScreen(const ScreenDescription& screen, const Environment& environment,
                                     const LowPowerMode& lowPower = LowPowerMode::system());

    // Whether some screen has a camera housing, measured with the process environment of the moment.
    static bool anyScreenHasNotch(const ScreenSource& screens = ScreenSource::system(),
                                  const LowPowerMode& lowPower = LowPowerMode::system());

    // Width over height of the first screen (the main one when the list is empty); 1.6 without a usable screen.
    static double primaryAspectRatio(const ScreenSource& screens = ScreenSource::system());

    // The sRGB transfer function, decoded to linear light.
    static float srgbToLinear(float c);

    // Distance in pixels from a point (relative to the screen centre, y up) to the glass edge; negative inside.
    float signedDistance(float x, float y) const;
};

} // namespace vo
