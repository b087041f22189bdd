/*
 * Keeps a painted image on the GPU as a texture and replaces it only when dirty_ is set. Size,
 * pixel ratio and scene changes and repaint() set the flag; updatePaintNode consumes it when it
 * next runs with a picture to show.
 */
#include "app/ui/kit/PaintedImageItem.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace vo {

PaintedImageItem::PaintedImageItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void PaintedImageItem::repaint() {
    dirty_ = true;
    update();
}

void PaintedImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) repaint();
}

void PaintedImageItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) dirty_ = true;
    QQuickItem::itemChange(change, value);
}

QSGNode* PaintedImageItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (!hasPicture()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // With ownership, the node frees its old texture when a new one is set and the last one
        // when it is deleted.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture yet, even if the look hasn't changed since the old node was
        // dropped.
        dirty_ = true;
    }
    if (dirty_) {
        const Picture picture = paintPicture();
        node->setTexture(window()->createTextureFromImage(picture.image));
        node->setSourceRect(QRectF(QPointF(0, 0), picture.image.size()));
        node->setRect(picture.rect);
        dirty_ = false;
    }
    return node;
}

} // namespace vo
