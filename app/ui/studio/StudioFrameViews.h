#pragma once
#include "app/ui/kit/Room.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// One row of the rail (QML value type `railRoom`): the room (what switchRoom takes), its title and its symbol, and
// the room's raw word, which names the row's object for tests.
struct RailRoomView {
    Q_GADGET
    QML_VALUE_TYPE(railRoom)
    Q_PROPERTY(vo::Room::Kind room MEMBER room)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString key MEMBER key)

public:
    Room::Kind room = Room::Surfaces;
    QString title;
    QString symbol;
    QString key;

    bool operator==(const RailRoomView&) const = default;
};

// The pause pill's texts for the current state (QML value type `pausePillTexts`).
struct PausePillView {
    Q_GADGET
    QML_VALUE_TYPE(pausePillTexts)
    Q_PROPERTY(QString stateWord MEMBER stateWord)
    Q_PROPERTY(QString actionWord MEMBER actionWord)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(QString accessibleLabel MEMBER accessibleLabel)

public:
    QString stateWord;
    QString actionWord;
    QString help;
    QString accessibleLabel;

    bool operator==(const PausePillView&) const = default;
};

} // namespace vo
