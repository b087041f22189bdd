#include "app/core/StudioRequests.h"

#include "app/core/ViewKindsOf.h"

#include <QUuid>

namespace vo {

QVariant StudioRoomRequest::qmlRoom() const {
    const std::optional<StudioRoom> room = studioRoomFromRaw(raw);
    return room ? QVariant::fromValue(roomOf(*room)) : QVariant();
}

void StudioRequests::requestRoom(StudioRoom room) {
    roomRequest_ = StudioRoomRequest{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(),
                                     std::string(rawValue(room))};
    emit roomRequestChanged();
}

void StudioRequests::clearRoomRequest() {
    if (!roomRequest_) return;
    roomRequest_.reset();
    emit roomRequestChanged();
}

void StudioRequests::setLaunchedByURL(bool value) {
    if (launchedByURL_ == value) return;
    launchedByURL_ = value;
    emit launchedByURLChanged();
}

} // namespace vo
