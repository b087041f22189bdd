/*
 * Tests a writer that takes contents through replace and writes them on another thread. Contents
 * still waiting are superseded by newer ones, flush waits for the work to finish, and destruction
 * writes what is left. SlowDisk holds a write open so that the overlap happens in every run and
 * does not depend on timing. The other tests use the real atomic write or a function that fails
 * once.
 */
#include "app/core/CoalescingFileWriter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vo {
namespace {
namespace fs = std::filesystem;

// A write function that records every write and, while held, keeps the first one waiting (a slow disk).
struct SlowDisk {
    // Guards the flags and the list. The one condition variable serves both directions, the test
    // waiting for firstStarted and the writer waiting for held to drop, so every change uses
    // notify_all.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = true;
    bool firstStarted = false;
    std::vector<std::string> written;

    // The returned function captures this, so the disk must outlive the writer. The tests declare
    // it first for that reason.
    CoalescingFileWriter::WriteFunction function() {
        return [this](const fs::path& file, const std::string& bytes, std::error_code& ec) {
            std::unique_lock lock(mutex);
            firstStarted = true;
            changed.notify_all();
            // Waiting gives the mutex up. Otherwise waitForFirstWrite and release could never take
            // it while a write is stuck.
            changed.wait(lock, [this] { return !held; });
            written.push_back(bytes);
            test::writeFile(file, bytes);
            ec.clear();
        };
    }
    void waitForFirstWrite() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return firstStarted; });
    }
    void release() {
        std::lock_guard lock(mutex);
        // Never set back to true, so all writes after the release go straight through.
        held = false;
        changed.notify_all();
    }
};

TEST(CoalescingFileWriter, ABurstDuringASlowWriteCostsOneMoreWriteAndEndsWithTheLastContents) {
    test::TempDir dir;
    SlowDisk disk;
    CoalescingFileWriter writer(dir / "last.json", disk.function());
    writer.replace("0");
    // Without this wait the "0" could be superseded before its write began, and only "100" would
    // reach the disk.
    disk.waitForFirstWrite();
    // The disk is stuck on the first write; handing over a hundred more must not wait for it.
    for (int i = 1; i <= 100; ++i) writer.replace(std::to_string(i));
    disk.release();
    writer.flush();
    // The write of "0" was already under way and cannot be withdrawn. The contents 1 to 99 each
    // gave way to the next while waiting, which leaves two writes out of 101 calls.
    EXPECT_EQ(disk.written, (std::vector<std::string>{"0", "100"}));
    EXPECT_EQ(test::readFile(dir / "last.json"), "100");
    EXPECT_EQ(writer.operationsDone(), 2u);
}

TEST(CoalescingFileWriter, ContentsStillWaitingAreWrittenBeforeTheWriterGoes) {
    test::TempDir dir;
    SlowDisk disk;
    {
        CoalescingFileWriter writer(dir / "last.json", disk.function());
        writer.replace("first");
        disk.waitForFirstWrite();
        writer.replace("second");
        writer.replace("last");
        // Must come before the scope ends, because the writer's destruction waits for the stuck
        // write.
        disk.release();
    }
    EXPECT_EQ(test::readFile(dir / "last.json"), "last");
}

TEST(CoalescingFileWriter, RemovalAndContentsSupersedeEachOtherInOrder) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> steps; // none: a removal
        std::optional<std::string> expected;           // none: no file
    };
    // Nothing waits between the steps, so some may be merged before they reach the disk. Only the
    // final state and the absence of failures are fixed.
    const Case cases[] = {
        {"removal after contents", {"a", std::nullopt}, std::nullopt},
        {"contents after a removal", {"a", std::nullopt, "b"}, "b"},
        {"removal of a missing file", {std::nullopt}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / "sub" / "last.json";
        CoalescingFileWriter writer(file); // the real atomic write, which creates the folder
        for (const auto& step : c.steps) {
            if (step)
                writer.replace(*step);
            else
                writer.remove();
        }
        writer.flush();
        EXPECT_EQ(fs::exists(file), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(test::readFile(file), *c.expected);
        }
        // Removing a file that is not there does not count as a failure.
        EXPECT_EQ(writer.failures(), 0u);
    }
}

TEST(CoalescingFileWriter, AFailedWriteIsCountedAndTheNextOneStillHappens) {
    test::TempDir dir;
    // Touched from the writer's thread, and declared before the writer so that it outlives the
    // function using it.
    std::atomic<int> calls = 0;
    CoalescingFileWriter writer(dir / "x", [&](const fs::path& file, const std::string& bytes, std::error_code& ec) {
        if (calls++ == 0) {
            ec = std::make_error_code(std::errc::no_space_on_device);
            return;
        }
        test::writeFile(file, bytes);
    });
    writer.replace("lost");
    // Flushing here makes "lost" a write of its own. Without it "kept" could supersede it and
    // become the write that fails.
    writer.flush();
    writer.replace("kept");
    writer.flush();
    EXPECT_EQ(writer.failures(), 1u);
    EXPECT_EQ(test::readFile(dir / "x"), "kept");
}

} // namespace
} // namespace vo
