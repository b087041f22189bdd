#include "app/core/StudioRoom.h"

#include <gtest/gtest.h>

namespace vo {

TEST(StudioRoom, RawValuesRoundTripExactly) {
    for (StudioRoom room : kAllStudioRooms) EXPECT_EQ(studioRoomFromRaw(rawValue(room)), room);
    for (const char* bad : {"", "Surfaces", " surfaces", "iPhone", "rooms"})
        EXPECT_FALSE(studioRoomFromRaw(bad).has_value()) << bad;
}

TEST(StudioRoom, VisibleRoomsHideThePhoneRoomWithoutCompanion) {
    EXPECT_EQ(visibleRooms(true).size(), 6u);
    auto five = visibleRooms(false);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five.back(), StudioRoom::agents);
}

} // namespace vo
