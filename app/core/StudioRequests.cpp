/*
 * Holds the pending room request and the launch flag, and emits a change signal once the new value
 * is in place, so that a slot reading it back sees the new state.
 */
#include "app/core/StudioRequests.h"

#include "app/core/ViewKindsOf.h"

#include <QUuid>

namespace vo {

Room::Kind StudioRoomRequest::qmlRoom() const { return roomOf(room); }

void StudioRequests::requestRoom(StudioRoom room) {
    roomRequest_ = StudioRoomRequest{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(), room};
    emit roomRequestChanged();
}

void StudioRequests::clearRoomRequest() {
    // Clearing when nothing is pending emits no signal.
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
