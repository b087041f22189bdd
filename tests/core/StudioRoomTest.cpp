/*
 * Round-trips each studio room through its stored text and through the view's Room::Kind, with
 * inputs that must give nothing. It also checks how the list of visible rooms shrinks when there
 * is no companion.
 */
#include "app/core/StudioRoom.h"
#include "app/core/ViewKindsOf.h"

#include <gtest/gtest.h>

#include <utility>

namespace vo {

TEST(StudioRoom, RawValuesRoundTripExactly) {
    for (StudioRoom room : kAllStudioRooms) EXPECT_EQ(studioRoomFromRaw(rawValue(room)), room);
    // Matching is exact: a capital letter or a leading blank is enough to make the text name no
    // room.
    for (const char* bad : {"", "Surfaces", " surfaces", "iPhone", "rooms"})
        EXPECT_FALSE(studioRoomFromRaw(bad).has_value()) << bad;
}

// The views' rooms are the store's, one for one; a number that names no room gives nothing.
TEST(StudioRoom, ViewRoomsConvertBothWays) {
    const std::pair<StudioRoom, Room::Kind> pairs[] = {
        {StudioRoom::surfaces, Room::Surfaces}, {StudioRoom::cadence, Room::Cadence},
        {StudioRoom::events, Room::Events},     {StudioRoom::palettes, Room::Palettes},
        {StudioRoom::agents, Room::Agents},     {StudioRoom::iphone, Room::IPhone}};
    for (const auto& [store, view] : pairs) {
        EXPECT_EQ(roomOf(store), view);
        EXPECT_EQ(studioRoomOf(view), store);
    }
    for (int bad : {-1, 6, 99}) EXPECT_FALSE(studioRoomOf(static_cast<Room::Kind>(bad)).has_value()) << bad;
}

TEST(StudioRoom, VisibleRoomsHideThePhoneRoomWithoutCompanion) {
    EXPECT_EQ(visibleRooms(true).size(), 6u);
    auto five = visibleRooms(false);
    ASSERT_EQ(five.size(), 5u);
    // Size and last entry together show that the phone room went from the end.
    EXPECT_EQ(five.back(), StudioRoom::agents);
}

} // namespace vo
