#include "engine/render/GlOverlayWindow.h"

#include "platform/OverlayWindowHints.h"
#include "platform/Screens.h"


namespace vo {

namespace {

// Every overlay bypasses the window manager, which would otherwise frame it, and a frame takes the clicks that
// the window's own empty input region lets through. The window halo is then stacked by hand just above its target
// window (the status level goes above every window, `keepOnTop`).
Qt::WindowFlags overlayFlags() {
    return Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint;
}

// The overlay above every window that was shown last; the other such overlays keep just below it. 0: none.
std::uint64_t& topOverlay() {
    static std::uint64_t number = 0;
    return number;
}

} // namespace

GlOverlayWindow::GlOverlayWindow(std::shared_ptr<GlDevice> device, const OverlayPlacement& overlayPlacement)
    : overlayPlacement_(overlayPlacement), device_(std::move(device)) {
    const Qt::WindowFlags flags = overlayFlags();
    const QRect geometry = qtWindowGeometry(overlayPlacement.frame);
    // A window an earlier glow left, with the same place and kind, is used again: no new window, no new buffers
    // for the X server and the driver to set up, and (kept mapped) no wait for the X server to map it.
    std::unique_ptr<QWindow> spare =
        device_->takeSpareWindow([&](const QWindow& w) { return w.flags() == flags && w.geometry() == geometry; });
    const bool reused = spare != nullptr;
    if (reused) {
        window_.reset(static_cast<OverlayQWindow*>(spare.release()));
        window_->forgetFrames();
    } else {
        window_ = std::make_unique<OverlayQWindow>(device_.get());
        window_->setSurfaceType(QSurface::OpenGLSurface);
        window_->setFormat(GlDevice::surfaceFormat());
        window_->setFlags(flags);
        window_->setGeometry(geometry);
        // Unmanaged windows stay on every virtual desktop; the hints say so too, for window managers that look.
        window_->create();
        markOverlayWindowSticky(static_cast<std::uint64_t>(window_->winId()));
    }
    window_->setTitle(QString::fromStdString(overlayPlacement.title));
    window_->setObjectName(QString::fromStdString(overlayPlacement.title));
    if (!window_->isVisible()) window_->show();
    // A kept window (mapped or not) goes back on top of what was raised since the last glow.
    if (reused && overlayPlacement_.level >= 25) window_->raise();
    if (overlayPlacement_.level < 25)
        stackOverlayAbove(number(), overlayPlacement_.stackAbove);
    else
        topOverlay() = number();
}

QSizeF GlOverlayWindow::drawableSizePx() const {
    if (!window_) return {};
    const double dpr = window_->devicePixelRatio();
    return QSizeF(window_->width() * dpr, window_->height() * dpr);
}

void GlOverlayWindow::close() {
    if (!window_) return;
    alpha_ = 0;
    if (topOverlay() == number()) topOverlay() = 0;
    if (device_->parkWindow(*window_)) {
        // No longer the overlay of any glow: tools that look for a glow's windows by title no longer find it.
        window_->setTitle(QStringLiteral("vivad-ozuv:spare"));
        window_->setObjectName(QStringLiteral("vivad-ozuv:spare"));
    } else {
        window_->hide();
    }
    // Kept for the next glow (the device ends it when it goes, or when it keeps enough already).
    device_->keepSpareWindow(std::move(window_));
    window_.reset();
}

void GlOverlayWindow::keepOnTop() {
    if (!window_) return;
    if (raiseTimer_.isValid() && raiseTimer_.elapsed() < 250) return;
    restack();
    raiseTimer_.start();
}

void GlOverlayWindow::restack() {
    if (!window_) return;
    if (overlayPlacement_.level < 25) {
        stackOverlayAbove(number(), overlayPlacement_.stackAbove);
        return;
    }
    if (topOverlay() == 0) topOverlay() = number();
    if (topOverlay() == number()) {
        window_->raise();
        return;
    }
    // The top one first, in case a window was raised over it since.
    stackOverlayAbove(topOverlay(), 0);
    stackOverlayBelow(number(), topOverlay());
}

std::shared_ptr<OverlayWindow> GlOverlayWindowFactory::makeWindow(const OverlayPlacement& overlayPlacement) {
    if (!device_) return nullptr;
    return std::make_shared<GlOverlayWindow>(device_, overlayPlacement);
}

} // namespace vo
