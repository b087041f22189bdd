#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "engine/PulseLog.h"

namespace vo {

using namespace store;

// ---- The record of the last signal ----

LastSignal ProStore::makeRecord(std::optional<StudioAgent> agent, const std::string& label, VeskEventKind event,
                                const std::string& paletteName, std::vector<AuraSurface> surfaces,
                                DeliveryOutcome outcome, const std::optional<std::string>& session,
                                const std::optional<std::string>& note) const {
    return lastSignalRecord(agent, label, event, paletteName, std::move(surfaces), outcome, session, note, wallNow());
}

void ProStore::recordLastSignal(LastSignal record) {
    if (PulseLog::isVerbose())
        PulseLog::debug("signal: " + record.agentLabel + " " + std::string(rawValue(record.event)) + ": " +
                        std::string(rawValue(record.outcome)));
    lastSignal_ = std::move(record);
    emit lastSignalChanged();
    // Best effort: the record stays published even when it cannot be written. The write leaves the event loop, and
    // a burst of signals writes only the latest record once the write under way is done.
    try {
        lastSignalWriter_->replace(encodeLastSignal(*lastSignal_));
    } catch (const nlohmann::json::exception&) {
    }
}


} // namespace vo
