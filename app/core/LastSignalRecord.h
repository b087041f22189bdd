#pragma once
#include "app/core/CoalescingFileWriter.h"
#include "app/core/Model.h"

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>

namespace vo {

// The record of the most recent signal and its outcome, published at once and kept in "last-signal.json": read
// at the start (a file that does not decode is moved aside), written off the event loop after every change (a
// burst of signals writes only the latest record once the write under way is done).
class LastSignalRecord : public QObject {
    Q_OBJECT
public:
    // `now`: the current time in seconds since 1 January 2001, against which the stored record is read.
    LastSignalRecord(std::filesystem::path file, double now, QObject* parent = nullptr);

    const std::optional<LastSignal>& value() const { return value_; }
    const std::filesystem::path& file() const { return file_; }

    // Publishes the record and hands it to the writer. Best effort: the record stays published even when it cannot
    // be written.
    void record(LastSignal record);
    // No record any more; the file goes.
    void forget();
    // Waits until what was handed to the writer is on disk.
    void settle() { writer_->flush(); }

signals:
    void changed();

private:
    std::filesystem::path file_;
    std::optional<LastSignal> value_;
    std::unique_ptr<CoalescingFileWriter> writer_;
};

} // namespace vo
