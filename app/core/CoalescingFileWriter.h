#pragma once
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace vo {

// Keeps one small file up to date from a worker thread of its own, so that the thread handing over new contents
// (the event loop, taking in signals) never waits for the disk. Contents handed over while a write is under way
// replace each other: a burst of changes costs the write in progress and one more, and the file always ends with
// the last contents handed over (or gone, when that was a removal). Each write replaces the file atomically, so
// a crash leaves the previous or the next whole file, never half of one.
class CoalescingFileWriter {
public:
    // Writes `bytes` to `file` atomically; sets `ec` on failure.
    using WriteFunction =
        std::function<void(const std::filesystem::path& file, const std::string& bytes, std::error_code& ec)>;

    explicit CoalescingFileWriter(std::filesystem::path file, WriteFunction write = {});
    // Finishes what was handed over (the last contents reach the disk) before the thread ends.
    ~CoalescingFileWriter();
    CoalescingFileWriter(const CoalescingFileWriter&) = delete;
    CoalescingFileWriter& operator=(const CoalescingFileWriter&) = delete;

    // The file's next contents; returns at once.
    void replace(std::string bytes);
    // The file goes; returns at once. Supersedes contents still waiting.
    void remove();
    // Any other way of writing the file's next state (say, one that reads the old file first); runs on the
    // writer's thread, sets `ec` on failure. Supersedes whatever is still waiting.
    void submit(std::function<void(std::error_code& ec)> job);

    // Waits until everything handed over so far is on disk (or has failed).
    void flush();

    // How many writes or removals were carried out, and how many of them failed.
    std::size_t operationsDone() const;
    std::size_t failures() const;

private:
    void run();

    std::filesystem::path file_;
    WriteFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // How the file becomes what it must be next; empty: nothing waiting.
    std::function<void(std::error_code&)> pending_;

    bool busy_ = false;
    bool stopping_ = false;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
    std::thread thread_;
};

} // namespace vo
