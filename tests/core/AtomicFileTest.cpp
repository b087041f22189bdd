/*
 * Runs writeFileAtomically and moveFileAside on real files in a temporary folder. Both report
 * failure through the error code, so each test checks that and then what is left on disk. Several
 * tests also list the folder, because a temporary file left beside the target would show only
 * there. The failures are provoked with real obstacles such as a link loop, a read-only folder or
 * a folder in the target's place.
 */
#include "app/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vo {
namespace {
namespace fs = std::filesystem;

TEST(AtomicFile, CreatesFoldersAndReplacesWithoutLeftovers) {
    test::TempDir dir;
    // Neither "a" nor "b" exists yet, so the first write has to create both.
    const fs::path file = dir / "a" / "b" / "x.json";
    std::error_code ec;
    writeFileAtomically(file, "one", ec);
    ASSERT_FALSE(ec) << ec.message();
    writeFileAtomically(file, "two", ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(test::readFile(file), "two");
    EXPECT_EQ(test::folderEntries(file.parent_path()), std::vector<std::string>{"x.json"});
}

TEST(AtomicFile, WithoutFolderCreationAMissingFolderFails) {
    test::TempDir dir;
    std::error_code ec;
    // The last argument turns folder creation off. The missing folder must then be an error and
    // must not appear as a side effect.
    writeFileAtomically(dir / "missing" / "x.json", "data", ec, false);
    EXPECT_TRUE(ec);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(AtomicFile, WritesThroughSymbolicLinks) {
    test::TempDir dir;
    test::writeFile(dir / "real" / "target.json", "old");
    fs::create_directories(dir / "links");
    // a relative link to a relative link: both are followed against their own folders
    fs::create_symlink("../real/target.json", dir / "links" / "hop.json");
    // The path is x.json to hop.json to ../real/target.json. The last step is right only when it
    // starts from the "links" folder, not from the working folder.
    fs::create_symlink("hop.json", dir / "links" / "x.json");
    std::error_code ec;
    writeFileAtomically(dir / "links" / "x.json", "new", ec);
    ASSERT_FALSE(ec) << ec.message();
    // Renaming onto the link itself would turn it into a plain file and leave the real target old,
    // so both links must survive.
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "x.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "hop.json"));
    EXPECT_EQ(test::readFile(dir / "real" / "target.json"), "new");
    EXPECT_EQ(test::folderEntries(dir / "real"), std::vector<std::string>{"target.json"});
}

TEST(AtomicFile, LinkLoopFailsAndWritesNothing) {
    test::TempDir dir;
    // Each link names the other, so following them never reaches a file.
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    std::error_code ec;
    writeFileAtomically(dir / "a", "data", ec);
    EXPECT_TRUE(ec);
    EXPECT_TRUE(fs::is_symlink(dir / "a"));
}

TEST(AtomicFile, KeepsPermissionsOfTheReplacedFile) {
    test::TempDir dir;
    const fs::path file = dir / "x.json";
    test::writeFile(file, "old");
    // A mode narrower than new files usually get, so that a replacement with default permissions
    // would be noticed.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    std::error_code ec;
    writeFileAtomically(file, "new", ec);
    ASSERT_FALSE(ec);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailedWriteLeavesThePreviousFile) {
    // Root could write into the folder despite its mode, and the expected failure would not come.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    test::TempDir dir;
    const fs::path file = dir / "x.json";
    test::writeFile(file, "keep");
    // Mode 0500 allows listing and entering but no new or renamed entries. It is widened again
    // before the checks, so that the temporary folder can be read and removed.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    std::error_code ec;
    writeFileAtomically(file, "lost", ec);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_TRUE(ec);
    EXPECT_EQ(test::readFile(file), "keep");
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"x.json"});
}

TEST(AtomicFile, FailedRenameLeavesNoTemporaryFile) {
    test::TempDir dir;
    // a folder in the target's place cannot be replaced by a file
    test::writeFile(dir / "x.json" / "inside", "keep");
    std::error_code ec;
    // The surrounding folder is writable, so a temporary file can be made and the failure comes
    // only when it is to take the target's place.
    writeFileAtomically(dir / "x.json", "data", ec);
    EXPECT_TRUE(ec);
    EXPECT_EQ(test::readFile(dir / "x.json" / "inside"), "keep");
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"x.json"});
}

TEST(AtomicFile, FolderThatCannotBeCreatedFails) {
    test::TempDir dir;
    // A plain file stands where a folder is needed, so the path below it cannot be created.
    test::writeFile(dir / "plain", "a file, not a folder");
    std::error_code ec;
    writeFileAtomically(dir / "plain" / "sub" / "x.json", "data", ec);
    EXPECT_TRUE(ec);
    EXPECT_EQ(test::readFile(dir / "plain"), "a file, not a folder");
}

// The last argument permits numbered names: p.json.corrupt is tried first, then p.json.1.corrupt.
// Existing copies keep their contents.
TEST(AtomicFile, MoveAsideNeverReplacesAnOlderCopy) {
    test::TempDir dir;
    const fs::path file = dir / "p.json";
    std::error_code ec;

    test::writeFile(file, "first");
    EXPECT_EQ(moveFileAside(file, ec, true), fs::path(file.string() + ".corrupt"));
    test::writeFile(file, "second");
    EXPECT_EQ(moveFileAside(file, ec, true), fs::path(file.string() + ".1.corrupt"));
    EXPECT_EQ(test::readFile(file.string() + ".corrupt"), "first");
    EXPECT_EQ(test::readFile(file.string() + ".1.corrupt"), "second");

    // without a free name the move fails and the file stays where it is
    test::writeFile(file, "third");
    // Only the plain ".corrupt" name may be used here, and it is taken.
    EXPECT_FALSE(moveFileAside(file, ec, false));
    EXPECT_TRUE(ec);
    EXPECT_EQ(test::readFile(file), "third");
    EXPECT_EQ(test::readFile(file.string() + ".corrupt"), "first");

    // A file that does not exist is an error too, even when numbered names are allowed.
    EXPECT_FALSE(moveFileAside(dir / "absent.json", ec, true));
    EXPECT_TRUE(ec);
}

} // namespace
} // namespace vo
