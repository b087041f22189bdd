#pragma once
#include "app/core/CompanionPort.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the iPhone room shows, derived from one snapshot of the store's choices, the local-network link and the
// iCloud mirror. Each text, symbol and colour comes from an ordered list of rules; the first that holds decides.
namespace vo {

struct CompanionRoomSnapshot {
    bool pairingGranted = false;
    bool mirrorToPhone = false;
    std::vector<PairedPhone> pairedPhones;     // the link's order
    std::vector<std::string> discoveredPhones; // names, the link's order
    bool localNetworkDenied = false;
    bool isBrowsing = false;
    std::optional<double> lastBroadcastAt; // seconds since 1970
    CloudMirrorState cloudState = CloudMirrorState::unavailableUnsigned;
    std::string cloudStatusText;
    CloudSchemaState schemaState = CloudSchemaState::unknown;
};

// Colour tokens by their theme names, so the view looks them up in the one theme.
namespace tone {
inline constexpr const char* brandSky = "brandSky";
inline constexpr const char* brandGreen = "brandGreen";
inline constexpr const char* brandAmber = "brandAmber";
inline constexpr const char* textPrimary = "textPrimary";
inline constexpr const char* textSecondary = "textSecondary";
inline constexpr const char* textTertiary = "textTertiary";
} // namespace tone

struct CompanionRoomView {
    // Header dot and link row.
    std::string linkColor;
    std::string linkSymbol;
    std::string linkSummary;
    bool linkSummaryMedium = false; // medium weight when a phone is found
    std::string linkTextColor;
    bool headerDotGlowing = false;

    // Which sections show.
    bool showPairCard = false;
    bool showPairedPhoneCard = false;
    bool showLocalNetworkCard = false;
    bool showStatusRows = false;
    bool showSchemaNotice = false;

    // Paired-phone card.
    std::string pairedTitle;
    std::string pairedDetail;

    // Status rows.
    std::string wifiColor;
    bool wifiGlows = false;
    std::string wifiDetail;
    std::string cloudColor;
    bool cloudGlows = false;
    std::string cloudDetail;

    // Beside "Send Test to iPhone"; empty when no count shows.
    std::string phoneCountText;

    bool operator==(const CompanionRoomView&) const = default;
};

// The first two names joined by ", ", and " +N" for the ones beyond them.
std::string phoneNamesText(const std::vector<std::string>& names);

// `formatTime` renders the time of the last delivery (seconds since 1970) without a date.
CompanionRoomView companionRoomView(const CompanionRoomSnapshot& snapshot,
                                    const std::function<std::string(double)>& formatTime);

// The locale's time of day with seconds, without a date.
std::string localTimeWithSeconds(double epochSeconds);

inline constexpr const char* kWifiRowTitle = "Same Wi-Fi (Instant)";
inline constexpr const char* kCloudRowTitle = "Cloud Sync (Locked / Away)";

} // namespace vo
