/*
 * Keeps the published preferences and carries them to disk. A change is applied to a copy,
 * normalised and announced with changed(), and then the whole value goes through submitWrite() to
 * one CoalescingFileWriter. The update methods differ in when they submit and whether they wait
 * for the result. savePending_ and saveTimer_ hold the state of a burst, and any submitted write
 * clears both. The failure text is set on the writer's thread under failureMutex_, while
 * saveFailed() is emitted on this object's own thread.
 */
#include "app/core/PreferencesKeeper.h"

#include "shared/CrashSafeFiles.h"

namespace vo {

namespace {
// The preferences in a file, read tolerantly and normalised; none when the file cannot be read or is rejected.
std::optional<ProPreferences> readPreferences(const std::filesystem::path& file) {
    std::error_code ec;
    // The error in ec is not looked at: a missing file and an unreadable one both give none, so
    // load() moves on to its next source.
    const auto bytes = readRegularFile(file, ec);
    if (!bytes) return std::nullopt;
    auto value = ProPreferences::decode(*bytes);
    if (value) value->normalize();
    return value;
}
} // namespace

ProPreferences PreferencesKeeper::load(const std::filesystem::path& file,
                                       const std::optional<std::filesystem::path>& legacyFile) {
    if (auto current = readPreferences(file)) return std::move(*current);
    if (auto legacy = legacyFile ? readPreferences(*legacyFile) : std::nullopt) return std::move(*legacy);
    return ProPreferences::initialValue();
}

// writer_ takes its path from file_, because the parameter has already been moved from; this works
// since file_ is declared before writer_.
PreferencesKeeper::PreferencesKeeper(ProPreferences initial, std::filesystem::path file, TaskScheduler& scheduler,
                                     QObject* parent)
    : QObject(parent), value_(std::move(initial)), file_(std::move(file)), tasks_(scheduler),
      writer_(std::make_unique<CoalescingFileWriter>(file_)) {}

PreferencesKeeper::~PreferencesKeeper() { flushPendingSave(); }

void PreferencesKeeper::publish(ProPreferences value) {
    value_ = std::move(value);
    emit changed();
}

void PreferencesKeeper::publishChange(const Change& change) {
    ProPreferences copy = value_;
    change(copy);
    copy.normalize();
    publish(std::move(copy));
}

// Success is read from the writer's failure count: 2 before and 2 after the flush is a success, 3
// after is a failure. submitWrite() gets false because saveFailed() is emitted here, and a queued
// report would announce the same failure twice.
bool PreferencesKeeper::saveAsIs() {
    const std::size_t failedBefore = writer_->failures();
    submitWrite(false);
    writer_->flush();
    if (writer_->failures() == failedBefore) return true;
    emit saveFailed();
    return false;
}

void PreferencesKeeper::submitWrite(bool reportFailure) {
    // A full write also settles any write a burst was waiting for.
    savePending_ = false;
    tasks_.cancel(saveTimer_);
    saveTimer_ = 0;
    ++writes_;
    // The job owns copies of the value and the path, so later changes on this object's thread
    // cannot alter a write under way.
    writer_->submit([this, prefs = value_, url = file_, reportFailure](std::error_code& ec) {
        prefs.save(url, ec);
        if (ec) {
            // The text is built before the lock is taken, since saveFailureText() asks the file
            // system and lastFailureText() would have to wait for it.
            const std::string text = saveFailureText(url, ec);
            const std::lock_guard lock(failureMutex_);
            lastFailure_ = text;
        }
        // On the writer's thread: the report goes back to this object's thread.
        if (ec && reportFailure)
            QMetaObject::invokeMethod(
                this, [this] { emit saveFailed(); }, Qt::QueuedConnection);
    });
}

std::string PreferencesKeeper::lastFailureText() const {
    const std::lock_guard lock(failureMutex_);
    return lastFailure_;
}

std::string PreferencesKeeper::saveFailureText(const std::filesystem::path& file, const std::error_code& ec) {
    namespace fs = std::filesystem;
    const fs::path folder = file.parent_path();
    const std::string name = file.filename().string();
    const std::string kept = " " + name + " was left as it was; your changes are kept until the next save.";
    std::string cause;
    std::error_code typeError;
    const fs::file_type folderType = fs::status(folder, typeError).type();
    // A regular file in the folder's place is named as the cause before ec is considered. If the
    // status query itself fails, the choice falls to ec.
    if (folderType != fs::file_type::not_found && folderType != fs::file_type::directory && !typeError) {
        cause = folder.string() + " is not a folder.";
    } else if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
               ec == std::errc::read_only_file_system) {
        cause = folderType == fs::file_type::directory ? "The folder " + folder.string() + " cannot be written."
                                                       : "The folder " + folder.string() + " cannot be created.";
    } else if (ec == std::errc::no_space_on_device) {
        cause = "The disk that holds " + folder.string() + " is full.";
    } else {
        cause = "Writing " + file.string() + " failed: " + ec.message() + ".";
    }
    return std::string("Could not save settings. ") + cause + kept;
}

void PreferencesKeeper::updateInBackground(const Change& change) {
    publishChange(change);
    submitWrite(true);
}

bool PreferencesKeeper::update(const Change& change) {
    publishChange(change);
    return saveAsIs();
}

void PreferencesKeeper::updateSettling(const Change& change) {
    publishChange(change);
    // One write when the burst is over: each change pushes the write back.
    savePending_ = true;
    tasks_.cancel(saveTimer_);
    // Changes at 0, 0.3 and 0.6 s give one write at about 1.0 s.
    saveTimer_ = tasks_.after(kSettleSeconds, [this]() {
        saveTimer_ = 0;
        flushPendingSave();
    });
}

bool PreferencesKeeper::flushPendingSave() {
    if (!savePending_) return true;
    return saveAsIs();
}

} // namespace vo
