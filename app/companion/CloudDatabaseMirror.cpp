/*
 * Mirrors signal packets and this computer's presence into the user's cloud database, and reads
 * back which signals were acknowledged. Work is gated twice: by the entitlement, and by the
 * account status that start() asks for once, with signals queued and presence waiting until it
 * arrives. A successful signal save may set off a prune of old records, while presence is
 * rewritten on a heartbeat. Failures pass through handleCloudError() into the schema state, which
 * statusText() turns into words together with the mirror state. Completions hold only a weak
 * reference to alive_, so one that arrives after destruction leaves the mirror alone.
 */
#include "app/companion/CloudDatabaseMirror.h"

#include "shared/VeskCloudIdentifiers.h"

#include <QString>

namespace vo {

namespace {

const std::string kSignalType(VeskCloudIdentifiers::signalRecordType);
const std::string kPresenceType(VeskCloudIdentifiers::macPresenceRecordType);

// A missing field, one that isn't an integer, or any number other than 1 counts as not
// acknowledged. Records are saved here with 0, so the 1 has to come from another writer.
bool isAcknowledged(const CloudRecord& record) {
    const auto* acked = record.integer("acked");
    return acked && *acked == 1;
}

} // namespace

// alive_ holds a pointer to this object and ends with it. Callbacks keep a weak_ptr to it and must
// lock it before they touch a member, since a request or a timer can outlast the mirror.
CloudDatabaseMirror::CloudDatabaseMirror(Deps deps)
    : deps_(std::move(deps)), alive_(std::make_shared<CloudDatabaseMirror*>(this)) {}

CloudDatabaseMirror::~CloudDatabaseMirror() = default;

void CloudDatabaseMirror::changed() {
    if (onChanged) onChanged();
}

// State and message change together before observers are told, so a statusText() call from
// onChanged sees a matching pair.
void CloudDatabaseMirror::setState(MirrorState state, std::string message) {
    state_ = state;
    errorMessage_ = std::move(message);
    changed();
}

void CloudDatabaseMirror::setSchemaState(const cloud::CloudSchemaState& value) {
    // A success is always announced, so observers hear of every successful write.
    if (value.kind != cloud::CloudSchemaState::Kind::ready && value == schemaState_) return;
    // Reached for a new value or for any success; a repeated identical failure has already
    // returned without a notification.
    schemaState_ = value;
    changed();
}

void CloudDatabaseMirror::handleCloudError(const CloudError& error, std::string_view recordType) {
    // A temporary outage of the account is not a lost account: mirroring goes on with the next write.
    if (error.hasCode(CloudError::accountTemporarilyUnavailable)) {
        setSchemaState(cloud::CloudSchemaState::transient());
        return;
    }
    // The record type goes along because signals and presence use different types, and the
    // classification is made for the one that failed.
    const auto value = cloud::classifyCloudError(error, recordType);
    setSchemaState(value);
    // Only a ready mirror is moved to noAccount. From then on publish() drops packets and presence
    // writes stop, because both check state_.
    if (value.kind == cloud::CloudSchemaState::Kind::noAccount && state_ == MirrorState::ready)
        setState(MirrorState::noAccount);
}

// Only this method moves the mirror to checking or ready, and only past the entitlement gate. The
// database is therefore not touched without the entitlement, which is what lets the application
// pass a null one.
void CloudDatabaseMirror::start() {
    if (!entitled()) {
        // didRequestStart_ stays unset on this path, so a later call can still ask for the account
        // once the gate answers yes. Observers are told only when the state really changes.
        queued_.clear();
        if (state_ != MirrorState::unavailableUnsigned) setState(MirrorState::unavailableUnsigned);
        return;
    }
    // The account is asked about once per mirror; updatePresence() can call start() again and
    // again without a second request.
    if (didRequestStart_) return;
    didRequestStart_ = true;
    setState(MirrorState::checking);
    std::weak_ptr<CloudDatabaseMirror*> weak = alive_;
    deps_.database->accountStatus([weak](std::optional<CloudAccountStatus> status, std::optional<CloudError> error) {
        auto alive = weak.lock();
        if (!alive) return;
        CloudDatabaseMirror* self = *alive;
        if (error || !status)
            self->setState(MirrorState::error, unreachableMessage);
        else if (*status == CloudAccountStatus::available)
            self->setState(MirrorState::ready);
        else
            self->setState(MirrorState::noAccount);
        // The queue is emptied whatever the answer was. Packets are sent only if the account
        // turned out to be available, oldest first, and are dropped otherwise.
        auto queued = std::move(self->queued_);
        self->queued_.clear();
        if (self->state_ == MirrorState::ready)
            for (const auto& [packet, text] : queued) self->send(packet, text);
    });
}

void CloudDatabaseMirror::publish(const CompanionSignalPacket& packet) {
    // Packets published before start() or after a lost account are dropped, not kept for later.
    if (state_ != MirrorState::ready && state_ != MirrorState::checking) return;
    const auto text = packet.encoded();
    // A packet that cannot be encoded is skipped silently, before it can take a place in the
    // queue.
    if (!text) return;
    if (state_ == MirrorState::checking) {
        // The answer usually comes within a moment; keep the newest few until it does.
        queued_.emplace_back(packet, *text);
        while (queued_.size() > maxQueuedWhileChecking) queued_.pop_front();
        return;
    }
    send(packet, *text);
}

void CloudDatabaseMirror::send(const CompanionSignalPacket& packet, const std::string& text) {
    CloudRecord record;
    record.recordType = kSignalType;
    // fetchNext() derives the record name in the same way, so both must change together or
    // acknowledgements would no longer be found. An id that isn't a UUID is used as it stands.
    record.recordName = canonicalUUID(packet.id).value_or(packet.id);
    record.fields["packet"] = text;
    record.fields["sentAt"] = CloudDate{packet.sentAtEpoch};
    record.fields["acked"] = std::int64_t(0);
    std::weak_ptr<CloudDatabaseMirror*> weak = alive_;
    deps_.database->save(record, [weak](std::optional<CloudError> error) {
        auto alive = weak.lock();
        if (!alive) return;
        CloudDatabaseMirror* self = *alive;
        if (error) {
            self->handleCloudError(*error, kSignalType);
            return;
        }
        self->lastPublishAt_ = self->wallNow();
        self->changed();
        self->setSchemaState(cloud::CloudSchemaState::ready());
        // Pruning hangs on a successful save, so it runs only when the database has just accepted
        // a write, and not at all while nothing is published.
        self->pruneIfDue();
    });
}

void CloudDatabaseMirror::pruneIfDue() {
    // The interval is measured on deps_.clock and not on wall time, which is kept for the
    // timestamps stored in records.
    const double now = deps_.clock->now();
    if (lastPruneAt_ && now - *lastPruneAt_ < pruneInterval) return;
    // Noted before the query starts, so further saves don't begin a second prune while this one
    // runs, and a failed prune also waits out the interval.
    lastPruneAt_ = now;
    prunePage(std::nullopt, 0);
}

// One page of the signal records: deletes the acknowledged and the day-old ones, then goes on with the next page
// so that stale records past the first page are reached too, up to a bounded number of pages per prune.
void CloudDatabaseMirror::prunePage(const std::optional<std::string>& cursor, int page) {
    std::weak_ptr<CloudDatabaseMirror*> weak = alive_;
    deps_.database->query(kSignalType, pruneBatch, cursor, [weak, page](CloudQueryResult result) {
        auto alive = weak.lock();
        if (!alive) return;
        CloudDatabaseMirror* self = *alive;
        // Only these two codes are passed on as a schema problem. Any other failure just ends this
        // prune, and a later one starts again from the first page.
        auto schemaFailure = [](const CloudError& e) {
            return e.hasCode(CloudError::unknownItem) || e.hasCode(CloudError::invalidArguments);
        };
        if (result.error) {
            if (schemaFailure(*result.error)) self->handleCloudError(*result.error, kSignalType);
            return;
        }
        // Both sides are wall time in seconds since 1970. With staleAfter at 100 and the time at
        // 1000 the cutoff is 900: a record sent at 899 goes, one sent at 900 stays.
        const double cutoff = self->wallNow() - staleAfter;
        std::vector<std::string> doomed;
        for (const auto& entry : result.results) {
            const auto* record = std::get_if<CloudRecord>(&entry);
            // An entry may be a failure of its own instead of a record; it is passed over and the
            // rest of the page still counts.
            if (!record) continue;
            const auto* sent = record->date("sentAt");
            // A record without a sentAt date has no known age, so only an acknowledgement can
            // remove it.
            if (isAcknowledged(*record) || (sent && sent->epoch < cutoff)) doomed.push_back(record->recordName);
        }
        const auto next = result.cursor;
        auto continueWith = [weak, next, page]() {
            // Pages count from 0, so a maxPrunePages of 3 would read pages 0, 1 and 2 and then
            // stop, even with a cursor left.
            auto alive = weak.lock();
            if (alive && next && page + 1 < maxPrunePages) (*alive)->prunePage(next, page + 1);
        };
        if (doomed.empty()) {
            continueWith();
            return;
        }
        // The next page is asked for only after this deletion has succeeded; a failed request ends
        // the prune.
        self->deps_.database->modify({}, doomed, CloudSavePolicy::ifServerRecordUnchanged, true,
                                     [weak, schemaFailure, continueWith](CloudModifyResult outcome) {
                                         auto alive = weak.lock();
                                         if (!alive) return;
                                         if (outcome.error) {
                                             if (schemaFailure(*outcome.error))
                                                 (*alive)->handleCloudError(*outcome.error, kSignalType);
                                             return;
                                         }
                                         continueWith();
                                     });
    });
}

void CloudDatabaseMirror::fetchAcknowledgedIDs(const std::vector<std::string>& ids,
                                               std::function<void(std::vector<std::string>)> done) {
    // On this path done runs before the method returns, with an empty list; otherwise it runs from
    // a database completion.
    if (!entitled() || state_ != MirrorState::ready || ids.empty()) {
        if (done) done({});
        return;
    }
    fetchNext(std::make_shared<std::vector<std::string>>(ids), 0, std::make_shared<std::vector<std::string>>(),
              std::move(done));
}

// One identifier at a time, in input order.
void CloudDatabaseMirror::fetchNext(std::shared_ptr<std::vector<std::string>> ids, std::size_t index,
                                    std::shared_ptr<std::vector<std::string>> acked,
                                    std::function<void(std::vector<std::string>)> done) {
    // The end of the chain, and the place where done gets its result while the mirror lives. The
    // list is shared by all steps and handed over here.
    if (index >= ids->size()) {
        if (done) done(*acked);
        return;
    }
    const std::string& id = (*ids)[index];
    std::weak_ptr<CloudDatabaseMirror*> weak = alive_;
    deps_.database->fetch(canonicalUUID(id).value_or(id), [weak, ids, index, acked, done](CloudFetchResult result) {
        auto alive = weak.lock();
        // The caller still gets its answer when the mirror is gone: the acknowledgements found so
        // far.
        if (!alive) {
            if (done) done(*acked);
            return;
        }
        CloudDatabaseMirror* self = *alive;
        if (result.record) {
            // The id is returned as the caller spelled it, not in the canonical form used as
            // record name, so it can be matched against the input.
            if (isAcknowledged(*result.record)) acked->push_back((*ids)[index]);
        } else if (result.error && !result.error->hasCode(CloudError::unknownItem)) {
            // A missing record (already pruned) is simply not acknowledged.
            self->handleCloudError(*result.error, kSignalType);
        }
        // Also reached after a failed fetch: one unreadable record doesn't keep the remaining ids
        // from being looked up.
        self->fetchNext(ids, index + 1, acked, done);
    });
}

std::string CloudDatabaseMirror::statusText() const {
    auto time = [this](double epoch) { return deps_.formatTime ? deps_.formatTime(epoch) : std::string(); };
    switch (state_) {
    case MirrorState::unavailableUnsigned: return kCloudMirrorUnavailableText;
    case MirrorState::checking: return "Checking cloud sync\u2026";
    case MirrorState::noAccount: return "Sign in to the cloud account to mirror away from Wi-Fi";
    case MirrorState::error: return errorMessage_;
    case MirrorState::ready: break;
    }
    // The order below is a ranking: a needed schema deployment hides earlier successes, and a
    // mirrored signal is reported ahead of presence.
    if (schemaState_.needsSchemaDeploy()) return "Cloud sync needs its record types deployed once.";
    if (lastPublishAt_) return "Ready \u2014 last mirrored " + time(*lastPublishAt_);
    if (lastPresenceAt_) return "Ready \u2014 presence live as of " + time(*lastPresenceAt_);
    return "Ready \u2014 reaches your iPhone even when locked or on 5G";
}

// ---- Presence ----

void CloudDatabaseMirror::updatePresence(const std::string& macID, const std::string& macName,
                                         const std::string& appVersion, const std::string& build, int connectedAgents,
                                         const std::vector<std::string>& surfaces) {
    std::string id = QString::fromStdString(macID).trimmed().toStdString();
    if (id.empty()) id = "unknown";
    // Stored even without the entitlement. The heartbeat reads this template, so a later call
    // changes what the running timer publishes.
    presenceTemplate_ = VeskMacPresence{id, macName, appVersion, build, "macOS", connectedAgents, surfaces, wallNow()};
    if (!entitled()) return;
    start();
    publishPresence();
    // Zero means no timer is running. Calling again publishes at once but doesn't add a second
    // heartbeat.
    if (heartbeat_) return;
    std::weak_ptr<CloudDatabaseMirror*> weak = alive_;
    heartbeat_ = deps_.scheduler->scheduleRepeating(presenceInterval, [weak]() {
        if (auto alive = weak.lock()) (*alive)->publishPresence();
    });
}

void CloudDatabaseMirror::publishPresence() {
    if (!entitled() || !presenceTemplate_) return;
    // Refreshed on each beat, because the template may have been filled in long before.
    presenceTemplate_->lastSeenEpoch = wallNow();
    upsertPresenceRecord(*presenceTemplate_, 0);
}

void CloudDatabaseMirror::stopPresenceHeartbeat() {
    if (!heartbeat_) return;
    deps_.scheduler->cancel(heartbeat_);
    heartbeat_ = 0;
}

// Waits for the account by rescheduling itself with a copy of the presence. With readinessWaits at
// 5, the calls with waitsMade 0 to 4 each schedule another try, and the one with 5 gives up.
void CloudDatabaseMirror::upsertPresenceRecord(const VeskMacPresence& presence, int waitsMade) {
    if (!entitled()) return;
    switch (state_) {
    case MirrorState::ready: writePresence(presence); return;
    case MirrorState::noAccount:
    case MirrorState::unavailableUnsigned: return;
    case MirrorState::checking:
    case MirrorState::error:
        if (waitsMade >= readinessWaits) return;
        break;
    }
    std::weak_ptr<CloudDatabaseMirror*> weak = alive_;
    deps_.scheduler->schedule(readinessWait, [weak, presence, waitsMade]() {
        if (auto alive = weak.lock()) (*alive)->upsertPresenceRecord(presence, waitsMade + 1);
    });
}

// Works in two steps, fetch and then modify, so that an existing record is extended and only a
// missing one is created.
void CloudDatabaseMirror::writePresence(const VeskMacPresence& presence) {
    const std::string name = presence.presenceRecordName();
    std::weak_ptr<CloudDatabaseMirror*> weak = alive_;
    deps_.database->fetch(name, [weak, presence, name](CloudFetchResult fetched) {
        auto alive = weak.lock();
        if (!alive) return;
        CloudDatabaseMirror* self = *alive;
        CloudRecord record;
        if (fetched.record) {
            // Written into the fetched record, so fields other writers added stay.
            record = *fetched.record;
        } else if (fetched.error && fetched.error->hasCode(CloudError::unknownItem)) {
            record.recordType = kPresenceType;
            record.recordName = name;
        } else {
            // An answer with neither record nor error is handled as a default error, so nothing is
            // written without knowing what the server holds.
            self->handleCloudError(fetched.error.value_or(CloudError{}), kPresenceType);
            return;
        }
        record.fields["macID"] = presence.macID;
        record.fields["macName"] = presence.macName;
        record.fields["appVersion"] = presence.appVersion;
        record.fields["build"] = presence.build;
        record.fields["platform"] = presence.platform;
        record.fields["agents"] = presence.agents;
        // The surfaces are joined into a single value because CloudValue has no list type.
        record.fields["surfaces"] = presence.joinedSurfaces();
        record.fields["lastSeen"] = CloudDate{presence.lastSeenEpoch};
        // changedKeys saves these fields whatever the server holds by now, so a change made since
        // the fetch doesn't block the heartbeat.
        self->deps_.database->modify({record}, {}, CloudSavePolicy::changedKeys, true,
                                     [weak, name](CloudModifyResult outcome) {
                                         auto alive = weak.lock();
                                         if (!alive) return;
                                         CloudDatabaseMirror* self = *alive;
                                         if (outcome.error) {
                                             self->handleCloudError(*outcome.error, kPresenceType);
                                             return;
                                         }
                                         // The request can succeed as a whole while this record
                                         // failed, so its own outcome is checked too. No entry, or
                                         // an entry without an error, counts as saved.
                                         auto it = outcome.perRecord.find(name);
                                         if (it != outcome.perRecord.end() && it->second) {
                                             self->handleCloudError(*it->second, kPresenceType);
                                             return;
                                         }
                                         self->lastPresenceAt_ = self->wallNow();
                                         self->changed();
                                         self->setSchemaState(cloud::CloudSchemaState::ready());
                                     });
    });
}

} // namespace vo
