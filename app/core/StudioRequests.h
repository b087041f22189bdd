#pragma once
#include "app/core/StudioRoom.h"
#include "app/kinds/ViewKinds.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>
#include <string>

namespace vo {

// A request that the studio window show a room. Each request has its own id, so that asking again for the room
// already asked for is a new request the window takes.
struct StudioRoomRequest {
    Q_GADGET
    Q_PROPERTY(QString id READ qmlID)
    Q_PROPERTY(vo::Room::Kind room READ qmlRoom)

public:
    std::string id; // a new UUID per request
    StudioRoom room = StudioRoom::surfaces;
    QString qmlID() const { return QString::fromStdString(id); }
    Room::Kind qmlRoom() const;
    bool operator==(const StudioRoomRequest&) const = default;
};

// What the application asks of the studio window: the room to show next (until the window takes the request), and
// whether this launch came from a URL (then no welcome glow plays and no update check runs at launch).
class StudioRequests : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<StudioRoomRequest>& roomRequest() const { return roomRequest_; }
    // A new request for the room, replacing any the window has not taken.
    void requestRoom(StudioRoom room);
    // The studio window took the request.
    void clearRoomRequest();

    bool launchedByURL() const { return launchedByURL_; }
    void setLaunchedByURL(bool value);

signals:
    void roomRequestChanged();
    void launchedByURLChanged();

private:
    std::optional<StudioRoomRequest> roomRequest_;
    bool launchedByURL_ = false;
};

} // namespace vo
