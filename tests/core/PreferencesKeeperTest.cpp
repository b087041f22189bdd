// The published preferences and their three ways to the file: at once, off the event loop, once a burst settles.
#include "app/core/PreferencesKeeper.h"
#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vo;
using namespace vo::test;

namespace {

// Each test works on its own temporary folder and on a fake clock that moves when the test
// advances the scheduler, so a settle delay passes exactly when asked. The keeper is built by
// make() on the path in file, and onDisk() reads that path back. Tests can therefore compare three
// things: the published value, the keeper's write count and the bytes that reached the disk. The
// keeper is local to a test and ends before the scheduler it was given.
class PreferencesKeeperTest : public ::testing::Test {
public: // the tables of cases reach in
    TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    // This names the path without creating its folder, so a keeper's first save may have to make
    // the folder itself.
    std::filesystem::path file = dir / "Vivad Ozuv" / "preferences.json";

    // The path is read at the time of the call, so a test that wants another location must change
    // file first. The keeper starts from the first-run values whatever the file holds, and the
    // unique_ptr lets a test end it by leaving a block.
    std::unique_ptr<PreferencesKeeper> make() {
        return std::make_unique<PreferencesKeeper>(ProPreferences::initialValue(), file, scheduler);
    }
    // Missing is told apart from present, so tests assert the result before they dereference it.
    // The file is read again on every call.
    std::optional<ProPreferences> onDisk() const {
        if (!std::filesystem::exists(file)) return std::nullopt;
        return ProPreferences::decode(readFile(file));
    }
    // The file cannot be replaced any more: its folder becomes a file.
    void breakSaving() {
        // The folder has to go first, because a regular file cannot be written over a directory.
        // Whatever was saved there before is lost with it.
        std::filesystem::remove_all(file.parent_path());
        writeFile(file.parent_path(), "not a folder");
    }
};

TEST_F(PreferencesKeeperTest, LoadsTheCurrentFileElseTheLegacyCopyElseTheFirstRunValues) {
    const auto legacy = dir / "legacy.json";
    ProPreferences a = ProPreferences::initialValue();
    a.selectedPaletteID = "codex";
    ProPreferences b = ProPreferences::initialValue();
    b.selectedPaletteID = "custom";
    // The three steps build on each other: no current file, then an unreadable one, then a good
    // one. The two copies carry different palettes, so the ID that comes back tells which file was
    // read.
    std::error_code ec;
    b.save(legacy, ec);
    ASSERT_FALSE(ec);

    EXPECT_EQ(PreferencesKeeper::load(file, legacy).selectedPaletteID, "custom");
    EXPECT_EQ(PreferencesKeeper::load(file, std::nullopt), ProPreferences::initialValue());
    writeFile(file, "{ not json");
    EXPECT_EQ(PreferencesKeeper::load(file, legacy).selectedPaletteID, "custom"); // a rejected file counts as none
    // Now both files can be read and they disagree, so "codex" proves that the current file wins
    // over the legacy copy.
    a.save(file, ec);
    ASSERT_FALSE(ec);
    EXPECT_EQ(PreferencesKeeper::load(file, legacy).selectedPaletteID, "codex");
    EXPECT_EQ(readFile(file).find("{ not json"), std::string::npos);
}

TEST_F(PreferencesKeeperTest, EveryWayPublishesANormalisedCopyAtOnce) {
    auto keeper = make();
    QSignalSpy changed(keeper.get(), &PreferencesKeeper::changed);
    using Way = std::function<void(PreferencesKeeper&, const PreferencesKeeper::Change&)>;
    // The lambdas drop whatever the call returns, such as the bool of update(), so that all four
    // ways fit one signature.
    const std::vector<std::pair<const char*, Way>> ways{
        {"update", [](PreferencesKeeper& k, const PreferencesKeeper::Change& c) { k.update(c); }},
        {"in background", [](PreferencesKeeper& k, const PreferencesKeeper::Change& c) { k.updateInBackground(c); }},
        {"settling", [](PreferencesKeeper& k, const PreferencesKeeper::Change& c) { k.updateSettling(c); }},
        {"publish only", [](PreferencesKeeper& k, const PreferencesKeeper::Change& c) { k.publishChange(c); }},
    };
    std::int64_t duration = 1000;
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        const int before = changed.count();
        // The four ways publish 1100, 1200, 1300 and 1400. Because no value repeats, a way that
        // failed to publish would leave the previous number behind and be caught.
        duration += 100;
        way(*keeper, [&](ProPreferences& p) {
            p.durationMs = duration;
            p.selectedPaletteID = "no such palette"; // normalisation repairs it
        });
        // The scheduler has not been advanced, so the announcement cannot depend on a timer.
        // Exactly one is expected, although the palette was repaired as part of the same change.
        EXPECT_EQ(changed.count(), before + 1);
        EXPECT_EQ(keeper->value().durationMs, duration);
        EXPECT_NE(keeper->value().selectedPaletteID, "no such palette");
    }
}

