/*
 * Reads, clears and updates the one stored pairing, each through withStoreLock. A hello is trimmed
 * and put into a control frame, CompanionPairingLedger compares it with the pairing just read, and
 * its answer decides whether the keys are rewritten or left alone.
 */
#include "shared/VeskSharedStore.h"

#include <QString>

#include <nlohmann/json.hpp>

// The stored pairing: five keys of the shared store, and the recording of a hello under the store's locks so
// that the read, the decision and the write are one step for every process.
namespace vo::VeskSharedStore {

using json = nlohmann::json;

namespace {

const char* kMacID = "vesk.pairing.mac.id";
const char* kName = "vesk.pairing.name";
const char* kVersion = "vesk.pairing.version";
const char* kFirstSeen = "vesk.pairing.firstSeen";
const char* kLastSeen = "vesk.pairing.lastSeen";

// All or nothing: a missing or wrongly typed id, name or time makes the whole pairing count as
// absent. Only the version may be missing.
std::optional<StoredPairing> readPairing(const json& content) {
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = content.find(key);
        if (it == content.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = content.find(key);
        if (it == content.end() || !it->is_number()) return std::nullopt;
        return it->get<double>();
    };
    auto macID = text(kMacID);
    auto name = text(kName);
    auto first = number(kFirstSeen);
    auto last = number(kLastSeen);
    if (!macID || !name || !first || !last) return std::nullopt;
    return StoredPairing{*macID, *name, text(kVersion), *first, *last};
}

// Goes through QString so that Unicode white space is stripped as well, not just ASCII blanks.
std::string trimmed(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed().toStdString();
}

} // namespace

std::optional<StoredPairing> loadPairing() {
    std::optional<StoredPairing> pairing;
    withStoreLock([&](json& content) {
        pairing = readPairing(content);
        return false;
    });
    return pairing;
}

void clearPairing() {
    withStoreLock([&](json& content) {
        // Erasing a missing key does nothing, so this also works on a partial or absent pairing.
        for (const char* key : {kMacID, kName, kVersion, kFirstSeen, kLastSeen}) content.erase(key);
        return true;
    });
}

bool recordHello(const std::string& macID, const std::string& macName, const std::optional<std::string>& appVersion,
                 double window, double nowEpoch) {
    const std::string id = trimmed(macID);
    const std::string name = trimmed(macName);
    // A hello that names nobody is turned away before any lock is taken.
    if (id.empty() && name.empty()) return false;

    CompanionControlFrame hello;
    hello.v = 1;
    hello.kind = CompanionControlKind::hello;
    if (!id.empty()) hello.macID = id;
    if (!name.empty()) hello.macName = name;
    hello.appVersion = appVersion;
    hello.sentAtEpoch = nowEpoch;

    bool written = false;
    withStoreLock([&](json& content) {
        const auto stored = readPairing(content);
        // Called inside the lock, so two processes receiving hellos together decide one after the
        // other, the second seeing the first one's result.
        const auto update = CompanionPairingLedger::update(hello, stored, nowEpoch, window);
        std::string chosenID;
        double firstSeen = nowEpoch;
        switch (update.kind) {
        // The name stands in for a blank id: id "  " with name "Studio" stores "Studio" as both.
        case CompanionPairingLedger::Update::Kind::firstContact: chosenID = id.empty() ? name : id; break;
        case CompanionPairingLedger::Update::Kind::refreshed:
            // A refresh keeps the stored id and first time, whatever id the hello carried. Reading
            // `stored` relies on the ledger giving this answer only when it was passed a pairing.
            chosenID = stored->macID;
            firstSeen = stored->firstSeen;
            break;
        case CompanionPairingLedger::Update::Kind::duplicate:
        case CompanionPairingLedger::Update::Kind::ignored: return false;
        }
        content[kMacID] = chosenID;
        content[kName] = hello.trimmedMacName().value_or(chosenID);
        // The version follows the latest hello: one without a version erases the old value.
        if (hello.appVersion)
            content[kVersion] = *hello.appVersion;
        else
            content.erase(kVersion);
        // First contact at 1000 stores 1000 twice; a refresh at 1600 leaves firstSeen at 1000 and
        // moves lastSeen to 1600.
        content[kFirstSeen] = firstSeen;
        content[kLastSeen] = nowEpoch;
        written = true;
        return true;
    });
    return written;
}

} // namespace vo::VeskSharedStore
