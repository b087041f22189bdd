#pragma once
#include "platform/Geometry.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// What the engine knows of one screen. Frames are in points, global, origin at the bottom left of the primary
// screen. Linux screens have no camera housing and no extended dynamic range; synthetic screens in tests may.
struct ScreenDescription {
    std::uintptr_t identity = 0;   // unique among the screens of one listing; compares a screen to the main one
    std::string name;              // output name, e.g. "eDP-1", "HDMI-1"
    QRectF frame;                  // points, bottom-left origin
    double backingScaleFactor = 1; // device pixels per point
    double refreshRate = 60;       // Hz as reported; 0 when unknown
    std::int64_t maximumFramesPerSecond = 60;   // the refresh rate rounded; 0 when unknown
    std::optional<bool> isBuiltin;              // built-in panel; absent when the display cannot be identified
    double safeAreaTopInset = 0;                // points hidden at the top by a camera housing
    std::optional<QRectF> auxiliaryTopLeftArea; // free areas beside a camera housing, global points
    std::optional<QRectF> auxiliaryTopRightArea;
    double maximumPotentialEDR = 1; // largest colour component value the screen can show; 1 = standard range

    bool operator==(const ScreenDescription&) const = default;
};

// The platform's screens: the primary screen first, then the others in the platform's order.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    virtual std::vector<ScreenDescription> screens() const = 0;
    // The screen the user works on (on Linux the primary screen); absent without screens.
    virtual std::optional<ScreenDescription> mainScreen() const = 0;

    // The real screens (Qt's), or nothing-at-all when no GUI application object exists.
    static ScreenSource& system();
};

// Screens from QGuiApplication. Qt reports geometry with a top-left origin; it is flipped here against the
// primary screen's height.
class QtScreenSource final : public ScreenSource {
public:
    std::vector<ScreenDescription> screens() const override;
    std::optional<ScreenDescription> mainScreen() const override;
};

// Where Qt places a window for a frame in our coordinates: Qt's origin is at the top left of the primary screen,
// ours at its bottom left; whole pixels. Without a primary screen the frame is flipped against its own height.
QRect qtWindowGeometry(const QRectF& frame);

// Whether an output name denotes a panel built into the machine (laptop display): eDP, LVDS, DSI.
bool isBuiltinOutputName(const std::string& name);

} // namespace vo
