/*
 * Exercises the reading, editing, backing up and removing of configuration files on a real file
 * system, inside a temporary home folder. A typical test puts a file, link, FIFO or folder in
 * place, passes an editor callback to editConfigFile, then checks the bytes, permission bits,
 * backup and error left behind. The callback only turns the text it is given into a
 * HookEditResult, and reading, backup, writing and deletion are done around it. The umask is
 * shared by the whole process, so the fixture sets it before each of its tests and puts it back
 * afterwards. Later tests run the same failures through connect, disconnect and resync, and check
 * the message texts and UTF-8 validation.
 */
#include "app/hooks/ConfigFiles.h"

#include "RealEditorsHome.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using namespace AgentHookEditors;
using test::readFile;
using test::writeFile;

// Follows links, because stat does. If stat fails, the zeroed struct makes this return 0. A file
// replaced by renaming another over it gets a different inode even when the text is equal, while a
// rewrite in place keeps its inode, so this complements the check of `wrote`.
ino_t inodeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

// An editor that appends our line once, like the real ones: unchanged when it is already there.
HookEditResult appendHook(const std::optional<std::string>& text) {
    // A missing file and an empty one give the same result here, "hook\n".
    const std::string current = text.value_or("");
    // The search makes a second run a no-op: "user\n" becomes "user\nhook\n", and that text comes
    // back unchanged. It matches anywhere, so a line that merely ends in "hook" counts too.
    if (current.find("hook\n") != std::string::npos) return HookEditResult::unchanged(current);
    return HookEditResult::updated(current + "hook\n");
}

class ConfigFiles : public ::testing::Test {
protected:
    // With a fixed umask the expected bits of a new file do not depend on the shell that runs the
    // tests: 0666 masked with 022 gives 0644.
    void SetUp() override { oldUmask_ = ::umask(022); }
    void TearDown() override { ::umask(oldUmask_); }
    fs::path home() const { return tmp_.path(); }
    // GoogleTest builds a new fixture object for each test, so no two tests share this TempDir
    // object.
    test::TempDir tmp_;
    mode_t oldUmask_ = 022;
};

TEST_F(ConfigFiles, MissingFileIsCreatedWithItsFoldersAndNoBackup) {
    const fs::path file = home() / ".claude" / "settings.json";
    auto edit = editConfigFile(file, appendHook);
    // nullopt means there was no file, which differs from an empty string read from an empty file.
    EXPECT_EQ(edit.textRead, std::nullopt);
    EXPECT_TRUE(edit.wrote);
    EXPECT_EQ(readFile(file), "hook\n");
    EXPECT_FALSE(fs::exists(backupURLFor(file)));
    EXPECT_EQ(test::permissionBits(file), 0644u);
    // With no file to copy, asking for a backup is not an error and yields no path.
    EXPECT_EQ(makeBackupIfNeeded(home() / "nothing.json"), std::nullopt);
}

TEST_F(ConfigFiles, CurrentFileIsNeitherWrittenNorBackedUp) {
    const fs::path file = home() / "settings.json";
    writeFile(file, "user\nhook\n");
    // Taken after the setup write, so any later difference comes from the edit itself.
    const ino_t before = inodeOf(file);
    auto edit = editConfigFile(file, appendHook);
    EXPECT_EQ(edit.outcome.kind, HookEditResult::Kind::unchanged);
    EXPECT_FALSE(edit.wrote);
    EXPECT_EQ(inodeOf(file), before);
    EXPECT_FALSE(fs::exists(backupURLFor(file)));
}

