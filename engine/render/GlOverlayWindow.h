#pragma once
#include "engine/render/GlDevice.h"
#include "engine/render/GlOverlaySurface.h"

#include <QElapsedTimer>
#include <memory>

namespace vo {

// One overlay of a glow on Linux: an unmanaged, click-through X window drawn by the shared GL device. Its window
// is taken from the device's spare windows when one fits, and handed back to it when the overlay closes: left
// mapped, transparent and shaped to a single pixel (unmapped only when it cannot be drawn). Mapping a window waits
// for the X server's answer, which on a busy desktop was the largest part of the time before a glow first lit;
// a window that stays mapped lights with its first frame. When the device is let go of, its spare windows are
// unmapped and kept for the next device, which shows them again rather than making new ones.
class GlOverlayWindow final : public OverlayWindow, public GlDrawnOverlay {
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
    bool hasPendingFrame() const override { return window_ && window_->deferred.has_value(); }
    void close() override;
    OverlayQWindow* qwindow() const override { return window_.get(); }

    // Windows outside the window manager's care are not kept in place by it: a window the user raises would cover
    // the glow, or (for the window halo) the target raised would cover its halo. Restack now and then, not on
    // every frame.
    void keepOnTop() override;
    // Restacks at once: the window halo just above its target window; the other overlays above every window, in a
    // fixed order (the one shown last on top, the others just below it), so that keeping them on top never
    // swaps two of them, which would have the compositor repaint both.
    void restack();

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
