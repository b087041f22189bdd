#pragma once
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace vo {

// An item that shows one image painted by the processor, painted again only when its look, its size, its pixel
// ratio or its window changes: every other frame shows the texture it already has. A subclass says whether there
// is anything to show and paints the image; `repaint()` marks the look changed.
// Subclasses name this base in full (`vo::PaintedImageItem`): Qt's type registrar does not find an unqualified
// base, and qmllint would then not know the subclass's own properties.
class PaintedImageItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedImageItem(QQuickItem* parent = nullptr);

protected:
    struct Picture {
        QImage image;
        QRectF rect; // where it is shown, in the item's logical pixels
    };
    // False: nothing to show (the node is dropped).
    virtual bool hasPicture() const = 0;
    virtual Picture paintPicture() = 0;
    void repaint();

    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    bool dirty_ = true;
};

} // namespace vo
