#include "app/ui/store/StoreSingleton.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace vo {

namespace {
QPointer<ProStore>& current() {
    static QPointer<ProStore> store;
    return store;
}
} // namespace

void StoreSingleton::setInstance(ProStore* store) { current() = store; }

ProStore* StoreSingleton::instance() { return current(); }

ProStore* StoreSingleton::create(QQmlEngine*, QJSEngine*) {
    ProStore* store = current();
    if (!store) {
        qFatal("The store must be installed before QML reads it");
        return nullptr;
    }
    // The engine must not delete the application's store when it goes away.
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

PreferencesObject* PreferencesSingleton::create(QQmlEngine* engine, QJSEngine* scriptEngine) {
    PreferencesObject* preferences = StoreSingleton::create(engine, scriptEngine)->preferences();
    // Owned by the store, like the store itself.
    QJSEngine::setObjectOwnership(preferences, QJSEngine::CppOwnership);
    return preferences;
}

} // namespace vo
