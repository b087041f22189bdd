#pragma once
#include "app/ui/kit/Cadence.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The Cadence room's texts that follow the store: the explanation of the chosen cadence and the Open at Login
// row's subtitle.
class CadenceRoomTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // A number naming no cadence reads as calm.
    Q_INVOKABLE static QString explanation(vo::Cadence::Kind cadence);
    Q_INVOKABLE static QString loginSubtitle(bool enabled);
};

} // namespace vo
