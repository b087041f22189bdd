#pragma once
#include "app/kinds/ViewKinds.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// A studio room, for QML (Room.Surfaces, .Cadence, .Events, .Palettes, .Agents, .IPhone); defined in app/kinds.
namespace RoomForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(vo::Room)
QML_NAMED_ELEMENT(Room)
} // namespace RoomForeign

} // namespace vo
