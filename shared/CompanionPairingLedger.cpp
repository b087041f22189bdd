/*
 * Decides what a received hello means for the stored pairing, and converts that pairing to and
 * from JSON. The decision checks identity, elapsed time, name and version in that order, and the
 * first difference settles it. Nothing is stored here; the caller acts on the returned Update.
 */
#include "shared/CompanionPairingLedger.h"

#include <QString>

#include <cmath>
#include <nlohmann/json.hpp>

namespace vo {

using json = nlohmann::json;

bool sameCompanionText(std::string_view a, std::string_view b) {
    if (a == b) return true;
    auto nfc = [](std::string_view s) {
        return QString::fromUtf8(s.data(), qsizetype(s.size())).normalized(QString::NormalizationForm_C);
    };
    // An accented e written as U+00E9 and one written as e plus U+0301 differ in bytes but both
    // normalise to U+00E9.
    return nfc(a) == nfc(b);
}

bool StoredPairing::isSameMac(const StoredPairing& other) const {
    return macID == other.macID && macName == other.macName;
}

std::optional<std::string> StoredPairing::encoded() const {
    // The JSON library writes a non-finite number as null, which decoded would then refuse.
    if (!std::isfinite(firstSeen) || !std::isfinite(lastSeen)) return std::nullopt;
    nlohmann::ordered_json j = {{"macID", macID}, {"macName", macName}};
    if (appVersion) j["appVersion"] = *appVersion;
    j["firstSeen"] = firstSeen;
    j["lastSeen"] = lastSeen;
    try {
        return j.dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<StoredPairing> StoredPairing::decoded(std::string_view text) {
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto has = [&](const char* key, bool (json::*test)() const noexcept) {
        auto it = j.find(key);
        return it != j.end() && ((*it).*test)();
    };
    if (!has("macID", &json::is_string) || !has("macName", &json::is_string) || !has("firstSeen", &json::is_number) ||
        !has("lastSeen", &json::is_number))
        return std::nullopt;
    StoredPairing p;
    p.macID = j["macID"].get<std::string>();
    p.macName = j["macName"].get<std::string>();
    if (auto it = j.find("appVersion"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        p.appVersion = it->get<std::string>();
    }
    p.firstSeen = j["firstSeen"].get<double>();
    p.lastSeen = j["lastSeen"].get<double>();
    return p;
}

namespace CompanionPairingLedger {

Update update(const CompanionControlFrame& frame, const std::optional<StoredPairing>& stored, double nowEpoch,
              double window) {
    if (frame.kind != CompanionControlKind::hello) return Update::ignored();
    const auto identity = frame.pairingIdentity();
    if (!identity) return Update::ignored();
    // The identity is the hello's macID or, when that is blank, its name, so either may be
    // compared with the stored macID.
    if (!stored || !sameCompanionText(stored->macID, *identity)) return Update::firstContact(frame);
    // A comparison with a value that is not a number is false, so the tests below decide.
    if (nowEpoch - stored->lastSeen >= window) return Update::refreshed(frame);
    if (const auto name = frame.trimmedMacName(); name && !sameCompanionText(*name, stored->macName))
        return Update::refreshed(frame);
    // A hello without a version cannot contradict the stored one, so it is a duplicate; a version
    // where none was stored is news.
    if (!frame.appVersion) return Update::duplicate();
    if (!stored->appVersion) return Update::refreshed(frame);
    return sameCompanionText(*frame.appVersion, *stored->appVersion) ? Update::duplicate() : Update::refreshed(frame);
}

} // namespace CompanionPairingLedger

} // namespace vo