TEST_F(ConfigFiles, OneBackupKeepsTheFirstVersionForGood) {
    const fs::path file = home() / "config.toml";
    writeFile(file, "v1\n");
    // The callback ignores its input and forces a new text. The first call copies v1 aside, and
    // the second finds that backup and must leave it alone, or v2 would replace the user's
    // original.
    editConfigFile(file, [](auto) { return HookEditResult::updated("v2\n"); });
    editConfigFile(file, [](auto) { return HookEditResult::updated("v3\n"); });
    EXPECT_EQ(readFile(file), "v3\n");
    EXPECT_EQ(readFile(home() / "config.toml.vivad-ozuv.bak"), "v1\n");
    // The path of an existing backup is returned even though nothing is copied. The next check
    // shows that the present text, v3, did not get into it.
    EXPECT_EQ(makeBackupIfNeeded(file), home() / "config.toml.vivad-ozuv.bak");
    EXPECT_EQ(readFile(home() / "config.toml.vivad-ozuv.bak"), "v1\n");

    // A backup the user deleted is made anew before the next change.
    fs::remove(home() / "config.toml.vivad-ozuv.bak");
    // The file on disk still holds v3 at this point, so v3 is what the new backup keeps; v1 is
    // gone with the deleted one.
    editConfigFile(file, [](auto) { return HookEditResult::updated("v4\n"); });
    EXPECT_EQ(readFile(home() / "config.toml.vivad-ozuv.bak"), "v3\n");
}

TEST_F(ConfigFiles, SymlinkedFileIsEditedThroughItsLink) {
    struct Case {
        const char* name;
        bool relative;
    } cases[] = {{"absolute", false}, {"relative", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dotfiles = home() / c.name / "dotfiles";
        const fs::path real = dotfiles / "claude-settings.json";
        const fs::path link = home() / c.name / ".claude" / "settings.json";
        fs::create_directories(link.parent_path());
        writeFile(real, "user\n");
        // A relative target is resolved from the folder that holds the link, not from the working
        // directory: <home>/relative/.claude plus ../dotfiles leads to <home>/relative/dotfiles.
        fs::create_symlink(c.relative ? fs::path("../dotfiles/claude-settings.json") : real, link);

        editConfigFile(link, appendHook);
        // Renaming a new file over the link path would turn the link into a regular file and leave
        // the dotfiles copy stale, so the write has to land on the resolved target.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(readFile(real), "user\nhook\n");
        // The backup takes both its folder and its name from the target, so nothing is added
        // beside the link.
        EXPECT_EQ(readFile(dotfiles / "claude-settings.json.vivad-ozuv.bak"), "user\n");
        EXPECT_FALSE(fs::exists(link.parent_path() / "settings.json.vivad-ozuv.bak"));
    }
}

TEST_F(ConfigFiles, DanglingLinkCreatesItsDestinationButNoFolderOutside) {
    const fs::path real = home() / "dotfiles" / "hooks.json";
    const fs::path link = home() / ".cursor" / "hooks.json";
    fs::create_directories(link.parent_path());
    // Only the destination's folder exists, not the file, so the link dangles but can still be
    // written through.
    fs::create_directories(real.parent_path());
    fs::create_symlink(real, link);
    writeConfigText("{}\n", link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), "{}\n");

    // A link into folders that do not exist (anywhere, even outside the home folder): nothing is created there.
    const fs::path elsewhere = home() / "elsewhere" / "deep" / "settings.json";
    const fs::path settings = home() / ".claude" / "settings.json";
    fs::create_directories(settings.parent_path());
    fs::create_symlink(elsewhere, settings);
    EXPECT_THROW(
        {
            try {
                editConfigFile(settings, appendHook);
            } catch (const HookFileError& error) {
                // Named by the file and the real cause: a link into a folder that does not exist.
                EXPECT_EQ(error, HookFileError::unwritable("settings.json", HookFileError::Cause::danglingLink,
                                                           elsewhere.string()));
                // EXPECT_THROW sees only exceptions that leave its block. The inner catch compares
                // the error's value, and the rethrow then proves that an error was thrown at all.
                throw;
            }
        },
        HookFileError);
    // Checking the topmost missing folder catches a partial creation too, such as "elsewhere" made
    // without "deep".
    EXPECT_FALSE(fs::exists(home() / "elsewhere"));
    EXPECT_TRUE(fs::is_symlink(settings));
}

