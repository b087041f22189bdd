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

} // namespace vo
