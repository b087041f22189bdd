#pragma once
#include "app/ui/kit/PaintedImageItem.h"

#include <QColor>
#include <QImage>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The colours of the studio's backdrop: a diagonal wash from `top` (top-left) through `middle` to `bottom`
// (bottom-right), a glow of `sky` from the top-right corner and one of `violet` from the bottom-left corner, each
// fading to nothing at its radius.
struct BackdropLook {
    QColor top, middle, bottom;
    QColor sky;
    qreal skyRadius = 540;
    QColor violet;
    qreal violetRadius = 460;
};

// The backdrop painted at `size` logical pixels, `devicePixelRatio` image pixels each (premultiplied ARGB).
QImage paintBackdrop(const BackdropLook& look, QSize size, qreal devicePixelRatio);

// The studio's full-window background, painted once per size into an image that every frame shows. Painted by
// the processor rather than drawn by the scene's renderer into a layer: on a software renderer the layer's
// buffers and gradient programs cost the studio's first full frame far more than painting the image does.
class BackdropPicture : public vo::PaintedImageItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor topColor MEMBER top_ NOTIFY lookChanged)
    Q_PROPERTY(QColor middleColor MEMBER middle_ NOTIFY lookChanged)
    Q_PROPERTY(QColor bottomColor MEMBER bottom_ NOTIFY lookChanged)
    Q_PROPERTY(QColor skyColor MEMBER sky_ NOTIFY lookChanged)
    Q_PROPERTY(QColor violetColor MEMBER violet_ NOTIFY lookChanged)

public:
    explicit BackdropPicture(QQuickItem* parent = nullptr);

signals:
    void lookChanged();

protected:
    bool hasPicture() const override;
    Picture paintPicture() override;

private:
    QSize pictureSize() const;
    QColor top_, middle_, bottom_, sky_, violet_;
};

} // namespace vo