// Files far larger than any settings file are refused before they are read whole, with a message that says so.
TEST_F(ConfigFiles, OversizedFilesAreRefusedAsTooLarge) {
    const fs::path file = home() / "settings.json";
    {
        // The inner scope closes the stream, which flushes the bytes to disk before the edit looks
        // at the file's size.
        std::ofstream out(file, std::ios::binary);
        out << "{\"a\": \"";
        // The opening adds 7 bytes and the ending 3, so the file is 10 bytes over the limit.
        out << std::string(kMaxConfigFileBytes, 'x');
        out << "\"}\n";
    }
    // Shows whether the text ever reached the editor; a refusal has to come before the callback
    // runs.
    bool called = false;
    try {
        editConfigFile(file, [&](const std::optional<std::string>& text) {
            called = true;
            return appendHook(text);
        });
        // ADD_FAILURE records the failure without returning, so the checks below the try block
        // still run. FAIL would leave the test here.
        ADD_FAILURE() << "an oversized file was read";
    } catch (const HookFileError& error) {
        EXPECT_EQ(error, HookFileError::tooLarge("settings.json"));
        EXPECT_EQ(hookFileErrorMessage(error), "Vivad Ozuv did not open settings.json because it is larger than 8 MB, "
                                               "far larger than a settings file should be. Nothing was changed.");
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(fs::exists(backupURLFor(file)));
    // Right at the limit is still read.
    fs::resize_file(file, kMaxConfigFileBytes);
    // Starts as true so that the check passes only if the reader itself sets it to false.
    bool tooLarge = true;
    // The limit is inclusive. This checks only that the optional holds a text; the truncated file
    // is no longer complete JSON, which does not matter to this reader.
    EXPECT_TRUE(readRegularFile(file, kMaxConfigFileBytes, &tooLarge));
    EXPECT_FALSE(tooLarge);
}

TEST_F(ConfigFiles, PrivateFileAndItsBackupStayPrivate) {
    for (unsigned mode : {0600u, 0640u, 0755u}) {
        // to_string prints the mode in decimal, so 0600 gives "settings-384.json". A separate name
        // for each mode also gives each its own backup.
        const fs::path file = home() / ("settings-" + std::to_string(mode) + ".json");
        writeFile(file, "secret\n");
        ::chmod(file.c_str(), mode);
        editConfigFile(file, appendHook);
        // Replacing the file must carry its mode over. With default bits under this umask, a 0600
        // file would come back as 0644 and other users could read its content.
        EXPECT_EQ(test::permissionBits(file), mode);
        EXPECT_EQ(test::permissionBits(backupURLFor(file)), mode);
        EXPECT_EQ(readFile(backupURLFor(file)), "secret\n");
    }
}

TEST_F(ConfigFiles, ConcurrentChangeIsNotLost) {
    const fs::path file = home() / "settings.json";
    writeFile(file, "user\n");
    int calls = 0;
    auto edit = editConfigFile(file, [&](const std::optional<std::string>& text) {
        // The first call changes the file after it was read and before the result is written. The
        // result made from "user\n" must then be dropped and the editor called again with the
        // newer text, which gives two calls.
        if (++calls == 1) writeFile(file, "user\nadded by the tool meanwhile\n");
        return appendHook(text);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(readFile(file), "user\nadded by the tool meanwhile\nhook\n");
    // textRead reports the text of the pass that was written, not that of the first read.
    EXPECT_EQ(edit.textRead, "user\nadded by the tool meanwhile\n");
    // The backup holds the file as it was right before our first change.
    EXPECT_EQ(readFile(backupURLFor(file)), "user\nadded by the tool meanwhile\n");
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(home())) ++entries;
    // The two entries are the settings file and its backup.
    EXPECT_EQ(entries, 2);
}

TEST_F(ConfigFiles, FileThatKeepsChangingEndsInAnErrorNotAnOverwrite) {
    const fs::path file = home() / "settings.json";
    writeFile(file, "0\n");
    int calls = 0;
    try {
        editConfigFile(file, [&](const std::optional<std::string>& text) {
            // Each call leaves a different text on disk, so what was read never matches what is
            // there, and the retries have to end in an error.
            writeFile(file, std::to_string(++calls) + "\n");
            return appendHook(text);
        });
        FAIL() << "expected an error";
    } catch (const HookFileError& e) {
        EXPECT_EQ(e, HookFileError::unwritable("settings.json"));
    }
    // Compared with the counter instead of a fixed number, so the test does not depend on how many
    // retries are made. The last outside write must survive.
    EXPECT_EQ(readFile(file), std::to_string(calls) + "\n");
}

TEST_F(ConfigFiles, FolderThatCannotBeCreatedIsNamed) {
    // A regular file holds the folder's name, so the folder cannot be created.
    writeFile(home() / ".claude", "a file where the folder should be");
    try {
        writeConfigText("{}\n", home() / ".claude" / "settings.json");
        FAIL() << "expected an error";
    } catch (const HookFileError& e) {
        // The error names the folder that failed, not settings.json, and carries no cause, which
        // selects the general message checked next.
        EXPECT_EQ(e, HookFileError::unwritable(".claude"));
        EXPECT_EQ(hookFileErrorMessage(e),
                  "Vivad Ozuv could not write .claude. Check that the folder is available and try again.");
    }
}

TEST_F(ConfigFiles, UnreadableOrNonUTF8FilesAreRefusedUntouched) {
    const fs::path latin1 = home() / "config.yaml";
    // E9 is é in Latin-1. In UTF-8 it opens a three-byte sequence, which the newline after it
    // cannot continue.
    writeFile(latin1, "name: caf\xE9\n");
    const fs::path folder = home() / "settings.json";
    fs::create_directories(folder);
    for (const auto& p : {latin1, folder}) {
        try {
            editConfigFile(p, appendHook);
            FAIL() << "expected an error for " << p;
        } catch (const HookFileError& e) {
            EXPECT_EQ(e, p == latin1 ? HookFileError::unreadable("config.yaml", HookFileError::Cause::notUTF8)
                                     : HookFileError::unreadable("settings.json", HookFileError::Cause::notRegularFile,
                                                                 "a folder"));
        }
    }
    EXPECT_EQ(readFile(latin1), "name: caf\xE9\n");
    EXPECT_EQ(hookFileErrorMessage(HookFileError::unreadable("config.yaml")),
              "Vivad Ozuv could not read config.yaml. It may be open in another app, or it may not be UTF-8 text.");
}

TEST_F(ConfigFiles, OnlyRegularFilesAreReadAndNothingBlocks) {
    // A FIFO would hold a blocking reader until some other process writes to it: the GUI thread would freeze.
    const fs::path fifo = home() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path linkToFifo = home() / "link.json";
    // The link makes sure that the type check looks at what the link leads to, not at the link.
    fs::create_symlink(fifo, linkToFifo);
    for (const auto& p : {fifo, linkToFifo}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(readRegularFile(p), std::nullopt);
        EXPECT_THROW(readConfigText(p), HookFileError);
        try {
            editConfigFile(p, appendHook);
            FAIL() << "expected an error";
        } catch (const HookFileError& e) {
            // The error keeps the name the caller used, so the second round expects "link.json"
            // and not "fifo.json".
            EXPECT_EQ(e, HookFileError::unreadable(p.filename().string(), HookFileError::Cause::notRegularFile,
                                                   "a named pipe (FIFO)"));
        }
    }
    // A character device opens without blocking and reads as empty, so without a type check it
    // would pass for an empty configuration.
    EXPECT_EQ(readRegularFile("/dev/null"), std::nullopt);
    writeFile(home() / "plain.json", "{}\n");
    EXPECT_EQ(readRegularFile(home() / "plain.json"), "{}\n");
}

TEST_F(ConfigFiles, ReadOnlyFilesAreNeitherBackedUpNorWrittenNorRemoved) {
    const fs::path file = home() / "settings.json";
    writeFile(file, "user\n");
    ::chmod(file.c_str(), 0444);
    // Replacing or deleting a file needs write permission on its folder, not on the file. In this
    // writable home a rename would succeed despite mode 0444, so the refusal has to come from a
    // check of the file itself.
    const fs::path link = home() / "link.json";
    fs::create_symlink(file, link);
    for (const auto& p : {file, link}) {
        SCOPED_TRACE(p);
        try {
            editConfigFile(p, appendHook);
            FAIL() << "expected an error";
        } catch (const HookFileError& e) {
            // Named by the file that really is read-only.
            EXPECT_EQ(e, HookFileError::readOnly("settings.json"));
        }
        // allowDelete is set because a deletion would otherwise only be reported, and the
        // read-only check would not be put to the test.
        EXPECT_THROW(editConfigFile(p, [](auto) { return HookEditResult::deleteFile(); }, {.allowDelete = true}),
                     HookFileError);
        EXPECT_THROW(writeConfigText("x\n", p), HookFileError);
    }
    EXPECT_EQ(readFile(file), "user\n");
    EXPECT_EQ(test::permissionBits(file), 0444u);
    EXPECT_FALSE(fs::exists(backupURLFor(file)));
    // Nothing to change: a read-only file that already holds the hook is fine.
    writeFile(home() / "wired.json", "hook\n");
    ::chmod((home() / "wired.json").c_str(), 0444);
    // The editor answers unchanged, so no write is attempted and no error is raised.
    EXPECT_FALSE(editConfigFile(home() / "wired.json", appendHook).wrote);
    EXPECT_EQ(hookFileErrorMessage(HookFileError::readOnly("config.toml")),
              "Vivad Ozuv did not change config.toml because the file is read-only. Make it writable and try again. "
              "Nothing was changed.");
}

TEST(ConfigFileFlows, ReadProblemsSayReadAndReadOnlyFilesSayReadOnly) {
    test::RealEditorsHome home;
    const fs::path settings = home.tmp.path() / ".claude" / "settings.json";
    fs::create_directories(settings.parent_path());
    const std::string unreadable = "Vivad Ozuv could not read the Claude Code file settings.json: ";
    const std::string unchanged = " Nothing was changed.";

    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    const std::string fifo = unreadable + "it is a named pipe (FIFO), not a regular file." + unchanged;
    EXPECT_EQ(home.connect(StudioAgent::claude), HookBridgeResult::failed(fifo));
    EXPECT_EQ(home.disconnect(StudioAgent::claude), HookBridgeResult::failed(fifo));
    // A resync that opened the FIFO with a blocking read would hang the test here.
    AgentHookBridge::resyncConnectedHooks(home.ctx, {"claude"});
    fs::remove(settings);

    fs::create_directories(settings);
    EXPECT_EQ(home.connect(StudioAgent::claude),
              HookBridgeResult::failed(unreadable + "it is a folder, not a regular file." + unchanged));
    fs::remove(settings);

    // A link that loops cannot be looked at: that is a read problem, not a missing file to create or forget.
    fs::create_symlink(settings, settings);
    const std::string loop = unreadable + "it is a link that leads back to itself." + unchanged;
    EXPECT_EQ(home.connect(StudioAgent::claude), HookBridgeResult::failed(loop));
    EXPECT_EQ(home.disconnect(StudioAgent::claude), HookBridgeResult::failed(loop));
    // is_symlink examines the link without following it, so it works on the loop and shows that
    // disconnect did not remove it.
    EXPECT_TRUE(fs::is_symlink(settings));
    fs::remove(settings);

    writeFile(settings, "{\"model\": \"opus\"}\n");
    ::chmod(settings.c_str(), 0400);
    // Mode 0400 still lets the owner read, so the flow gets past reading and is refused at the
    // write, with the read-only message in place of a read error.
    EXPECT_EQ(home.connect(StudioAgent::claude),
              HookBridgeResult::failed("Vivad Ozuv did not change settings.json because the file is read-only. Make "
                                       "it writable and try again. Nothing was changed."));
    EXPECT_EQ(readFile(settings), "{\"model\": \"opus\"}\n");
    EXPECT_FALSE(fs::exists(backupURLFor(settings)));
    // None of the refused connects may leave a stored value behind.
    EXPECT_TRUE(home.defaults.values.empty());
}

// What went wrong, said for each cause: the tool, the file, the cause, and that nothing was changed. The plain
// texts stay for failures whose cause the file system did not tell.
TEST_F(ConfigFiles, EachCauseHasItsMessage) {
    using Cause = HookFileError::Cause;
    struct Row {
        HookFileError error;
        // Appears in the message only when the error has a cause. The last two rows pass a tool as
        // well, yet their texts do not mention it.
        const char* tool;
        std::string message;
    };
    const Row rows[] = {
        {HookFileError::unwritable("config.toml", Cause::danglingLink, "/home/u/dotfiles/deep/config.toml"), "Codex",
         "Vivad Ozuv could not write the Codex file config.toml: it is a link to /home/u/dotfiles/deep/config.toml, "
         "whose folder does not exist. Nothing was changed."},
        {HookFileError::unreadable("settings.json", Cause::notRegularFile, "a named pipe (FIFO)"), "Claude Code",
         "Vivad Ozuv could not read the Claude Code file settings.json: it is a named pipe (FIFO), not a regular file. "
         "Nothing was changed."},
        {HookFileError::unwritable("settings.json", Cause::folderNotWritable, "/home/u/.claude"), "Claude Code",
         "Vivad Ozuv could not write the Claude Code file settings.json: the folder /home/u/.claude cannot be "
         "written. Nothing was changed."},
        {HookFileError::unreadable("config.yaml", Cause::notUTF8), "Hermes",
         "Vivad Ozuv could not read the Hermes file config.yaml: it is not UTF-8 text. Nothing was changed."},
        {HookFileError::unreadable("settings.json", Cause::noPermission), "Claude Code",
         "Vivad Ozuv could not read the Claude Code file settings.json: you do not have permission to read it. "
         "Nothing was changed."},
        {HookFileError::unreadable("settings.json", Cause::linkLoop), "Claude Code",
         "Vivad Ozuv could not read the Claude Code file settings.json: it is a link that leads back to itself. "
         "Nothing was changed."},
        {HookFileError::unreadable("settings.json"), "Claude Code",
         "Vivad Ozuv could not read settings.json. It may be open in another app, or it may not be UTF-8 text."},
        {HookFileError::unwritable("hooks"), "Cursor",
         "Vivad Ozuv could not write hooks. Check that the folder is available and try again."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(hookFileErrorMessage(row.error, row.tool), row.message);
    }
}

// The causes as the file system gives them: a dangling link (the Codex file of the report), a FIFO, and a folder
// the process may not write (a read-only home; the kernel's folder for the superuser, whom permissions don't stop).
TEST_F(ConfigFiles, RealFailuresCarryTheirCause) {
    using Cause = HookFileError::Cause;
    // Returns the error as a value so that it can be compared directly. If the edit succeeds, the
    // result is nullopt, which equals no error, and the comparison fails.
    const auto errorOf = [](const fs::path& file) -> std::optional<HookFileError> {
        try {
            editConfigFile(file, appendHook);
        } catch (const HookFileError& e) {
            return e;
        }
        return std::nullopt;
    };
    const fs::path config = home() / ".codex" / "config.toml";
    const fs::path target = home() / "dotfiles" / "deep" / "config.toml";
    fs::create_directories(config.parent_path());
    fs::create_symlink(target, config);
    EXPECT_EQ(errorOf(config), HookFileError::unwritable("config.toml", Cause::danglingLink, target.string()));
    EXPECT_FALSE(fs::exists(home() / "dotfiles"));

    const fs::path settings = home() / ".claude" / "settings.json";
    fs::create_directories(settings.parent_path());
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    EXPECT_EQ(errorOf(settings),
              HookFileError::unreadable("settings.json", Cause::notRegularFile, "a named pipe (FIFO)"));
    // Clears the FIFO so that the path no longer holds a special file.
    fs::remove(settings);

    fs::path locked = home() / ".locked";
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    // After this, locked may name /sys, which is why the expected error is built from the variable
    // while the final chmod spells out the folder in the home.
    if (::geteuid() == 0) locked = "/sys";
    EXPECT_EQ(errorOf(locked / "settings.json"),
              HookFileError::unwritable("settings.json", Cause::folderNotWritable, locked.string()));
    ::chmod((home() / ".locked").c_str(), 0755);
}

TEST_F(ConfigFiles, BackupThatCannotBeWrittenStopsTheWrite) {
    // A name so long that the backup's name no longer fits the file system, while the file itself could be
    // written: the write must not happen without its backup.
    const std::string longName(230, 'c');
    const fs::path file = home() / longName;
    writeFile(file, "user\n");
    try {
        editConfigFile(file, appendHook);
        FAIL() << "expected an error";
    } catch (const HookFileError& e) {
        // The error names the backup, since that is the file whose writing failed. The user's text
        // must still be as it was.
        EXPECT_EQ(e, HookFileError::unwritable(longName + ".vivad-ozuv.bak"));
    }
    EXPECT_EQ(readFile(file), "user\n");
}

TEST_F(ConfigFiles, AnythingInTheBackupsPlaceCountsAsTheBackup) {
    const fs::path file = home() / "settings.json";
    writeFile(file, "user\n");
    // The link's target does not exist, so fs::exists, which follows links, would say that there
    // is no backup. Only a look at the link itself finds the place taken, and the link must not be
    // replaced or written through.
    fs::create_symlink(home() / "missing" / "x", home() / "settings.json.vivad-ozuv.bak");
    EXPECT_EQ(makeBackupIfNeeded(file), home() / "settings.json.vivad-ozuv.bak");
    EXPECT_TRUE(fs::is_symlink(home() / "settings.json.vivad-ozuv.bak"));
}

TEST_F(ConfigFiles, DeletionBacksUpUnlessToldNotTo) {
    const fs::path file = home() / "plugins" / "vivad-ozuv-app.js";
    writeFile(file, "// ours\n");
    auto remove = [](auto) { return HookEditResult::deleteFile(); };
    // Without allowDelete the wish to delete is only handed back to the caller: nothing is written
    // and the file stays.
    auto reported = editConfigFile(file, remove);
    EXPECT_FALSE(reported.wrote);
    EXPECT_TRUE(fs::exists(file));

    editConfigFile(file, remove, {.allowDelete = true, .backupBeforeDelete = false});
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(backupURLFor(file)));

    // The earlier deletion left no backup, so the one found below can only come from this edit.
    writeFile(file, "// ours\n");
    editConfigFile(file, remove, {.allowDelete = true, .backupBeforeDelete = true});
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(backupURLFor(file)), "// ours\n");
}

TEST_F(ConfigFiles, RemovingALinkKeepsItsDestination) {
    const fs::path real = home() / "real.js";
    writeFile(real, "x");
    fs::create_symlink(real, home() / "link.js");
    removeFileIfPresent(home() / "link.js");
    // symlink_status asks about the link itself, so the answer does not depend on whether its
    // target exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(home() / "link.js")));
    EXPECT_TRUE(fs::exists(real));
    // Removing a path that is already absent counts as success, so callers need no check
    // beforehand.
    EXPECT_NO_THROW(removeFileIfPresent(home() / "missing.js"));
}

TEST(UTF8, ValidatorFollowsTheStandard) {
    EXPECT_TRUE(isValidUTF8(""));
    EXPECT_TRUE(isValidUTF8("plain"));
    // A leading byte order mark is valid UTF-8, so the validator accepts it and does not strip it.
    EXPECT_TRUE(isValidUTF8("\xEF\xBB\xBF{}"));
    // Covers sequences of two, three and four bytes: U+00E9, U+2028 and U+1F600.
    EXPECT_TRUE(isValidUTF8("caf\xC3\xA9 \xE2\x80\xA8 \xF0\x9F\x98\x80"));
    EXPECT_FALSE(isValidUTF8("caf\xE9"));
    // The two bytes decode to 0x2F, a slash, which fits in one byte. UTF-8 allows only the
    // shortest form.
    EXPECT_FALSE(isValidUTF8("\xC0\xAF"));         // overlong
    // Decodes to U+D800, the first of the values reserved for UTF-16 surrogates.
    EXPECT_FALSE(isValidUTF8("\xED\xA0\x80"));     // surrogate
    // Decodes to 0x110000, one above the highest code point. The lead byte F4 is itself allowed,
    // so the second byte has to be checked along with it.
    EXPECT_FALSE(isValidUTF8("\xF4\x90\x80\x80")); // beyond U+10FFFF
    // E2 announces three bytes and the text ends after two, so the validator must check the
    // remaining length before it reads on.
    EXPECT_FALSE(isValidUTF8("\xE2\x80"));         // truncated
}

} // namespace
} // namespace vo
