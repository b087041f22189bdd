/*
 * Runs the hook resync on a pool thread against a private copy of the stored configuration paths.
 * The caller's thread fills the snapshot, the worker alone reads and changes it, and a queued call
 * on the receiver's thread then replays the changes into the real defaults and reports the notes.
 */
#include "app/hooks/LaunchResync.h"

#include "app/hooks/HookAgents.h"
#include "app/hooks/HookGrants.h"
#include "platform/UserDefaults.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <map>
#include <memory>
#include <optional>

namespace vo::AgentHookBridge {
namespace {

// The defaults the resync reads, copied on the caller's thread; what it writes is kept to be written back there.
class SnapshotDefaults final : public UserDefaults {
public:
    std::optional<std::string> value(const std::string& key) const override {
        // A key that was never copied and a key copied as absent both read as none.
        const auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : it->second;
    }
    void setValue(const std::string& key, const std::string& value) override {
        values_[key] = value;
        written_[key] = value;
    }
    void remove(const std::string& key) override {
        values_[key] = std::nullopt;
        // The empty entry stays in the map so that writeBack replays the removal; erasing it would
        // lose the change.
        written_[key] = std::nullopt;
    }
    void copy(const UserDefaults& from, const std::string& key) { values_[key] = from.value(key); }
    void writeBack(UserDefaults& to) const {
        // Each key holds its last change only: a set followed by a remove replays as one remove.
        for (const auto& [key, value] : written_) {
            if (value)
                to.setValue(key, *value);
            else
                to.remove(key);
        }
    }

private:
    std::map<std::string, std::optional<std::string>> values_;
    std::map<std::string, std::optional<std::string>> written_;
};

} // namespace

void resyncConnectedHooksInBackground(const HookBridgeContext& ctx, std::set<std::string> connectedAgentIDs,
                                      QObject* receiver, std::function<void(const ResyncNotes&)> done) {
    // The worker context holds a bare pointer to the snapshot, so both lambdas capture the shared
    // pointer to keep it alive.
    auto snapshot = std::make_shared<SnapshotDefaults>();
    UserDefaults* realDefaults = ctx.defaults;
    if (realDefaults) {
        for (StudioAgent agent : kAllStudioAgents) snapshot->copy(*realDefaults, configPathKey(agent));
    }
    HookBridgeContext worker = ctx;
    worker.defaults = snapshot.get();
    worker.alerts = nullptr;
    worker.folderPanel = nullptr;
    worker.clipboard = nullptr;
    worker.opener = nullptr;
    QPointer<QObject> target(receiver);
    QThreadPool::globalInstance()->start(
        [worker, snapshot, ids = std::move(connectedAgentIDs), target, realDefaults, done = std::move(done)]() {
            ResyncNotes notes = resyncConnectedHooks(worker, ids);
            if (!target) return;
            QMetaObject::invokeMethod(
                target.data(),
                [snapshot, realDefaults, notes = std::move(notes), done]() {
                    // Stored before `done` runs, so that `done` finds the new paths in the real
                    // defaults, which must still exist by then.
                    if (realDefaults) snapshot->writeBack(*realDefaults);
                    if (done) done(notes);
                },
                Qt::QueuedConnection);
        });
}

} // namespace vo::AgentHookBridge
