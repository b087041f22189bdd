/*
 * Draws a blurred shape from an image kept in a process-wide cache. A property change triggers a
 * repaint, where look() gathers the properties, keyOf() turns them into bytes and paintPicture()
 * finds or renders the image under that key. The constructor and destructor count the live items,
 * which decides when the cache is emptied.
 */
#include "app/ui/kit/BlurredShape.h"

#include <QCache>
#include <QDataStream>
#include <QQuickWindow>

#include <memory>

namespace vo {

namespace {

// Images of the looks in use, shared by every item that draws the same one; the last item to go empties it, so a
// closed window keeps nothing.
struct ImageCache {
    int items = 0;
    QCache<QByteArray, BlurredShapeImage> images{16 * 1024}; // in kilobytes
};

ImageCache& cache() {
    static ImageCache instance;
    return instance;
}

// Every field that affects the rendered pixels must be written here, or two different looks would
// share one image. The offsets stay out because they only move the drawn rectangle. The stop
// counts keep the lists apart: two fill stops and one outline stop never give the key of one and
// two.
QByteArray keyOf(const ShapeBlur& s) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << s.size << s.cornerRadius << s.notch << s.ribbon << s.lineWidth << s.verticalFill << s.radius << s.samples
        << s.deviation << s.shadow << s.shadowColor << s.devicePixelRatio << qint32(s.fill.size());
    for (const auto& [position, colour] : s.fill) out << position << colour;
    out << qint32(s.outline.size());
    for (const auto& [position, colour] : s.outline) out << position << colour;
    return key;
}

QGradientStops stopsOf(const QVariantList& list) {
    QGradientStops stops;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariant& entry = list[i];
        if (entry.canConvert<QVariantMap>() && entry.toMap().contains(QStringLiteral("position"))) {
            const QVariantMap map = entry.toMap();
            stops.append(
                {map.value(QStringLiteral("position")).toDouble(), map.value(QStringLiteral("color")).value<QColor>()});
        } else {
            // Plain colours are spread by index: three land at 0, 0.5 and 1. A single colour sits
            // at 0, which also avoids dividing by zero.
            stops.append({list.size() > 1 ? qreal(i) / qreal(list.size() - 1) : 0.0, entry.value<QColor>()});
        }
    }
    return stops;
}

} // namespace

BlurredShape::BlurredShape(QQuickItem* parent) : PaintedImageItem(parent) {
    ++cache().items;
    connect(this, &BlurredShape::lookChanged, this, &BlurredShape::repaint);
}

BlurredShape::~BlurredShape() {
    if (--cache().items == 0) cache().images.clear();
}

int BlurredShape::cachedImageCount() { return int(cache().images.size()); }

ShapeBlur BlurredShape::look() const {
    ShapeBlur s;
    s.size = size();
    s.cornerRadius = cornerRadius_;
    s.notch = notch_;
    s.ribbon = ribbon_;
    s.fill = stopsOf(fill_);
    s.outline = stopsOf(outline_);
    s.lineWidth = lineWidth_;
    s.verticalFill = verticalFill_;
    s.radius = radius_;
    s.samples = samples_;
    s.deviation = deviation_;
    s.shadow = shadow_;
    s.shadowColor = color_;
    s.devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1;
    return s;
}

bool BlurredShape::hasPicture() const {
    const ShapeBlur s = look();
    // A fully transparent shadow has nothing to draw; a glow ignores `color_`, so its alpha does
    // not count there.
    return !s.size.isEmpty() && !(s.shadow && color_.alpha() == 0);
}

PaintedImageItem::Picture BlurredShape::paintPicture() {
    const ShapeBlur s = look();
    const QByteArray key = keyOf(s);
    BlurredShapeImage* image = cache().images.object(key);
    if (!image) {
        auto made = std::make_unique<BlurredShapeImage>(renderShapeBlur(s));
        // The cost is in kilobytes, like the cache's limit: 80,000 bytes cost 78. The minimum of 1
        // keeps tiny images from counting as free.
        const int cost = std::max<qsizetype>(1, made->image.sizeInBytes() / 1024);
        image = made.get();
        // The cache owns the image from here on. When one image costs more than the whole limit,
        // insert() deletes it and returns false, so the pointer must be dropped; the look is then
        // rendered anew below.
        if (!cache().images.insert(key, made.release(), cost)) image = nullptr;
    }
    const BlurredShapeImage drawn = image ? *image : renderShapeBlur(s);
    return {drawn.image, QRectF(drawn.topLeft + (s.shadow ? QPointF(horizontalOffset_, verticalOffset_) : QPointF()),
                                drawn.drawnSize)};
}

} // namespace vo
