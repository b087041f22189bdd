#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo {

// The studio's rooms, in the order the studio's rail and the View menu show them.
enum class StudioRoom { surfaces, cadence, events, palettes, agents, iphone };

inline constexpr std::array<StudioRoom, 6> kAllStudioRooms = {StudioRoom::surfaces, StudioRoom::cadence,
                                                              StudioRoom::events,   StudioRoom::palettes,
                                                              StudioRoom::agents,   StudioRoom::iphone};

inline std::string_view rawValue(StudioRoom room) {
    switch (room) {
    case StudioRoom::surfaces: return "surfaces";
    case StudioRoom::cadence: return "cadence";
    case StudioRoom::events: return "events";
    case StudioRoom::palettes: return "palettes";
    case StudioRoom::agents: return "agents";
    case StudioRoom::iphone: return "iphone";
    }
    return "surfaces";
}

// The room whose raw value equals `raw` exactly (no trimming, no case folding).
inline std::optional<StudioRoom> studioRoomFromRaw(std::string_view raw) {
    for (StudioRoom room : kAllStudioRooms)
        if (rawValue(room) == raw) return room;
    return std::nullopt;
}

// The title the View menu and the studio's rail give a room.
inline std::string_view studioRoomTitle(StudioRoom room) {
    switch (room) {
    case StudioRoom::surfaces: return "Surfaces";
    case StudioRoom::cadence: return "Cadence";
    case StudioRoom::events: return "Events";
    case StudioRoom::palettes: return "Palettes";
    case StudioRoom::agents: return "Agents";
    case StudioRoom::iphone: return "iPhone";
    }
    return "";
}

// The subtitle under a room's title in the studio's header.
inline std::string_view studioRoomSubtitle(StudioRoom room) {
    switch (room) {
    case StudioRoom::surfaces: return "Where the vesk appears.";
    case StudioRoom::cadence: return "How often the signal speaks.";
    case StudioRoom::events: return "A distinct glow for each moment.";
    case StudioRoom::palettes: return "Choose the light your work glows in.";
    case StudioRoom::agents: return "Every tool, one quiet signal.";
    case StudioRoom::iphone: return "Mirror alerts to your iPhone.";
    }
    return "";
}

// All six rooms when the phone companion is enabled in this build, else all but the iPhone room.
inline std::vector<StudioRoom> visibleRooms(bool companionEnabled) {
    std::vector<StudioRoom> rooms(kAllStudioRooms.begin(), kAllStudioRooms.end());
    if (!companionEnabled) rooms.pop_back();
    return rooms;
}

} // namespace vo
