#pragma once
#include "app/core/CoalescingFileWriter.h"
#include "app/core/Model.h"
#include "platform/TaskGroup.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <optional>

namespace vo {

// The published preferences and their way to the file. Every change is made on a copy, normalised and published
// (changed()) before anything is written; then it is written in one of three ways: at once, waiting for the disk
// (a change the user made with one click: a failure must show while the change is on screen); off the event loop
// (a change a signal made: a burst coalesces into the write under way and one more); or once a burst of slider
// or colour-well changes settles (never later than this object's end). Every write goes through one writer, in
// order. A failed write emits saveFailed() (lastFailureText() says why); the published value stays.
class PreferencesKeeper : public QObject {
    Q_OBJECT
public:
    using Change = std::function<void(ProPreferences&)>;

    // A burst of settling changes is over once no change came for this long; then the file is written.
    static constexpr double kSettleSeconds = 0.4;

    // The preferences in `file`, else in `legacyFile`, else the first-run values; each file read tolerantly and
    // normalised. Nothing is written.
    static ProPreferences load(const std::filesystem::path& file,
                               const std::optional<std::filesystem::path>& legacyFile);

    PreferencesKeeper(ProPreferences initial, std::filesystem::path file, TaskScheduler& scheduler,
                      QObject* parent = nullptr);
    // Writes a settling change still waiting.
    ~PreferencesKeeper() override;

    const ProPreferences& value() const { return value_; }
    const std::filesystem::path& file() const { return file_; }

    // Publishes `value` as it is; writes nothing.
    void publish(ProPreferences value);
    // Changes a copy, normalises and publishes it; writes nothing.
    void publishChange(const Change& change);

    // Publishes the change and writes it now. Answers whether the write succeeded.
    bool update(const Change& change);
    // Writes the published value now. Answers whether the write succeeded.
    bool saveAsIs();
    // Publishes the change and hands it to the writer; a failure is reported when it happens.
    void updateInBackground(const Change& change);
    // Publishes the change; the write follows once no further change came for kSettleSeconds.
    void updateSettling(const Change& change);
    // Writes a settling change now; true when nothing waited or the write succeeded.
    bool flushPendingSave();
    bool hasPendingSave() const { return savePending_; }

    // What the last failed write ran into, as a user reads it (empty before any failure). Main thread.
    std::string lastFailureText() const;
    // "Could not save settings.", then the cause for the file and the error a write of it ran into, and that the
    // file was left as it was.
    static std::string saveFailureText(const std::filesystem::path& file, const std::error_code& ec);

    // Waits until every write handed to the writer is done.
    void settle() { writer_->flush(); }
    // How many writes were handed to the writer.
    int writeCount() const { return writes_; }

signals:
    void changed();
    void saveFailed();

private:
    void submitWrite(bool reportFailure);

    ProPreferences value_;
    std::filesystem::path file_;
    TaskGroup tasks_;
    bool savePending_ = false;
    TaskScheduler::Handle saveTimer_ = 0;
    int writes_ = 0;
    // Set on the writer's thread, read on this one.
    mutable std::mutex failureMutex_;
    std::string lastFailure_;
    // Last: it finishes the writes still waiting before the rest of this object goes.
    std::unique_ptr<CoalescingFileWriter> writer_;
};

} // namespace vo
