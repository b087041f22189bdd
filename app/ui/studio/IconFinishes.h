#pragma once
#include "app/core/Model.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The shown name (and accessibility label), the help text and the artwork of an application icon finish.
QString iconFinishName(IconFinish finish);
QString iconFinishDescription(IconFinish finish);

// The five finishes in the order the Palettes room shows them, for the room's row of cards.
class IconFinishes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // One map per finish: finish (raw value), name, description.
    Q_PROPERTY(QVariantList all READ all CONSTANT)

public:
    using QObject::QObject;
    static QVariantList all();
    Q_INVOKABLE static QString nameOf(const QString& finish);
    Q_INVOKABLE static QString descriptionOf(const QString& finish);
    // The finish's artwork among the application's resources (the image the store makes the application icon).
    Q_INVOKABLE static QUrl imageSource(const QString& finish);
};

} // namespace vo
