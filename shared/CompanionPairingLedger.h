#pragma once
#include "shared/CompanionWire.h"

#include <optional>
#include <string>
#include <string_view>

// The phone side's memory of its one paired desktop, and the decision of what a received hello means for it.
namespace vo {

struct StoredPairing {
    std::string macID;
    std::string macName;
    std::optional<std::string> appVersion;
    double firstSeen = 0; // seconds since 1970-01-01 00:00 UTC, fractions kept
    double lastSeen = 0;

    bool operator==(const StoredPairing&) const = default;
    // Same identifier and same name; version and dates are not compared.
    bool isSameMac(const StoredPairing& other) const;

    // Compact JSON of the five keys ("appVersion" only when present); dates as seconds since 1970.
    std::optional<std::string> encoded() const;
    static std::optional<StoredPairing> decoded(std::string_view json);
};

namespace CompanionPairingLedger {

struct Update {
    enum class Kind { firstContact, refreshed, duplicate, ignored };
    Kind kind = Kind::ignored;
    std::optional<CompanionControlFrame> frame; // the received frame, for firstContact and refreshed

    static Update firstContact(const CompanionControlFrame& f) { return {Kind::firstContact, f}; }
    static Update refreshed(const CompanionControlFrame& f) { return {Kind::refreshed, f}; }
    static Update duplicate() { return {Kind::duplicate, std::nullopt}; }
    static Update ignored() { return {Kind::ignored, std::nullopt}; }
    bool operator==(const Update&) const = default;
};

// Pure: reads no clock and no storage. `nowEpoch` in seconds since 1970, `window` in seconds.
Update update(const CompanionControlFrame& frame, const std::optional<StoredPairing>& stored, double nowEpoch,
              double window);

} // namespace CompanionPairingLedger

// Text equality the way the phone compares names and identifiers: exact and case-sensitive, with canonically
// equivalent Unicode spellings counting as equal.
bool sameCompanionText(std::string_view a, std::string_view b);

} // namespace vo
