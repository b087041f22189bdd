#pragma once
#include "app/core/Model.h"
#include "app/core/ViewKindsOf.h"
#include "app/ui/studio/Finish.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vo {

// The shown name (and accessibility label), the help text and the artwork of an application icon finish.
QString iconFinishName(IconFinish finish);
QString iconFinishDescription(IconFinish finish);

// One finish of the Palettes room's row (QML value type `iconFinish`).
struct IconFinishView {
    Q_GADGET
    QML_VALUE_TYPE(iconFinish)
    Q_PROPERTY(vo::Finish::Kind finish MEMBER finish)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)

public:
    Finish::Kind finish = Finish::HermesGlass;
    QString name;
    QString description;

    bool operator==(const IconFinishView&) const = default;
};

// The five finishes in the order the Palettes room shows them, for the room's row of cards. A number naming no
// finish gives empty answers.
class IconFinishes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // One `iconFinish` per finish.
    Q_PROPERTY(QVariantList all READ all CONSTANT)

public:
    using QObject::QObject;
    static QVariantList all();
    Q_INVOKABLE static QString nameOf(vo::Finish::Kind finish);
    Q_INVOKABLE static QString descriptionOf(vo::Finish::Kind finish);
    // The finish's raw word ("titaniumGold"), which names its card for tests.
    Q_INVOKABLE static QString keyOf(vo::Finish::Kind finish);
    // The finish's artwork among the application's resources (the image the store makes the application icon).
    Q_INVOKABLE static QUrl imageSource(vo::Finish::Kind finish);
};

} // namespace vo
