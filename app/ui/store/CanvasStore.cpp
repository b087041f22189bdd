/*
 * Converts the names and flags coming from QML into calls on the store. Names are parsed first,
 * and the store is then called only if parsing succeeded and the guarded pointer, which clears
 * itself when the store is destroyed, is still set.
 */
#include "app/ui/store/CanvasStore.h"

#include "app/ui/store/StoreSingleton.h"

namespace vo {

CanvasStore::CanvasStore(ProStore* store, QObject* parent) : QObject(parent), store_(store) {}

CanvasStore* CanvasStore::create(QQmlEngine*, QJSEngine*) { return new CanvasStore(StoreSingleton::instance()); }

void CanvasStore::toggleSurface(const QString& surface)
{
    if (auto s = auraSurfaceFromRaw(surface.toStdString()); s && store_)
        store_->setSurfaceOnCanvas(*s);
}

void CanvasStore::setDisplayTarget(const QString& target)
{
    if (auto t = displayTargetFromRaw(target.toStdString()); t && store_)
        store_->setDisplayTarget(*t);
}

void CanvasStore::setHapticsEnabled(bool enabled)
{
    if (store_)
        store_->setHapticsEnabled(enabled);
}

} // namespace vo
