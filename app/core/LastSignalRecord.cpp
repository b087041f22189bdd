/*
 * Keeps the value in memory and the file in step: the value changes first, listeners are told, and
 * then the writer gets the new text or a removal.
 */
#include "app/core/LastSignalRecord.h"

#include "app/core/LastSignalFile.h"
#include "engine/PulseLog.h"

namespace vo {

// The later members are built from file_, not the moved-from parameter, which relies on file_
// being declared first.
LastSignalRecord::LastSignalRecord(std::filesystem::path file, double now, QObject* parent)
    : QObject(parent), file_(std::move(file)), value_(loadLastSignal(file_, now)),
      writer_(std::make_unique<CoalescingFileWriter>(file_)) {}

void LastSignalRecord::record(LastSignal record) {
    if (PulseLog::isVerbose())
        PulseLog::debug("signal: " + record.agentLabel + " " + std::string(rawValue(record.event)) + ": " +
                        std::string(rawValue(record.outcome)));
    value_ = std::move(record);
    emit changed();
    try {
        writer_->replace(encodeLastSignal(*value_));
    } catch (const nlohmann::json::exception&) {
    }
}

void LastSignalRecord::forget() {
    value_.reset();
    emit changed();
    writer_->remove();
}

} // namespace vo
