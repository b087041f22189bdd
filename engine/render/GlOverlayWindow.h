#pragma once
#include "engine/render/GlDevice.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QRect>
#include <QSize>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vo {

// A frame asked for while the window was still being mapped.
struct DeferredFrame {
    AuraLayout::Uniforms uniforms;
    PointerTrailBuffer trail;
    float alpha = 0;
    std::function<void()> onPresented;
};

// The X window of one overlay, and what the GL device remembers about what it shows: the device draws into it and
// decides from these fields what a frame must clear, draw and send.
class OverlayQWindow final : public QWindow {
public:
    // The device makes and keeps its windows; one it lets go of leaves its windows without a device.
    explicit OverlayQWindow(GlDevice* device) : device_(device) {}
    ~OverlayQWindow() override;
    // What a window reused for another glow must forget: it is shown afresh.
    void forgetFrames();
    // The device that draws it: a window kept after its device was let go of is taken on by the next device.
    void setDevice(GlDevice* device) { device_ = device; }

    bool drawnOnce = false;
    std::optional<DeferredFrame> deferred;
    // A whole frame of this size was swapped in since the window was last exposed: the parts a frame leaves
    // transparent are transparent on screen too.
    bool wholeFrameShown = false;
    QSize wholeFrameSize;
    // The last frame reached the window by a copy, not a swap: the back buffer still holds it.
    bool backBufferKept = false;
    // When the screen edge's inner part was last drawn: glow time and window alpha.
    float innerTime = -1;
    float innerAlpha = -1;
    // The pointer ribbon's pixels on screen (window pixels, origin bottom left; empty: none): the next frame clears
    // and sends only them and its own.
    QRect litArea;
    // The window's shape (window pixels, origin bottom left): the screen edge's band, or the part of the window
    // the pointer ribbon lights. The X server and the compositor leave the rest alone.
    std::vector<QRect> shape;
    // What is on screen is a transparent frame (presented since the window was last exposed): a frame that shows
    // nothing need not be sent again.
    bool showsNothing = false;
    // The window's own context: it stays bound to this window's drawable.
    GlDevice::WindowContext context;

protected:
    // The first expose puts up the latest frame the glow asked for while the window was being mapped (it would
    // otherwise wait for the next frame of the glow's timer), or else a transparent one: a freshly mapped window
    // never shows stale or black content.
    void exposeEvent(QExposeEvent* event) override;

private:
    GlDevice* device_;
};

// One overlay of a glow on Linux: an unmanaged, click-through X window drawn by the shared GL device. Its window
// is taken from the device's spare windows when one fits, and handed back to it when the overlay closes: left
// mapped, transparent and shaped to a single pixel (unmapped only when it cannot be drawn). Mapping a window waits
// for the X server's answer, which on a busy desktop was the largest part of the time before a glow first lit;
// a window that stays mapped lights with its first frame. When the device is let go of, its spare windows are
// unmapped and kept for the next device, which shows them again rather than making new ones.
class GlOverlayWindow final : public OverlayWindow {
public:
    GlOverlayWindow(std::shared_ptr<GlDevice> device, const OverlayPlacement& overlayPlacement);
    ~GlOverlayWindow() override { close(); }

    std::uint64_t number() const override { return window_ ? static_cast<std::uint64_t>(window_->winId()) : 0; }
    QRectF frame() const override { return overlayPlacement_.frame; }
    std::string title() const override { return overlayPlacement_.title; }
    int level() const override { return overlayPlacement_.level; }
    double alpha() const override { return alpha_; }
    void setAlpha(double alpha) override { alpha_ = alpha; }
    QSizeF drawableSizePx() const override;
    bool isExposed() const override { return window_ && window_->isExposed(); }
    bool isClosed() const override { return !window_; }
    void close() override;
    OverlayQWindow* qwindow() const { return window_.get(); }

    // Windows outside the window manager's care are not kept in place by it: a window the user raises would cover
    // the glow, or (for the window halo) the target raised would cover its halo. Restack now and then, not on
    // every frame.
    void keepOnTop();

private:
    QElapsedTimer raiseTimer_;
    OverlayPlacement overlayPlacement_;
    std::shared_ptr<GlDevice> device_;
    std::unique_ptr<OverlayQWindow> window_;
    double alpha_ = 0;
};

// The overlay windows of the Linux renderer: QWindows drawn by the shared GL device.
class GlOverlayWindowFactory final : public OverlayWindowFactory {
public:
    explicit GlOverlayWindowFactory(std::shared_ptr<GlDevice> device) : device_(std::move(device)) {}
    std::shared_ptr<OverlayWindow> makeWindow(const OverlayPlacement& overlayPlacement) override;

private:
    std::shared_ptr<GlDevice> device_;
};

} // namespace vo
