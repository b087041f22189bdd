#include "app/ui/kit/BackdropPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <cmath>

namespace vo {

namespace {

// A glow from `centre`, `colour` there, nothing at `radius`. Without a focal circle: the processor's gradient leaves
// the inside of one empty (the window's corner pixels), where the glow is at its full colour; the few pixels of
// the circle change the rest of the glow by less than a level.
QRadialGradient glow(QPointF centre, qreal radius, const QColor& colour) {
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, colour);
    QColor clear = colour;
    clear.setAlphaF(0);
    gradient.setColorAt(1, clear);
    return gradient;
}

} // namespace

QImage paintBackdrop(const BackdropLook& look, QSize size, qreal devicePixelRatio) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    if (pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(dpr, dpr);
    const QRectF area(QPointF(0, 0), size);
    QLinearGradient wash(0, 0, size.width(), size.height());
    wash.setColorAt(0, look.top);
    wash.setColorAt(0.55, look.middle);
    wash.setColorAt(1, look.bottom);
    painter.fillRect(area, wash);
    painter.fillRect(area, glow(QPointF(size.width(), 0), look.skyRadius, look.sky));
    painter.fillRect(area, glow(QPointF(0, size.height()), look.violetRadius, look.violet));
    return image;
}

BackdropPicture::BackdropPicture(QQuickItem* parent) : PaintedImageItem(parent) {
    connect(this, &BackdropPicture::lookChanged, this, &BackdropPicture::repaint);
}

bool BackdropPicture::hasPicture() const { return !pictureSize().isEmpty(); }

QSize BackdropPicture::pictureSize() const { return {int(std::ceil(width())), int(std::ceil(height()))}; }

PaintedImageItem::Picture BackdropPicture::paintPicture() {
    const QSize size = pictureSize();
    return {
        paintBackdrop({top_, middle_, bottom_, sky_, 540, violet_, 460}, size, window()->effectiveDevicePixelRatio()),
        QRectF(QPointF(0, 0), QSizeF(size))};
}

} // namespace vo
