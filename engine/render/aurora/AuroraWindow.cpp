#include "engine/render/aurora/AuroraWindow.h"

#include "engine/render/aurora/AuroraPainter.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace vo {

AuroraWindow::AuroraWindow(const QRect& geometry, double radiusPt, const std::vector<QColor>& colors,
                           double opacityScale, const std::string& title)
    : radiusPt_(radiusPt), colors_(colors), opacityScale_(opacityScale) {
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

void AuroraWindow::rebuildMask() {
    const double scale = devicePixelRatio();
    const QSize sizePx = (QSizeF(size()) * scale).toSize();
    band_ = AuroraPainter::bandWidthPx(scale);
    mask_ = AuroraPainter::ribbonMask(sizePx, radiusPt_ * scale, scale, opacityScale_);
    mask_.setDevicePixelRatio(1);
    frame_ = QImage(sizePx, QImage::Format_ARGB32_Premultiplied);
    frame_.fill(Qt::transparent);
}

void AuroraWindow::resizeEvent(QResizeEvent*) { mask_ = QImage(); }

void AuroraWindow::setTurns(double turns) {
    if (turns == turns_) return;
    turns_ = turns;
    // Only the edge bands change; the clear centre stays as the first paint left it.
    if (mask_.isNull()) {
        update();
        return;
    }
    QRegion bands;
    const double scale = devicePixelRatio();
    for (const QRect& r : AuroraPainter::bandRects(mask_.size(), band_))
        bands += QRectF(r.x() / scale, r.y() / scale, r.width() / scale, r.height() / scale).toAlignedRect();
    update(bands);
}

void AuroraWindow::paintEvent(QPaintEvent* event) {
    QElapsedTimer timer;
    timer.start();
    if (mask_.isNull()) rebuildMask();
    AuroraPainter::paintFrame(frame_, mask_, colors_, turns_, band_);
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    frame_.setDevicePixelRatio(devicePixelRatio());
    for (const QRect& r : event->region())
        p.drawImage(QRectF(r), frame_, QRectF(r.topLeft() * devicePixelRatio(), r.size() * devicePixelRatio()));
    frame_.setDevicePixelRatio(1);
    lastPaintMs_ = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    ++paints_;
}

} // namespace vo
