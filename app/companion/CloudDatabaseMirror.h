#pragma once
#include "app/companion/CloudDatabase.h"
#include "app/core/CompanionPort.h"
#include "platform/MediaClock.h"
#include "platform/TaskScheduler.h"
#include "shared/CloudSchemaState.h"
#include "shared/VeskMacPresence.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The desktop's road to the phone away from the local network: one record per mirrored signal in the user's
// private cloud database, read back for acknowledgements, pruned when acknowledged or a day old, and one presence
// record kept fresh by a heartbeat. It reports its own status only; the store is its only caller, on the main
// thread. Failures never reach the caller: they become a state, a schema state or the status line.
namespace vo {

using MirrorState = CloudMirrorState;

class CloudDatabaseMirror final : public CloudMirrorPort {
public:
    struct Deps {
        CloudDatabase* database = nullptr;
        TaskScheduler* scheduler = nullptr;
        const MediaClock* clock = nullptr; // monotonic: the prune interval
        std::function<double()> wallClock; // seconds since 1970: record dates and the status line's times
        // The build's entitlement gate, asked afresh on every use. Builds for this platform carry no cloud
        // entitlement: their gate answers false and the mirror stays unavailable.
        std::function<bool()> isEntitled;
        std::function<std::string(double epoch)> formatTime; // the time of day in the locale's short style
    };

    // Seconds and counts the mirror keeps to.
    static constexpr double pruneInterval = 600;
    static constexpr double staleAfter = 86400;
    static constexpr int pruneBatch = 50;
    static constexpr int maxPrunePages = 20;
    static constexpr double presenceInterval = 300;
    static constexpr double readinessWait = 0.4;
    static constexpr int readinessWaits = 6;
    static constexpr std::size_t maxQueuedWhileChecking = 24;
    static constexpr const char* unreachableMessage = "The cloud service could not be reached";

    explicit CloudDatabaseMirror(Deps deps);
    ~CloudDatabaseMirror() override;

    // CloudMirrorPort
    void start() override;
    void publish(const CompanionSignalPacket& packet) override;
    void updatePresence(const std::string& macID, const std::string& macName, const std::string& appVersion,
                        const std::string& build, int connectedAgents,
                        const std::vector<std::string>& surfaces) override;
    void publishPresence() override;
    void cancelPresenceHeartbeat() override { stopPresenceHeartbeat(); }
    void fetchAcknowledgedIDs(const std::vector<std::string>& ids,
                              std::function<void(std::vector<std::string>)> done) override;
    CloudMirrorState state() const override { return state_; }
    CloudSchemaState schemaState() const override { return static_cast<CloudSchemaState>(schemaState_.kind); }

    void stopPresenceHeartbeat();

    MirrorState mirrorState() const { return state_; }
    const std::string& errorMessage() const { return errorMessage_; }
    const cloud::CloudSchemaState& schema() const { return schemaState_; }
    std::optional<double> lastPublishAt() const { return lastPublishAt_; }
    std::optional<double> lastPresenceAt() const { return lastPresenceAt_; }
    const std::optional<VeskMacPresence>& presenceTemplate() const { return presenceTemplate_; }
    bool heartbeatRunning() const { return heartbeat_ != 0; }
    std::string statusText() const override;

    // Called after every assignment to a published value (state, times, schema state).
    std::function<void()> onChanged;

private:
    void setState(MirrorState state, std::string message = {});
    void setSchemaState(const cloud::CloudSchemaState& value);
    void handleCloudError(const CloudError& error, std::string_view recordType);
    void send(const CompanionSignalPacket& packet, const std::string& text);
    void pruneIfDue();
    void prunePage(const std::optional<std::string>& cursor, int page);
    void fetchNext(std::shared_ptr<std::vector<std::string>> ids, std::size_t index,
                   std::shared_ptr<std::vector<std::string>> acked, std::function<void(std::vector<std::string>)> done);
    void upsertPresenceRecord(const VeskMacPresence& presence, int waitsMade);
    void writePresence(const VeskMacPresence& presence);
    void changed();
    bool entitled() const { return deps_.database && deps_.isEntitled && deps_.isEntitled(); }
    double wallNow() const { return deps_.wallClock ? deps_.wallClock() : 0.0; }

    Deps deps_;
    MirrorState state_ = MirrorState::unavailableUnsigned;
    std::string errorMessage_;
    cloud::CloudSchemaState schemaState_;
    std::optional<double> lastPublishAt_;
    std::optional<double> lastPresenceAt_;
    bool didRequestStart_ = false;
    std::optional<double> lastPruneAt_; // monotonic
    std::optional<VeskMacPresence> presenceTemplate_;
    TaskScheduler::Handle heartbeat_ = 0;
    // Signals published while the account question is open, sent once it answers "available".
    std::deque<std::pair<CompanionSignalPacket, std::string>> queued_;
    // Tasks and completions hold this weakly and do nothing once the mirror is gone.
    std::shared_ptr<CloudDatabaseMirror*> alive_;
};

} // namespace vo
