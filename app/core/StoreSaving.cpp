#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "engine/PulseLog.h"

namespace vo {

using namespace store;

// ---- Saving ----

void ProStore::publishPrefs(ProPreferences value) {
    prefs_ = std::move(value);
    emit prefsChanged();
}

void ProStore::publishChange(const std::function<void(ProPreferences&)>& change) {
    ProPreferences copy = prefs_;
    change(copy);
    copy.normalize();
    publishPrefs(std::move(copy));
}

bool ProStore::savePrefsAsIs() {
    const std::size_t failedBefore = prefsWriter_->failures();
    submitPrefsWrite(false);
    prefsWriter_->flush();
    if (prefsWriter_->failures() == failedBefore) return true;
    showToast(kSaveFailed);
    return false;
}

void ProStore::submitPrefsWrite(bool reportFailure) {
    // A full write also settles any write a slider burst was waiting for.
    savePending_ = false;
    tasks_.cancel(saveTimer_);
    saveTimer_ = 0;
    ++prefsWrites_;
    prefsWriter_->submit([this, prefs = prefs_, url = prefsURL_, reportFailure](std::error_code& ec) {
        prefs.save(url, ec);
        if (ec && reportFailure)
            QMetaObject::invokeMethod(this, [this] { showToast(kSaveFailed); }, Qt::QueuedConnection);
    });
}

void ProStore::updatePrefsInBackground(const std::function<void(ProPreferences&)>& change) {
    publishChange(change);
    submitPrefsWrite(true);
}

bool ProStore::updatePrefs(const std::function<void(ProPreferences&)>& change) {
    publishChange(change);
    return savePrefsAsIs();
}

void ProStore::updatePrefsSettling(const std::function<void(ProPreferences&)>& change) {
    publishChange(change);
    // One write when the burst is over: each change pushes the write back.
    savePending_ = true;
    tasks_.cancel(saveTimer_);
    saveTimer_ = tasks_.after(kSaveSettleSeconds, [this]() {
        saveTimer_ = 0;
        flushPendingSave();
    });
}

bool ProStore::flushPendingSave() {
    if (!savePending_) return true;
    return savePrefsAsIs();
}

LastSignal ProStore::makeRecord(std::optional<StudioAgent> agent, const std::string& label, VeskEventKind event,
                                const std::string& paletteName, std::vector<AuraSurface> surfaces,
                                DeliveryOutcome outcome, const std::optional<std::string>& session,
                                const std::optional<std::string>& note) const {
    LastSignal record;
    record.id = QUuid::createUuid();
    record.agent = agent;
    record.agentLabel = label;
    record.event = event;
    record.paletteName = paletteName;
    record.surfaces = std::move(surfaces);
    record.date = wallNow() - kReferenceDateOffset;
    record.outcome = outcome;
    record.session = session;
    record.warningNote = note;
    return record;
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
