/*
 * Checks the file helpers against real files in temporary folders. The main one replaces a file as
 * a whole by writing the new content beside the target and then moving it into place, so the tests
 * look at the outcome, the target's content and mode, and whether a temporary file stays behind.
 * The others cover a rename that refuses to overwrite, following symlinks, bounded reading, and
 * clearing away leftovers of interrupted writes.
 */
#include "shared/CrashSafeFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace vo {
namespace {
namespace fs = std::filesystem;

unsigned modeOf(const fs::path& file) {
    // lstat looks at the entry itself and does not follow a link. The structure starts zeroed, so
    // after a failed call the mode is 0 and not a random value.
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(CrashSafeFiles, PermissionBits) {
    // The umask belongs to the whole process and may differ between machines. Fixed at 022, it
    // makes the default 0666 & ~022 = 0644.
    const mode_t oldMask = ::umask(022);
    struct Case {
        const char* what;
        std::optional<unsigned> existing; // bits of a file already there
        std::optional<unsigned> given;    // the mode asked for
        unsigned expected;
    } cases[] = {
        {"new file: 0666 minus the umask", std::nullopt, std::nullopt, 0644},
        {"replaced file keeps its bits", 0600u, std::nullopt, 0600},
        {"a given mode wins over the old bits", 0644u, 0600u, 0600},
        {"a given mode is exact, the umask does not apply", std::nullopt, 0666u, 0666},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const fs::path file = dir / "x.json";
        if (c.existing) {
            test::writeFile(file, "old");
            // chmod sets the bits exactly, whereas the mode of a newly created file also depends
            // on the umask.
            ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(*c.existing)), 0);
        }
        std::error_code ec;
        AtomicReplaceOptions options;
        options.mode = c.given;
        EXPECT_EQ(replaceFileAtomically(file, "new", options, ec), AtomicReplaceOutcome::replaced) << c.what;
        EXPECT_FALSE(ec) << c.what;
        EXPECT_EQ(test::readFile(file), "new") << c.what;
        EXPECT_EQ(modeOf(file), c.expected) << c.what;
        // The target is the only entry, so the temporary file is gone after the move.
        EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"x.json"}) << c.what;
    }
    ::umask(oldMask);
}

TEST(CrashSafeFiles, ALinkAtTheTargetIsReplacedNotFollowed) {
    test::TempDir dir;
    test::writeFile(dir / "real.json", "real");
    fs::create_symlink("real.json", dir / "link.json");
    std::error_code ec;
    // The move replaces the directory entry, which is the link itself. A caller that wants to
    // write through a link has to resolve it first, as followSymlinkChain does.
    EXPECT_EQ(replaceFileAtomically(dir / "link.json", "own", {}, ec), AtomicReplaceOutcome::replaced);
    EXPECT_FALSE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(test::readFile(dir / "link.json"), "own");
    EXPECT_EQ(test::readFile(dir / "real.json"), "real");
}

TEST(CrashSafeFiles, OnlyIfAbsentLeavesAnythingThereAlone) {
    test::TempDir dir;
    test::writeFile(dir / "file", "first");
    // The link points at nothing, so a check that follows links would call the name free. It still
    // counts as something there and must be kept.
    fs::create_symlink(dir / "missing", dir / "dangling");
    for (const char* name : {"file", "dangling"}) {
        std::error_code ec;
        AtomicReplaceOptions options;
        options.onlyIfAbsent = true;
        EXPECT_EQ(replaceFileAtomically(dir / name, "second", options, ec), AtomicReplaceOutcome::keptExisting) << name;
        EXPECT_FALSE(ec) << name;
    }
    EXPECT_EQ(test::readFile(dir / "file"), "first");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    // Had the write gone through the link, this file would now exist.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(test::folderEntries(dir.path()), (std::vector<std::string>{"dangling", "file"}));

    std::error_code ec;
    AtomicReplaceOptions options;
    options.onlyIfAbsent = true;
    // With the name free, the same option writes the file and reports it as replaced, although
    // there was nothing to replace.
    EXPECT_EQ(replaceFileAtomically(dir / "new", "made", options, ec), AtomicReplaceOutcome::replaced);
    EXPECT_EQ(test::readFile(dir / "new"), "made");
}

TEST(CrashSafeFiles, AChangeSeenBeforeTheMoveLeavesTheTarget) {
    test::TempDir dir;
    const fs::path file = dir / "x.json";
    test::writeFile(file, "theirs");
    int asked = 0;
    AtomicReplaceOptions options;
    // The callback is asked once, between writing the temporary file and moving it. Answering
    // false gives up the write: the target stays, the temporary file is removed, and the outcome
    // is changedMeanwhile with no error set.
    options.stillCurrent = [&] {
        ++asked;
        // The new content is already on disk beside the target when the question is asked.
        EXPECT_EQ(test::folderEntries(dir.path()).size(), 2u);
        return false;
    };
    std::error_code ec;
    EXPECT_EQ(replaceFileAtomically(file, "ours", options, ec), AtomicReplaceOutcome::changedMeanwhile);
    EXPECT_FALSE(ec);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(test::readFile(file), "theirs");
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"x.json"});
}

