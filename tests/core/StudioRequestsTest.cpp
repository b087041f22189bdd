// What the application asks of the studio window, on its own: room requests and the launch by URL.
#include "app/core/StudioRequests.h"
#include "app/core/ViewKindsOf.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vo;

namespace {

TEST(StudioRequests, EveryRoomRequestIsNewUntilTheWindowTakesIt) {
    StudioRequests requests;
    QSignalSpy changed(&requests, &StudioRequests::roomRequestChanged);
    EXPECT_FALSE(requests.roomRequest());

    requests.requestRoom(StudioRoom::palettes);
    ASSERT_TRUE(requests.roomRequest());
    const StudioRoomRequest first = *requests.roomRequest();
    EXPECT_EQ(first.room, StudioRoom::palettes);
    // QML reads the request's room as a Room.
    EXPECT_EQ(first.qmlRoom(), Room::Palettes);
    EXPECT_EQ(first.id.size(), 36u);
    // The same room asked for again is a new request (the window may have left the room since).
    requests.requestRoom(StudioRoom::palettes);
    EXPECT_NE(requests.roomRequest()->id, first.id);
    EXPECT_EQ(changed.count(), 2);

    requests.clearRoomRequest();
    EXPECT_FALSE(requests.roomRequest());
    requests.clearRoomRequest(); // nothing left to take: nothing announced
    EXPECT_EQ(changed.count(), 3);
}

TEST(StudioRequests, LaunchByURLIsAnnouncedOnlyWhenItChanges) {
    StudioRequests requests;
    QSignalSpy changed(&requests, &StudioRequests::launchedByURLChanged);
    EXPECT_FALSE(requests.launchedByURL());
    requests.setLaunchedByURL(true);
    requests.setLaunchedByURL(true);
    EXPECT_TRUE(requests.launchedByURL());
    requests.setLaunchedByURL(false);
    EXPECT_EQ(changed.count(), 2);
}

TEST(StudioRequests, TheViewsReadARequestsFieldsByName) {
    StudioRequests requests;
    requests.requestRoom(StudioRoom::agents);
    const QVariant value = QVariant::fromValue(*requests.roomRequest());
    const QMetaObject& meta = StudioRoomRequest::staticMetaObject;
    const auto field = [&](const char* name) {
        return meta.property(meta.indexOfProperty(name)).readOnGadget(value.constData());
    };
    EXPECT_EQ(field("room").value<Room::Kind>(), Room::Agents);
    EXPECT_EQ(field("id").toString().toStdString(), requests.roomRequest()->id);
}

} // namespace