TEST_F(PreferencesKeeperTest, ASettlingBurstWritesOnceWhenItIsOver) {
    auto keeper = make();
    // Each step waits half the settle time, so the next change arrives before the burst counts as
    // over and the wait starts afresh. In total 15 settle times pass without a write.
    for (int tick = 0; tick < 30; ++tick) {
        keeper->updateSettling([&](ProPreferences& p) { p.durationMs = 1000 + tick * 10; });
        scheduler.advance(PreferencesKeeper::kSettleSeconds / 2);
    }
    EXPECT_EQ(keeper->writeCount(), 0);
    EXPECT_TRUE(keeper->hasPendingSave());
    // Half a settle time has already gone by since the last change, so a whole further one is sure
    // to pass the end of the wait.
    scheduler.advance(PreferencesKeeper::kSettleSeconds);
    EXPECT_EQ(keeper->writeCount(), 1);
    EXPECT_FALSE(keeper->hasPendingSave());
    // The count alone does not show that the bytes are on disk, so the keeper is settled before
    // the file is read.
    keeper->settle();
    ASSERT_TRUE(onDisk());
    // The last tick is 29, and 1000 + 29 * 10 = 1290.
    EXPECT_EQ(onDisk()->durationMs, 1290);
}

TEST_F(PreferencesKeeperTest, AFullWriteOrTheEndSettlesAWaitingBurst) {
    {
        auto keeper = make();
        keeper->updateSettling([](ProPreferences& p) { p.durationMs = 1500; });
        EXPECT_TRUE(keeper->update([](ProPreferences& p) { p.hapticsEnabled = false; }));
        // The full write saves the whole published value, the waiting duration included, so
        // nothing is left for the burst to do.
        EXPECT_FALSE(keeper->hasPendingSave());
        scheduler.advance(1);
        EXPECT_EQ(keeper->writeCount(), 1); // the timer of the burst went with the full write
        // A flush with nothing waiting counts as a success, not as a failure.
        EXPECT_TRUE(keeper->flushPendingSave());
        EXPECT_EQ(keeper->writeCount(), 1); // nothing waited: nothing written
        // This change is left waiting on purpose. The clock does not move again, so only the end
        // of the keeper at the closing brace can bring 1700 to the file.
        keeper->updateSettling([](ProPreferences& p) { p.durationMs = 1700; });
    }
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->durationMs, 1700);
    EXPECT_FALSE(onDisk()->hapticsEnabled);
}

TEST_F(PreferencesKeeperTest, AFailedWriteIsReportedAndThePublishedValueStays) {
    auto keeper = make();
    // The folder is broken after the keeper is built, so construction plays no part in the
    // failures counted below.
    breakSaving();
    QSignalSpy failed(keeper.get(), &PreferencesKeeper::saveFailed);

    EXPECT_FALSE(keeper->update([](ProPreferences& p) { p.durationMs = 1234; }));
    EXPECT_EQ(failed.count(), 1);
    // The value in memory is not rolled back when the write fails; the user keeps the change for
    // this run.
    EXPECT_EQ(keeper->value().durationMs, 1234);

    keeper->updateSettling([](ProPreferences& p) { p.durationMs = 1300; });
    // A burst publishes without an error of its own, so its failure shows up here, in the result
    // of the flush and as the second signal.
    EXPECT_FALSE(keeper->flushPendingSave());
    EXPECT_EQ(failed.count(), 2);

    // Off the event loop: reported back on this thread once the write has failed.
    keeper->updateInBackground([](ProPreferences& p) { p.durationMs = 1400; });
    EXPECT_EQ(keeper->value().durationMs, 1400);
    keeper->settle();
    // The signal may still have to come through the event loop after settle(), so it is waited for
    // instead of being checked at once.
    EXPECT_TRUE(waitUntil([&] { return failed.count() == 3; }));
}

