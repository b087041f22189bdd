#pragma once
#include "app/core/ProStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vo {

// The store operations the surface canvas calls, by the raw names the canvas emits (surfaces "bezel", "notch",
// "pointer", "window"; targets "all", "main", "cursor"): the store's own take the model's enumerations, which a
// QML string does not convert to. The singleton `CanvasStore`; an unknown name does nothing.
class CanvasStore : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CanvasStore)
    QML_SINGLETON

public:
    explicit CanvasStore(ProStore* store, QObject* parent = nullptr);
    static CanvasStore* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Switches the surface off when it is active and on otherwise; the store saves and previews.
    Q_INVOKABLE void toggleSurface(const QString& surface);
    Q_INVOKABLE void setDisplayTarget(const QString& target);
    Q_INVOKABLE void setHapticsEnabled(bool enabled);

private:
    QPointer<ProStore> store_;
};

} // namespace vo
