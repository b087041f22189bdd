/*
 * Answers which glow surfaces are on and whether a signal should persist, and converts the
 * preferences to and from JSON. One table pairs each flag's key with its member, and both
 * directions loop over it, so the keys cannot drift apart. Decoding is lenient about absent values
 * but strict about types.
 */
#include "shared/VeskPhonePreferences.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace vo {

using json = nlohmann::json;

namespace {

// The member pointer belongs to no particular object: encoding reads through it and decoding
// writes through it.
struct FlagField {
    const char* key;
    bool VeskPhonePreferences::*field;
};

// The ten flags in declaration order (the one text field sits between the seventh and the eighth).
constexpr FlagField kFlags[] = {
    {"persistDone", &VeskPhonePreferences::persistDone},
    {"persistApproval", &VeskPhonePreferences::persistApproval},
    {"persistError", &VeskPhonePreferences::persistError},
    {"hapticsEnabled", &VeskPhonePreferences::hapticsEnabled},
    {"timeSensitiveAlerts", &VeskPhonePreferences::timeSensitiveAlerts},
    {"edgeGlowEnabled", &VeskPhonePreferences::edgeGlowEnabled},
    {"dynamicIslandEnabled", &VeskPhonePreferences::dynamicIslandEnabled},
    {"deskModeEnabled", &VeskPhonePreferences::deskModeEnabled},
    {"hasSeenIslandTip", &VeskPhonePreferences::hasSeenIslandTip},
    {"hasCompletedOnboarding", &VeskPhonePreferences::hasCompletedOnboarding},
};

} // namespace

VeskPhonePreferences::SurfaceMode VeskPhonePreferences::surfaceMode() const {
    // Tested first, because either single test below would also match when both flags are set.
    if (edgeGlowEnabled && dynamicIslandEnabled) return SurfaceMode::both;
    if (edgeGlowEnabled) return SurfaceMode::edgeOnly;
    if (dynamicIslandEnabled) return SurfaceMode::islandOnly;
    return SurfaceMode::off;
}

bool VeskPhonePreferences::shouldPersist(std::string_view event, std::optional<bool> explicitChoice) const {
    // An explicit choice wins even when it is false: "error" with false does not persist although
    // persistError is on.
    if (explicitChoice) return *explicitChoice;
    // Trimming and lower-casing let " Approval " match "approval". A word outside the three known
    // ones falls through to false.
    const QString word = QString::fromUtf8(event.data(), qsizetype(event.size())).trimmed().toLower();
    if (word == QLatin1String("approval")) return persistApproval;
    if (word == QLatin1String("error")) return persistError;
    if (word == QLatin1String("done")) return persistDone;
    return false;
}

std::optional<std::string> VeskPhonePreferences::encoded() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Indices 0 to 6 come before the text field and 7 to 9 after it. A flag inserted earlier in
    // the table shifts this split, so both bounds must move with it.
    for (std::size_t i = 0; i < 7; ++i) j[kFlags[i].key] = this->*kFlags[i].field;
    j["selectedTestEvent"] = selectedTestEvent;
    for (std::size_t i = 7; i < std::size(kFlags); ++i) j[kFlags[i].key] = this->*kFlags[i].field;
    try {
        // Strict handling throws when selectedTestEvent is not valid UTF-8, and the catch turns
        // that into none.
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<VeskPhonePreferences> VeskPhonePreferences::decoded(std::string_view text) {
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    VeskPhonePreferences p;
    for (const auto& flag : kFlags) {
        auto it = j.find(flag.key);
        // A missing or null key keeps the default-constructed value, so "{}" decodes to the
        // defaults. A value of the wrong type rejects everything.
        if (it == j.end() || it->is_null()) continue;
        if (!it->is_boolean()) return std::nullopt;
        p.*flag.field = it->get<bool>();
    }
    if (auto it = j.find("selectedTestEvent"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        p.selectedTestEvent = it->get<std::string>();
    }
    return p;
}

} // namespace vo