// A failed save says which folder or file and what is wrong with it, and that the file was left as it was.
TEST_F(PreferencesKeeperTest, AFailedSaveSaysWhatIsWrong) {
    const std::filesystem::path folder = dir / "Vivad Ozuv";
    // The text starts with a space because it is appended directly to the sentence before it.
    const std::string kept = " preferences.json was left as it was; your changes are kept until the next save.";
    struct Row {
        const char* what;
        // Whether the folder exists decides between "cannot be written" and "cannot be created",
        // so the text depends on the disk as well as on the error code.
        bool folderExists;
        std::errc error;
        std::string text;
    };
    const Row rows[] = {
        {"read-only folder", true, std::errc::permission_denied,
         "Could not save settings. The folder " + folder.string() + " cannot be written." + kept},
        {"read-only file system", true, std::errc::read_only_file_system,
         "Could not save settings. The folder " + folder.string() + " cannot be written." + kept},
        {"read-only home: the folder cannot be made", false, std::errc::operation_not_permitted,
         "Could not save settings. The folder " + folder.string() + " cannot be created." + kept},
        {"full disk", true, std::errc::no_space_on_device,
         "Could not save settings. The disk that holds " + folder.string() + " is full." + kept},
        {"anything else", true, std::errc::io_error,
         "Could not save settings. Writing " + file.string() +
             " failed: " + std::make_error_code(std::errc::io_error).message() + "." + kept},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The folder is removed and, where the row asks for it, made again, so that no row sees
        // what an earlier one left.
        std::filesystem::remove_all(folder);
        if (row.folderExists) std::filesystem::create_directories(folder);
        EXPECT_EQ(PreferencesKeeper::saveFailureText(file, std::make_error_code(row.error)), row.text);
    }

    // What a real failure says: a file where the folder should be.
    auto keeper = make();
    EXPECT_EQ(keeper->lastFailureText(), "");
    breakSaving();
    EXPECT_FALSE(keeper->update([](ProPreferences& p) { p.durationMs = 1234; }));
    EXPECT_EQ(keeper->lastFailureText(), "Could not save settings. " + folder.string() + " is not a folder." + kept);
}

// A folder the process may not write, as a read-only home gives: the writes fail for want of permission.
TEST_F(PreferencesKeeperTest, AFolderThatCannotBeWrittenIsNamed) {
    // The variable may point elsewhere further down, which is why the last line of the test spells
    // out this path again to restore its mode.
    std::filesystem::path locked = dir / "locked";
    std::filesystem::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    // The superuser writes anywhere permissions allow none; the kernel's own folder refuses it too.
    if (::geteuid() == 0) locked = "/sys";
    // This must come before make(), which reads the path. The inner folder does not exist, so
    // creating it is the step that fails and the one the message names.
    file = locked / "Vivad Ozuv" / "preferences.json";
    auto keeper = make();
    // EXPECT lets the test go on after a failure, so the folder's permissions are still restored
    // at the end.
    EXPECT_FALSE(keeper->update([](ProPreferences& p) { p.durationMs = 1234; }));
    EXPECT_EQ(keeper->lastFailureText(), "Could not save settings. The folder " + file.parent_path().string() +
                                             " cannot be created. preferences.json was left as it was; your changes "
                                             "are kept until the next save.");
    ::chmod((dir / "locked").c_str(), 0755);
}

TEST_F(PreferencesKeeperTest, BackgroundWritesEndWithTheLastValue) {
    auto keeper = make();
    // The values run from 1000 to 1019. How many writes this takes is left open; what counts is
    // that no older value lands after the last one.
    for (int i = 0; i < 20; ++i) keeper->updateInBackground([&](ProPreferences& p) { p.durationMs = 1000 + i; });
    keeper->settle();
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->durationMs, 1019);
}

} // namespace
