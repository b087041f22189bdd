/*
 * Passes file jobs to one worker thread through a single slot, `pending_`, where a newer job
 * overwrites one not yet started. Replacing and removing both go through submit(), which fills the
 * slot and wakes run(). One mutex guards the slot, the flags and the counters.
 */
#include "app/core/CoalescingFileWriter.h"

#include "app/core/AtomicFile.h"

namespace vo {

CoalescingFileWriter::CoalescingFileWriter(std::filesystem::path file, WriteFunction write)
    : file_(std::move(file)), write_(std::move(write)) {
    if (!write_)
        write_ = [](const std::filesystem::path& path, const std::string& bytes, std::error_code& ec) {
            writeFileAtomically(path, bytes, ec);
        };
    // Started last, because the worker calls `write_`, which must have its default by then.
    thread_ = std::thread([this] { run(); });
}

CoalescingFileWriter::~CoalescingFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CoalescingFileWriter::replace(std::string bytes) {
    submit([this, bytes = std::move(bytes)](std::error_code& ec) { write_(file_, bytes, ec); });
}

void CoalescingFileWriter::remove() {
    submit([this](std::error_code& ec) { std::filesystem::remove(file_, ec); });
}

void CoalescingFileWriter::submit(std::function<void(std::error_code& ec)> job) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(job);
    }
    wake_.notify_one();
}

void CoalescingFileWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::size_t CoalescingFileWriter::operationsDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

std::size_t CoalescingFileWriter::failures() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void CoalescingFileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Stopping still writes what is waiting: the last state handed over must reach the disk.
        if (!pending_) return;
        std::function<void(std::error_code&)> next = std::move(pending_);
        // A moved-from std::function may still test as set, so the slot is emptied explicitly.
        pending_ = nullptr;
        busy_ = true;
        // Jobs run unlocked so that submit() never waits for the disk; `busy_` keeps flush()
        // waiting meanwhile.
        lock.unlock();
        std::error_code ec;
        next(ec);
        lock.lock();
        busy_ = false;
        ++done_;
        if (ec) ++failed_;
        // With a newer job waiting, flush() could not return yet, so nobody is woken.
        if (!pending_) idle_.notify_all();
    }
}

} // namespace vo
