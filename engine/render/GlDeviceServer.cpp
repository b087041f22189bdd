#include "engine/render/GlDevice.h"

#include "engine/render/GlDrawAreas.h"

#include <QOpenGLExtraFunctions>
#include <QVector2D>
#include <algorithm>
#include <utility>

// On a software driver a frame reaches the window through the X server: what OpenGL drew is read back and handed
// over as pixels, and the soft layer as a small picture the server scales up.
namespace vo {

using gldraw::fromTop;
using gldraw::softLayerOnServer;

bool GlDevice::readUpright(const QRect& r) {
    auto* f = gl();
    const auto width = std::size_t(r.width());
    readBack_.resize(width * std::size_t(r.height()));
    upright_.resize(readBack_.size());
    // Read as BGRA, 8-bit pixels are the X server's 32-bit ARGB in this machine's byte order.
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(r.x(), r.y(), r.width(), r.height(), GL_BGRA, GL_UNSIGNED_BYTE, readBack_.data());
    if (f->glGetError() != GL_NO_ERROR) return false;
    for (int row = 0; row < r.height(); ++row)
        std::copy_n(readBack_.data() + std::size_t(r.height() - 1 - row) * width, width,
                    upright_.data() + std::size_t(row) * width);
    return true;
}

std::vector<QRect> GlDevice::softLayerToServer(XServerPresent& server, QSize sizePx, QSize soft, QVector2D step,
                                               float rx, float ry, const std::vector<QRect>& into) {
    auto* f = gl();
    // The soft layer's framebuffer is bound; its third target holds the finished pixels, premultiplied, at the
    // window's opacity.
    std::vector<QRect> top;
    top.reserve(into.size());
    for (const QRect& r : into) top.push_back(fromTop(r, sizePx.height()));
    const XServerPresent::Mapping mapping = softLayerOnServer(sizePx, soft, step, rx, ry);
    // Only the texels the server reads are read back: a frame that keeps the band's inner part needs its outer
    // rows and columns alone.
    const std::vector<QRect> parts = XServerPresent::pixelsRead(top, mapping, soft);
    softUpright_.resize(std::size_t(soft.width()) * std::size_t(soft.height()));
    f->glReadBuffer(GL_COLOR_ATTACHMENT2);
    bool read = true;
    for (const QRect& part : parts) {
        if (!(read = readUpright(fromTop(part, soft.height())))) break;
        for (int row = 0; row < part.height(); ++row)
            std::copy_n(upright_.data() + std::size_t(row) * std::size_t(part.width()), part.width(),
                        softUpright_.data() + std::size_t(part.top() + row) * std::size_t(soft.width()) +
                            std::size_t(part.left()));
    }
    f->glReadBuffer(GL_COLOR_ATTACHMENT0);
    if (!read || !server.updatePicture(soft, softUpright_.data(), parts, mapping)) return {};
    return top;
}

void GlDevice::sendToServer(XServerPresent& server) {
    if (framesOpen_ > 0)
        serverUnsent_ = true;
    else
        server.flush();
}

void GlDevice::beginFrames() { ++framesOpen_; }

void GlDevice::endFrames() {
    if (framesOpen_ > 0 && --framesOpen_ == 0 && std::exchange(serverUnsent_, false)) XServerPresent::flushAll();
}

void GlDevice::putOnServer(XServerPresent& server, int heightPx, const std::vector<QRect>& rects) {
    for (const QRect& r : rects)
        if (!r.isEmpty() && readUpright(r)) server.putPixels(fromTop(r, heightPx), upright_.data());
}

XServerPresent* GlDevice::serverPresentFor(OverlayQWindow& window, QSize sizePx) {
    if (!softwareRenderer_) return nullptr;
    if (window.serverPresent && !window.serverPresent->sendsTo(window, sizePx)) window.serverPresent.reset();
    if (!window.serverPresent && !window.serverPresentUnavailable) {
        window.serverPresent = XServerPresent::make(window);
        window.serverPresentUnavailable = !window.serverPresent;
    }
    return window.serverPresent.get();
}

} // namespace vo
