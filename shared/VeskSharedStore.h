#pragma once
#include "shared/CompanionPairingLedger.h"
#include "shared/CompanionWire.h"
#include "shared/VeskPhonePreferences.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The phone side's small persistent store: recent and pending signal packets, seen and acknowledged ids, the
// stored pairing and the phone preferences. One JSON file in the application's group folder, shared by every
// process that opens it: each operation holds a process-wide mutex and an exclusive advisory lock on
// "vesk-store.lock" for its whole read, change and write, and a write replaces the file atomically. Nothing is
// reported: values that cannot be read count as empty or as defaults; one damaged element of a list is skipped.
namespace vo::VeskSharedStore {

inline constexpr std::size_t seenLimit = 256;
inline constexpr std::size_t pendingLimit = 24;
inline constexpr std::size_t recentLimit = 12;
inline constexpr std::size_t acknowledgedLimit = 24;

inline constexpr const char* storeFileName = "vesk-store.json";
inline constexpr const char* lockFileName = "vesk-store.lock";

// The folder holding the store, chosen at first use: "vivad-ozuv/group" in the user's data folder. None when
// there is no usable folder; the store then lives in this process's memory alone.
std::optional<std::filesystem::path> folder();
std::optional<std::filesystem::path> lockFileURL();
// Points the store at another folder (or at none); for tests, before the operations they drive.
void useFolder(std::optional<std::filesystem::path> folder);

VeskPhonePreferences loadPhonePreferences();
void savePhonePreferences(const VeskPhonePreferences& preferences);

// True when the id was newly recorded.
bool markSeen(const std::string& packetID);
bool hasSeen(const std::string& packetID);
bool containsPacket(const std::string& packetID);

std::vector<CompanionSignalPacket> pendingPackets();
std::size_t pendingCount();
void enqueuePending(const CompanionSignalPacket& packet);
std::vector<CompanionSignalPacket> removePending(const std::string& packetID);
std::optional<CompanionSignalPacket> dequeuePending();
void clearPending();

std::vector<CompanionSignalPacket> recentPackets();
void recordRecent(const CompanionSignalPacket& packet);

void markAcknowledged(const std::string& packetID);
std::vector<std::string> acknowledgedIDs();
std::vector<std::string> takeAcknowledgedIDs();
void removeAcknowledged(const std::string& packetID);
void markLANAcknowledged(const std::string& packetID);
std::vector<std::string> takeLANAcknowledgedIDs();

std::optional<StoredPairing> loadPairing();
void clearPairing();
// Applies the pairing ledger to the stored pairing under the store's locks; true when the pairing was written.
bool recordHello(const std::string& macID, const std::string& macName, const std::optional<std::string>& appVersion,
                 double window, double nowEpoch);

// Runs `body` on the store's whole content under both locks; when it returns true the content is written back.
// A body never calls another operation of the store.
void withStoreLock(const std::function<bool(nlohmann::json& content)>& body);

} // namespace vo::VeskSharedStore
