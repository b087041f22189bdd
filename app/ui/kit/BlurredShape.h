#pragma once
#include "app/ui/kit/PaintedImageItem.h"
#include "app/ui/kit/ShapeBlur.h"

#include <QColor>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vo {

// A soft shadow or glow of a rounded rectangle, its outline, a camera notch or the pointer ribbon, drawn from an image made once per size and
// look. Lay it over the shape's box (its blur reaches beyond it): `shadow` draws the shape's blurred alpha in
// `color`, offset by the offsets, as a drop shadow does; otherwise the shape is blurred in its own `fill`.
// Images are shared between items of the same look and dropped when the last item goes.
class BlurredShape : public vo::PaintedImageItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius MEMBER cornerRadius_ NOTIFY lookChanged)
    Q_PROPERTY(bool notch MEMBER notch_ NOTIFY lookChanged)
    // The pointer ribbon's curve in place of the rectangle, `lineWidth` wide, coloured along `fill`.
    Q_PROPERTY(bool ribbon MEMBER ribbon_ NOTIFY lookChanged)
    // [{position, color}] or a list of colours spread evenly; empty: none when there is an outline, else opaque.
    Q_PROPERTY(QVariantList fill MEMBER fill_ NOTIFY lookChanged)
    Q_PROPERTY(QVariantList outline MEMBER outline_ NOTIFY lookChanged)
    Q_PROPERTY(qreal lineWidth MEMBER lineWidth_ NOTIFY lookChanged)
    Q_PROPERTY(bool verticalFill MEMBER verticalFill_ NOTIFY lookChanged)
    Q_PROPERTY(qreal radius MEMBER radius_ NOTIFY lookChanged)
    Q_PROPERTY(int samples MEMBER samples_ NOTIFY lookChanged)
    // > 0: a plain Gaussian of this deviation in place of the drop shadow's radius and samples.
    Q_PROPERTY(qreal deviation MEMBER deviation_ NOTIFY lookChanged)
    Q_PROPERTY(bool shadow MEMBER shadow_ NOTIFY lookChanged)
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY lookChanged)
    Q_PROPERTY(qreal horizontalOffset MEMBER horizontalOffset_ NOTIFY lookChanged)
    Q_PROPERTY(qreal verticalOffset MEMBER verticalOffset_ NOTIFY lookChanged)

public:
    explicit BlurredShape(QQuickItem* parent = nullptr);
    ~BlurredShape() override;

    ShapeBlur look() const;
    // Images held for items alive now (for tests and the memory benchmark).
    static int cachedImageCount();

signals:
    void lookChanged();

protected:
    bool hasPicture() const override;
    Picture paintPicture() override;

private:
    qreal cornerRadius_ = 0;
    bool notch_ = false;
    bool ribbon_ = false;
    QVariantList fill_;
    QVariantList outline_;
    qreal lineWidth_ = 0;
    bool verticalFill_ = false;
    qreal radius_ = 0;
    int samples_ = 0;
    qreal deviation_ = 0;
    bool shadow_ = true;
    QColor color_ = Qt::black;
    qreal horizontalOffset_ = 0;
    qreal verticalOffset_ = 0;
};

} // namespace vo
