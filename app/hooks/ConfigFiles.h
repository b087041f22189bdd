#pragma once
#include "app/hooks/HookEditing.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Every change the hook bridge makes to an agent tool's configuration goes through here, so the same rules hold
// for every tool and format: a file about to change is first copied once to a backup beside it (never refreshed
// afterwards); a symbolic link is edited where it really points, and stays a link; missing folders are created;
// the new text replaces the file in one atomic step; the file keeps its permission bits, and so does its backup
// from the first byte; a file another program changed between our read and our write is read again and edited
// afresh rather than overwritten.
namespace vo {

// A file operation that failed, naming the file or folder by its last path component only, and what lay behind it
// where the file system said so: the message then names the cause instead of guessing.
struct HookFileError : std::exception {
    enum class Kind { unreadable, unwritable, readOnly, tooLarge };
    enum class Cause {
        unknown,
        notRegularFile,   // detail: what is there ("a folder", "a named pipe (FIFO)", ...)
        notUTF8,          //
        noPermission,     // the file may not be read
        linkLoop,         // a link that leads back to itself
        danglingLink,     // detail: the missing place the link points to
        folderNotWritable // detail: the folder
    };
    Kind kind = Kind::unwritable;
    std::string name;
    Cause cause = Cause::unknown;
    std::string detail;

    HookFileError(Kind k, std::string n, Cause c = Cause::unknown, std::string d = {})
        : kind(k), name(std::move(n)), cause(c), detail(std::move(d)) {}
    static HookFileError unreadable(std::string n, Cause c = Cause::unknown, std::string d = {}) {
        return {Kind::unreadable, std::move(n), c, std::move(d)};
    }
    static HookFileError unwritable(std::string n, Cause c = Cause::unknown, std::string d = {}) {
        return {Kind::unwritable, std::move(n), c, std::move(d)};
    }
    static HookFileError readOnly(std::string n) { return {Kind::readOnly, std::move(n)}; }
    static HookFileError tooLarge(std::string n) { return {Kind::tooLarge, std::move(n)}; }
    const char* what() const noexcept override { return name.c_str(); }
    bool operator==(const HookFileError& other) const {
        return kind == other.kind && name == other.name && cause == other.cause && detail == other.detail;
    }
};

namespace AgentHookEditors {

// The name a message gives a file or folder: its last path component ("hooks" for "/a/hooks/" too).
std::string lastPathComponent(const std::filesystem::path& p);

// The backup's name: the file's name plus this.
inline constexpr const char* kBackupSuffix = ".vivad-ozuv.bak";

// For a symbolic link, the path with every link resolved (also when the final destination does not exist yet);
// any other path unchanged.
std::filesystem::path resolvedSymlinkURL(const std::filesystem::path& file);

// Where the backup of `file` lives: beside the link-resolved file, its name plus ".vivad-ozuv.bak".
std::filesystem::path backupURLFor(const std::filesystem::path& file);

// Copies the file (through links) to its backup unless a backup is already there; answers the backup's path, or
// none when there is no file. The backup carries the file's permission bits from its first byte. Raises
// unreadable (the file) or unwritable (the backup).
std::optional<std::filesystem::path> makeBackupIfNeeded(const std::filesystem::path& file);

// Replaces the file (through links) with the text, creating its folder when missing; an existing file keeps its
// permission bits, a new one gets the usual ones (0666 minus the umask). Raises unwritable naming the folder when
// the folder cannot be created, else naming the file.
void writeConfigText(const std::string& text, const std::filesystem::path& file);

// Writes one of the application's own files (not a tool's configuration): atomically, with `mode`, creating its
// folder; a symbolic link at the path is replaced by the file, never followed. Raises unwritable.
void replaceOwnFile(const std::string& bytes, const std::filesystem::path& file, unsigned mode);

// Creates one of the application's own files where nothing is (not even a link): atomically, with `mode`, in an
// existing folder. Answers false, changing nothing, when something is already there. Raises unwritable.
bool createOwnFileIfAbsent(const std::string& bytes, const std::filesystem::path& file, unsigned mode);

// Removes the item at the path itself (a link, not its destination); nothing when absent. Raises unwritable.
void removeFileIfPresent(const std::filesystem::path& file);

// The text shown for a failure; `tool` (a display name, may be empty) names whose file it is.
std::string hookFileErrorMessage(const HookFileError& error, const std::string& tool = {});

// The item's permission bits (a final link not followed), or none.
std::optional<unsigned> readPosixPermissions(const std::filesystem::path& file);
// Sets the bits when given; failures are ignored.
void restorePosixPermissions(std::optional<unsigned> permissions, const std::filesystem::path& file);

// The largest configuration file the bridge reads: far beyond any real settings file, small enough that reading
// and checking one never holds the machine up.
inline constexpr std::size_t kMaxConfigFileBytes = 8u * 1024 * 1024;

// The whole content of a regular file (links followed), opened without blocking; none for anything else (a FIFO,
// a device, a folder), when it cannot be read, or when it holds more than `maxBytes` (then `tooLarge` is set).
std::optional<std::string> readRegularFile(const std::filesystem::path& file,
                                           std::size_t maxBytes = kMaxConfigFileBytes, bool* tooLarge = nullptr);

// True for a regular file (links followed) whose owner has no write permission.
bool isReadOnlyFile(const std::filesystem::path& file);

// The file's text, or none when no file exists there. Raises tooLarge above kMaxConfigFileBytes, unreadable when
// it cannot be read, is not a regular file, or is not UTF-8.
std::optional<std::string> readConfigText(const std::filesystem::path& file);

bool isValidUTF8(const std::string& bytes);

// What `editConfigFile` did.
struct ConfigFileEdit {
    HookEditResult outcome;              // the editor's answer for the text it finally worked on
    std::optional<std::string> textRead; // that text (none: no file)
    bool wrote = false;                  // the file was replaced or removed
    // The backup that holds the file as it was before our first change (made now or found), when the file was
    // backed up; none when there was no file to back up or no backup was asked for.
    std::optional<std::filesystem::path> backup;
};

struct ConfigFileEditOptions {
    bool allowDelete = false;       // act on `deleteFile` (else it is only reported)
    bool backupBeforeDelete = true; // back the file up before deleting it
};

// Reads the file, asks `edit` for the new text and acts on it: `updated` backs the file up and writes it,
// `deleteFile` (when allowed) backs up and removes; every other outcome touches nothing. A read-only file is never
// backed up, written or removed (raises readOnly); a failure while reading raises unreadable, never unwritable. When the file changes on
// disk between the read and the replacement, the run starts over from the new content (a few times at most).
// Raises HookFileError.
ConfigFileEdit editConfigFile(const std::filesystem::path& file,
                              const std::function<HookEditResult(const std::optional<std::string>&)>& edit,
                              const ConfigFileEditOptions& options = {});

} // namespace AgentHookEditors
} // namespace vo
