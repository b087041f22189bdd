#pragma once
#include <array>
#include <string_view>

// The names the desktop application and the phone application must agree on. All strings compare exactly.
namespace vo::VeskCloudIdentifiers {

// Service type under which each phone advertises its companion link; the service's name identifies the phone.
inline constexpr std::string_view bonjourServiceType = "_vivadozuv._tcp";
// Domain browsed for that service.
inline constexpr std::string_view bonjourDomain = "local.";

inline constexpr std::string_view containerIdentifier = "iCloud.com.pellowick.vivadozuv";
inline constexpr std::string_view signalRecordType = "VeskSignal";
inline constexpr std::string_view macPresenceRecordType = "VeskMacPresence";
inline constexpr std::string_view appGroupIdentifier = "group.com.pellowick.vivadozuv";

// Phone side only.
inline constexpr std::string_view alertSubscriptionID = "vesk-signals-alert-v3";
inline constexpr std::string_view wakeSubscriptionID = "vesk-signals-wake-v3";
inline constexpr std::array<std::string_view, 2> retiredSubscriptionIDs = {"vesk-signals", "vesk-signals-v2"};
inline constexpr std::string_view signalNotificationID = "VIVAD_OZUV_SIGNAL";
inline constexpr std::string_view ackNotificationID = "VIVAD_OZUV_ACK";

// How long after the desktop's last presence update it still counts as live, in seconds.
inline constexpr double presenceLiveWindow = 420.0;

} // namespace vo::VeskCloudIdentifiers
