/*
 * Turns one presence record into display text and into JSON and back. The liveness test and the
 * status text both measure age as the caller's clock minus the last sighting and compare it with
 * the same window, so they agree for equal inputs. Encoding and decoding answer none for data they
 * cannot represent, and neither lets a JSON library exception out for bad text.
 */
#include "shared/VeskMacPresence.h"

#include "shared/VeskCloudIdentifiers.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vo {

using json = nlohmann::json;

std::string VeskMacPresence::presenceRecordName() const { return "mac-" + macID; }

bool VeskMacPresence::presenceIsLive(double nowEpoch) const {
    return nowEpoch - lastSeenEpoch < VeskCloudIdentifiers::presenceLiveWindow;
}

std::string VeskMacPresence::presenceStatusText(double nowEpoch) const {
    const double age = nowEpoch - lastSeenEpoch;
    // At 419 s the text reads "Live 6 min ago", at 420 s "Last seen 7 min ago". An age that is not
    // a number fails the comparison and takes the second form.
    if (age < VeskCloudIdentifiers::presenceLiveWindow)
        return "Live " + formatPresenceAge(age) + " ago \u00b7 away from Wi-Fi";
    return "Last seen " + formatPresenceAge(age) + " ago \u2014 waiting for Wi-Fi.";
}

std::string VeskMacPresence::joinedSurfaces() const {
    std::string joined;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        if (i) joined += ',';
        joined += surfaces[i];
    }
    return joined;
}

std::string VeskMacPresence::formatPresenceAge(double seconds) {
    double x = seconds;
    // Not-a-number would fail every comparison below and reach the integer cast, which is
    // undefined for it.
    if (std::isnan(x) || x < 0) x = 0;
    auto whole = [](double v) {
        // Ages past what an integer holds are not meaningful; keep the text finite.
        return std::to_string(static_cast<long long>(std::min(std::floor(v), 9.0e18)));
    };
    // Units are rounded down, never up: 59.9 gives "59 s" and 3599 gives "59 min".
    if (x < 60) return whole(x) + " s";
    if (x < 3600) return whole(x / 60) + " min";
    if (x < 86400) return whole(x / 3600) + " h";
    return whole(x / 86400) + " d";
}

std::optional<std::string> VeskMacPresence::encoded() const {
    // The JSON library writes non-finite numbers as null, which decoded() would refuse.
    if (!std::isfinite(lastSeenEpoch)) return std::nullopt;
    nlohmann::ordered_json j = {
        {"macID", macID},       {"macName", macName}, {"appVersion", appVersion}, {"build", build},
        {"platform", platform}, {"agents", agents},   {"surfaces", surfaces},     {"lastSeenEpoch", lastSeenEpoch}};
    try {
        return j.dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<VeskMacPresence> VeskMacPresence::decoded(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, so the object test below
    // covers it too.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto str = [&](const char* key) -> const json* {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? &*it : nullptr;
    };
    const char* stringKeys[] = {"macID", "macName", "appVersion", "build", "platform"};
    for (const char* key : stringKeys)
        if (!str(key)) return std::nullopt;
    auto agentsIt = j.find("agents");
    auto surfacesIt = j.find("surfaces");
    auto seenIt = j.find("lastSeenEpoch");
    if (agentsIt == j.end() || !agentsIt->is_number_integer() || surfacesIt == j.end() || !surfacesIt->is_array() ||
        seenIt == j.end() || !seenIt->is_number())
        return std::nullopt;
    // The parser keeps non-negative integers as unsigned. 9223372036854775808 would turn negative
    // in the signed field, so it is refused here.
    if (agentsIt->is_number_unsigned() && agentsIt->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return std::nullopt;
    VeskMacPresence p;
    p.macID = str("macID")->get<std::string>();
    p.macName = str("macName")->get<std::string>();
    p.appVersion = str("appVersion")->get<std::string>();
    p.build = str("build")->get<std::string>();
    p.platform = str("platform")->get<std::string>();
    p.agents = agentsIt->get<std::int64_t>();
    for (const json& s : *surfacesIt) {
        // One element of another type rejects the whole record, not just that element.
        if (!s.is_string()) return std::nullopt;
        p.surfaces.push_back(s.get<std::string>());
    }
    p.lastSeenEpoch = seenIt->get<double>();
    return p;
}

} // namespace vo
