#pragma once
#include "app/core/ProStore.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace vo {

// The application's store as the QML singleton `Store`. QML never creates or owns it: create() hands every engine
// the one instance the application (or a test) installed, with C++ ownership.
struct StoreSingleton {
    Q_GADGET
    QML_FOREIGN(vo::ProStore)
    QML_NAMED_ELEMENT(Store)
    QML_SINGLETON

public:
    static void setInstance(ProStore* store);
    static ProStore* instance();
    static ProStore* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

// The store's typed preferences as the QML singleton `Preferences`: every engine gets the store's own object, with
// C++ ownership, so there is one preferences object in the application.
struct PreferencesSingleton {
    Q_GADGET
    QML_FOREIGN(vo::PreferencesObject)
    QML_NAMED_ELEMENT(Preferences)
    QML_SINGLETON

public:
    static PreferencesObject* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

} // namespace vo