TEST(CrashSafeFiles, FailuresLeaveTheTargetAndNoTemporaryFile) {
    test::TempDir dir;
    // a folder in the target's place cannot be replaced by a file
    test::writeFile(dir / "x.json" / "inside", "keep");
    std::error_code ec;
    // A file cannot be renamed over a folder, so the failure comes only at the move, when the
    // temporary file already exists and has to be cleaned up.
    EXPECT_EQ(replaceFileAtomically(dir / "x.json", "data", {}, ec), AtomicReplaceOutcome::failed);
    EXPECT_TRUE(ec);
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"x.json"});
    // a missing folder is not created here
    EXPECT_EQ(replaceFileAtomically(dir / "missing" / "x.json", "data", {}, ec), AtomicReplaceOutcome::failed);
    EXPECT_TRUE(ec);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(CrashSafeFiles, RenameWithoutReplacing) {
    test::TempDir dir;
    test::writeFile(dir / "a", "a");
    test::writeFile(dir / "b", "b");
    std::error_code ec;
    EXPECT_FALSE(renameWithoutReplacing(dir / "a", dir / "b", ec));
    // The caller can tell a taken name from other failures by this code.
    EXPECT_EQ(ec, std::errc::file_exists);
    EXPECT_EQ(test::readFile(dir / "b"), "b");
    EXPECT_TRUE(renameWithoutReplacing(dir / "a", dir / "c", ec));
    // The error from the refused rename was still in ec, so this also shows that success clears
    // it.
    EXPECT_FALSE(ec);
    EXPECT_EQ(test::readFile(dir / "c"), "a");
    EXPECT_FALSE(fs::exists(dir / "a"));
}

TEST(CrashSafeFiles, SymlinkChains) {
    test::TempDir dir;
    fs::create_directories(dir / "links");
    // A relative target counts from the folder of the link that holds it: links/x.json leads to
    // links/hop.json, and that to links/../real/target.json, which normalises to real/target.json.
    fs::create_symlink("../real/target.json", dir / "links" / "hop.json");
    fs::create_symlink("hop.json", dir / "links" / "x.json");
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    std::error_code ec;
    // The end of the chain need not exist.
    EXPECT_EQ(followSymlinkChain(dir / "links" / "x.json", ec).lexically_normal(), dir / "real" / "target.json");
    EXPECT_FALSE(ec);
    // A path that is no link comes back unchanged and without error, even if nothing exists there.
    EXPECT_EQ(followSymlinkChain(dir / "plain", ec), dir / "plain");
    EXPECT_FALSE(ec);
    // The links a and b point at each other. The walk ends with an error and returns the path it
    // was given, not some point within the loop.
    EXPECT_EQ(followSymlinkChain(dir / "a", ec), dir / "a");
    EXPECT_EQ(ec, std::errc::too_many_symbolic_link_levels);
}

TEST(CrashSafeFiles, ReadRegularFile) {
    test::TempDir dir;
    std::error_code ec;
    EXPECT_FALSE(readRegularFile(dir / "none", ec));
    EXPECT_TRUE(ec);
    EXPECT_FALSE(readRegularFile(dir.path(), ec)); // a folder is no file
    EXPECT_TRUE(ec);
    const std::string big(100000, 'z');
    test::writeFile(dir / "big", big);
    EXPECT_EQ(readRegularFile(dir / "big", ec), big);
    EXPECT_FALSE(ec);
    // The limit is inclusive: 100000 bytes are refused at 99999 and read whole at 100000. A file
    // that is too long gives an error, never a shortened content.
    EXPECT_FALSE(readRegularFile(dir / "big", ec, big.size() - 1));
    EXPECT_EQ(ec, std::errc::file_too_large);
    EXPECT_EQ(readRegularFile(dir / "big", ec, big.size()), big);
    // A FIFO nobody writes to is refused at once rather than waited on.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(readRegularFile(dir / "fifo", ec));
    EXPECT_EQ(ec, std::errc::invalid_argument);
}

TEST(CrashSafeFiles, StaleTemporaryFilesOfInterruptedWritesAreRemoved) {
    test::TempDir dir;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto make = [&](const std::string& name, bool stale) {
        test::writeFile(dir / name, std::string(512, 'x'));
        // The time is set after writing, because writing the content would set it back to now.
        if (stale) fs::last_write_time(dir / name, old);
    };
    // A leftover is recognised by a leading dot, the target's name, eight lower-case letters or
    // digits, and .tmp. It must also be a regular file and older than the given age. Each entry
    // that is kept fails at least one of these conditions.
    make(".preferences.json.k3j9x0aa.tmp", true);
    make(".last-signal.json.0000zzzz.tmp", true);
    make(".preferences.json.abcd1234.tmp", false); // a write that may be under way
    make("preferences.json", true);
    make(".preferences.json.ABCD1234.tmp", true); // not a name we make
    make("notes.tmp", true);
    make(".x.short.tmp", true);
    // The name fits and the age is set back as well, so being a folder is the only thing that
    // saves it.
    fs::create_directory(dir / ".folder.abcdefgh.tmp");
    fs::last_write_time(dir / ".folder.abcdefgh.tmp", old);

    // The stale files are an hour old against a limit of 60 seconds, and the return value counts
    // the files removed.
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path(), std::chrono::seconds(60)), 2u);
    EXPECT_FALSE(fs::exists(dir / ".preferences.json.k3j9x0aa.tmp"));
    EXPECT_FALSE(fs::exists(dir / ".last-signal.json.0000zzzz.tmp"));
    for (const char* kept : {".preferences.json.abcd1234.tmp", "preferences.json", ".preferences.json.ABCD1234.tmp",
                             "notes.tmp", ".x.short.tmp", ".folder.abcdefgh.tmp"})
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    // A missing folder is no error.
    EXPECT_EQ(removeStaleTemporaryFiles(dir / "missing", std::chrono::seconds(0)), 0u);
}

} // namespace
} // namespace vo
