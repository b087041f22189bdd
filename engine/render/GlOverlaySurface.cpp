#include "engine/render/GlOverlaySurface.h"

#include <QExposeEvent>

namespace vo {

OverlayQWindow::~OverlayQWindow() {
    if (device_) device_->releaseWindowContext(context);
}

void OverlayQWindow::forgetFrames() {
    drawnOnce = false;
    deferred.reset();
    // A window kept showing nothing holds a whole transparent frame: the new glow's first frame sends only what
    // it lights.
    wholeFrameShown = wholeFrameShown && showsNothing;
    backBufferKept = false;
    innerTime = innerAlpha = -1;
    litArea = QRect();
}

void OverlayQWindow::exposeEvent(QExposeEvent* event) {
    QWindow::exposeEvent(event);
    wholeFrameShown = false;
    showsNothing = false;
    if (!isExposed() || drawnOnce || !device_) return;
    if (deferred) {
        DeferredFrame frame = std::move(*deferred);
        deferred.reset();
        drawnOnce = device_->presentFrame(*this, frame.uniforms, frame.trail, frame.alpha);
        if (drawnOnce && frame.onPresented) frame.onPresented();
    }
    if (!drawnOnce) drawnOnce = device_->clearWindow(*this);
}

} // namespace vo
