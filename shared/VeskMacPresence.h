#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the desktop tells its phones about itself through the cloud database: who it is, how many agent tools
// are connected, which glow surfaces are on, and when it was last seen.
namespace vo {

struct VeskMacPresence {
    std::string macID;
    std::string macName;
    std::string appVersion;
    std::string build;
    std::string platform; // "macOS": stored records and the phone rely on this value
    std::int64_t agents = 0;
    std::vector<std::string> surfaces;
    double lastSeenEpoch = 0; // seconds since 1970-01-01 00:00 UTC

    bool operator==(const VeskMacPresence&) const = default;

    // "mac-" and the identifier, unchanged.
    std::string presenceRecordName() const;
    // Whether `nowEpoch` is less than the live window after the last sighting (a sighting in the future is live).
    bool presenceIsLive(double nowEpoch) const;
    std::string presenceStatusText(double nowEpoch) const;
    // The surfaces as the record holds them: joined with ",".
    std::string joinedSurfaces() const;

    // "59 s", "1 min", "23 h", "11 d"; negative and not-a-number ages read as 0 s.
    static std::string formatPresenceAge(double seconds);

    // Compact JSON with exactly the eight keys; decoding needs all eight with their types and ignores others.
    std::optional<std::string> encoded() const;
    static std::optional<VeskMacPresence> decoded(std::string_view json);
};

} // namespace vo
