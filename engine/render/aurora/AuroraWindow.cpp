/*
 * Shows content in a translucent, input-transparent overlay that starts at opacity 0. The content
 * is built lazily in the first paint, because its pixel size depends on the window's scale. After
 * that, setTime advances it and requests a repaint only when it reports a change, and paintEvent
 * refreshes the cached frame if stale, then copies the exposed parts.
 */
#include "engine/render/aurora/AuroraWindow.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace vo {

AuroraWindow::AuroraWindow(const QRect& geometry, ContentMaker makeContent, const std::string& title)
    : makeContent_(std::move(makeContent)) {
    QSurfaceFormat format;
    format.setAlphaBufferSize(8);
    setFormat(format);
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
             Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint);
    setTitle(QString::fromStdString(title));
    setObjectName(QString::fromStdString(title));
    setGeometry(geometry);
    setOpacity(0);
}

void AuroraWindow::ensureContent() {
    const double scale = devicePixelRatio();
    const QSize sizePx = (QSizeF(size()) * scale).toSize();
    // A scale change alone also forces a rebuild: 100 points are 100 pixels at scale 1 but 150 at
    // 1.5.
    if (content_ && frame_.size() == sizePx) return;
    content_ = makeContent_ ? makeContent_(sizePx, scale) : nullptr;
    frame_ = QImage(sizePx, QImage::Format_ARGB32_Premultiplied);
    frame_.fill(Qt::transparent);
    stale_ = true;
    // Catches new content up with the last time set, so a rebuild mid-glow does not restart the
    // motion.
    if (content_) content_->advance(time_);
}

void AuroraWindow::resizeEvent(QResizeEvent*) { content_.reset(); }

QRegion AuroraWindow::reachRegion() const {
    QRegion region;
    if (!content_) return QRegion(QRect(QPoint(0, 0), size()));
    const double scale = devicePixelRatio();
    // Rounds outward to whole points: at scale 1.5, pixels 15 to 25 become points 10 to 17, so no
    // edge pixel is missed.
    for (const QRect& r : content_->reach())
        region += QRectF(r.x() / scale, r.y() / scale, r.width() / scale, r.height() / scale).toAlignedRect();
    return region;
}

void AuroraWindow::setTime(double t) {
    time_ = t;
    if (!content_) {
        // Not painted yet: the first paint builds the content at this time.
        update();
        return;
    }
    if (!content_->advance(t)) return;
    stale_ = true;
    update(reachRegion());
}

void AuroraWindow::paintEvent(QPaintEvent* event) {
    QElapsedTimer timer;
    timer.start();
    ensureContent();
    if (content_ && stale_) {
        content_->paint(frame_);
        stale_ = false;
        ++paints_;
    }
    QPainter p(this);
    // Replaces the old pixels, alpha included; blending would pile up light from earlier frames.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const double scale = devicePixelRatio();
    frame_.setDevicePixelRatio(scale);
    for (const QRect& r : event->region())
        p.drawImage(QRectF(r), frame_, QRectF(QPointF(r.topLeft()) * scale, QSizeF(r.size()) * scale));
    frame_.setDevicePixelRatio(1);
    lastPaintMs_ = static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace vo
