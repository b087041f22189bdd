#pragma once
#include "engine/render/AuraLayout.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vo {

// An overlay window as the renderer sees it: a borderless, click-through surface on one screen.
class OverlayWindow {
public:
    virtual ~OverlayWindow() = default;
    virtual std::uint64_t number() const = 0; // the window system's id; 0 before it exists
    virtual QRectF frame() const = 0;         // points, bottom-left global coordinates
    virtual std::string title() const = 0;
    virtual int level() const = 0;    // 25 status (bezel, notch, pointer), 3 floating (window halo)
    virtual double alpha() const = 0; // the glow's opacity, multiplied into every pixel
    virtual void setAlpha(double alpha) = 0;
    virtual QSizeF drawableSizePx() const = 0; // the surface's pixel size
    virtual bool isExposed() const = 0;        // mapped and visible, so a swap reaches the screen
    virtual bool isClosed() const = 0;
    // A frame is kept for the moment this window is exposed (it is still being mapped).
    virtual bool hasPendingFrame() const { return false; }
    // Alpha 0, hidden, destroyed. Safe to call twice.
    virtual void close() = 0;
};

// How an item's overlay window is made.
struct OverlayPlacement {
    std::string title;            // "vivad-ozuv:" + kind + ":" + agent
    QRectF frame;                 // points, bottom-left global coordinates
    double backingScale = 1;      // the screen's raw backing scale
    int level = 25;               // 25 status, 3 floating
    int sharingType = 0;          // 0 hidden from capture, 1 read-only (kept as a value: X11 has no equivalent)
    QSizeF drawableSizePx;        // the surface size in pixels
    std::uint64_t stackAbove = 0; // the window halo's target: the window it is kept just above (0: above all)
};

class OverlayWindowFactory {
public:
    virtual ~OverlayWindowFactory() = default;
    // A window on screen at alpha 0, or nothing when it cannot be made.
    virtual std::shared_ptr<OverlayWindow> makeWindow(const OverlayPlacement& overlayPlacement) = 0;
};

namespace GlBorderAura {

inline constexpr int formatRGBA8 = 80;
inline constexpr int formatRGBA16F = 115;

// The GPU: one device with its context, compiled shaders and linked programs. The Linux device is one shared OpenGL
// context; tests substitute a fake.
class GpuDevice {
public:
    virtual ~GpuDevice() = default;
    // Identifies the device; a program cache built for one device is reused only by the same identifier.
    virtual std::uint64_t contextID() const = 0;
    virtual bool createContext() = 0;
    // Compiles the program text. Answers the error description on failure.
    virtual std::optional<std::string> compileShaders(std::string_view source) = 0;
    virtual bool hasFunction(std::string_view name) const = 0;
    // Links the program for a colour attachment in `pixelFormat` (80 standard range, 115 extended). Answers
    // the error description on failure.
    virtual std::optional<std::string> linkProgram(int pixelFormat) = 0;
    // Draws one frame into the window: clear to transparent, one full-screen triangle with the two blocks,
    // present. Answers whether the frame reached the screen (the window was exposed and the swap returned).
    virtual bool drawFrame(OverlayWindow& window, int pixelFormat, const AuraLayout::Uniforms& uniforms,
                           const PointerTrailBuffer& trail) = 0;
    // Keeps a frame for a window that is not exposed yet, to be presented, in place of a blank first frame, the
    // moment the window becomes exposed; `onPresented` runs right after that present. A later frame replaces the
    // kept one. Answers whether the frame was kept (false: the window is gone, was already drawn, or this device
    // cannot present later).
    virtual bool deferFrame(OverlayWindow& /*window*/, int /*pixelFormat*/, const AuraLayout::Uniforms& /*uniforms*/,
                            const PointerTrailBuffer& /*trail*/, double /*alpha*/,
                            std::function<void()> /*onPresented*/) {
        return false;
    }
    // Brackets the frames of one tick for several windows: a device may hold their presents back until the end, so
    // that the compositor takes them as one update of the screen. Every begin is followed by an end.
    virtual void beginFrames() {}
    virtual void endFrames() {}
};

} // namespace GlBorderAura
} // namespace vo
