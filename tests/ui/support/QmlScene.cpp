/*
 * Loads QML into a real window, draws it, and lets a test question the result by object name,
 * point or colour. A scene is loaded first, then shot, and the returned image is passed to the
 * colour check. That check takes the item's place from the live scene but the pixels from the
 * image, so the scene must not move or hide the item in between.
 */
#include "tests/ui/support/QmlScene.h"

#include "app/ui/studio/QmlModules.h"
#include "app/ui/studio/SceneGraphChoice.h"
#include "tests/support/TestSupport.h"

#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QQmlEngine>
#include <QSignalSpy>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vo::test {

QmlScene::QmlScene(QSize size) {
    ensureQmlModules();
    // Drawn as the application draws its scenes.
    chooseSceneGraph();
    // Qt Quick settles its graphics backend with the first window, so the view is created only
    // after that choice.
    view_ = std::make_unique<QQuickView>();
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setColor(QColor(20, 20, 24));
    view_->resize(size);
}

QmlScene::~QmlScene() = default;

static bool report(QQuickView& view) {
    if (view.status() == QQuickView::Ready) return true;
    for (const QQmlError& error : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
    return false;
}

bool QmlScene::load(const QByteArray& qml) {
    const QString file = dir_.filePath(QStringLiteral("Scene.qml"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(qml) != qml.size()) return false;
    // Closing flushes the buffered text, which the engine then reads back through the file's URL.
    out.close();
    return load(QUrl::fromLocalFile(file));
}

bool QmlScene::load(const QUrl& url) {
    view_->setSource(url);
    return report(*view_);
}

QQuickItem* QmlScene::find(const QString& objectName) const {
    // Items made by a Loader or a Repeater hang below their visual parent only, so both trees are searched.
    QList<QObject*> queue;
    if (root()) queue << root();
    while (!queue.isEmpty()) {
        QObject* object = queue.takeFirst();
        auto* item = qobject_cast<QQuickItem*>(object);
        // The root itself never matches, even by name. The queue makes the search breadth-first,
        // so of two items with one name the shallower is found.
        if (item && object != root() && object->objectName() == objectName) return item;
        queue << object->children();
        if (item) {
            for (QQuickItem* child : item->childItems()) {
                // A child whose parent is this item was already queued with children().
                if (child->parent() != item) queue << child;
            }
        }
    }
    return nullptr;
}

static QQuickItem* drawnOnTopOf(QQuickItem* item, QPointF point) {
    // A hidden or fully transparent item takes its whole subtree with it.
    if (!item->isVisible() || item->opacity() <= 0) return nullptr;
    // Children paint in order of z, then of their place among their siblings, each after its parent.
    QList<QQuickItem*> children = item->childItems();
    // The sort must be stable: siblings A, B, C with z 0, 1, 0 become A, C, B, and the backward
    // walk tries B, then C, then A.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (QQuickItem* top = drawnOnTopOf(*child, point)) return top;
    // Items that draw nothing themselves, such as plain containers, are passed over.
    const bool paints = item->flags().testFlag(QQuickItem::ItemHasContents);
    return paints && item->contains(item->mapFromScene(point)) ? item : nullptr;
}

QQuickItem* QmlScene::drawnOnTop(QPointF point) const { return drawnOnTopOf(view_->contentItem(), point); }

QImage QmlScene::shoot(const QString& name) {
    if (!view_->isVisible()) {
        // The pointer rests outside the window, so nothing shows a hover look.
        QCursor::setPos(view_->screen()->geometry().bottomRight());
        view_->show();
        waitUntil([this] { return view_->isExposed(); });
    }
    // Let bindings, layouts and the first animations settle, then draw a fresh frame.
    QSignalSpy swapped(view_.get(), &QQuickWindow::frameSwapped);
    view_->update();
    waitUntil([&] { return swapped.count() > 0; });
    spinFor(150);
    QImage image = view_->grabWindow();
    QDir().mkpath(folder());
    image.save(folder() + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

bool QmlScene::shows(const QImage& image, const QString& objectName, const QColor& colour, int tolerance) const {
    QQuickItem* item = find(objectName);
    if (!item || !item->isVisible()) return false;
    // Scene units serve as image pixels, which holds at a device pixel ratio of 1. QRect's right()
    // is left + width - 1, so a box at x 10, 8 wide, is scanned from 10 to 17.
    const QRect box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.rect().contains(x, y) && sameColour(image.pixelColor(x, y), colour, tolerance)) return true;
    return false;
}

QString QmlScene::folder() { return QStringLiteral(VO_BINARY_DIR) + QStringLiteral("/screenshots"); }

// Each channel is compared alone, limits included, and alpha is ignored: red 43 with tolerance 12
// accepts 31 to 55.
bool sameColour(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace vo::test
