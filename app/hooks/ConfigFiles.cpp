#include "app/hooks/ConfigFiles.h"

#include "shared/CrashSafeFiles.h"

#include <system_error>

#include <sys/stat.h>

namespace vo::AgentHookEditors {

namespace fs = std::filesystem;

namespace {

// Raised inside this file when the file on disk no longer holds what was read.
struct ChangedOnDisk {};

constexpr int kMaxEditAttempts = 5;

// What a path holds right now, read through links: none when nothing is there.
struct DiskState {
    bool exists = false;
    std::string bytes;
    bool operator==(const DiskState&) const = default;
};

std::optional<std::string> readBytes(const fs::path& p) { return readRegularFile(p); }

DiskState diskState(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(p, ec)) return {};
    auto bytes = readBytes(p);
    // An unreadable file counts as changed content: the caller reads it again and reports it then.
    return {true, bytes.value_or(std::string("\0unreadable", 11))};
}

// A file whose owner may not write it was made read-only on purpose: it is left as it is.
void refuseReadOnly(const fs::path& file) {
    if (isReadOnlyFile(file)) throw HookFileError::readOnly(lastPathComponent(resolvedSymlinkURL(file)));
}

bool isPermissionProblem(const std::error_code& ec) {
    return ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
           ec == std::errc::read_only_file_system;
}

// A write into `folder` failed with `ec`: a folder the user may not write is named as the cause.
HookFileError writeFailure(std::string name, const fs::path& folder, const std::error_code& ec) {
    if (isPermissionProblem(ec))
        return HookFileError::unwritable(std::move(name), HookFileError::Cause::folderNotWritable, folder.string());
    return HookFileError::unwritable(std::move(name));
}

// The closest folder on the way to `folder` that exists (where a missing folder would have to be made).
fs::path nearestExistingFolder(fs::path folder) {
    std::error_code ec;
    while (!folder.empty() && folder != folder.root_path() && !fs::is_directory(folder, ec))
        folder = folder.parent_path();
    return folder;
}

// What is at a path that is no regular file, in words.
std::string itemKind(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a named pipe (FIFO)";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "not a file";
    }
}

// A read that failed with `ec`, as the error that names its cause.
HookFileError readFailure(const fs::path& file, const std::error_code& ec) {
    using Cause = HookFileError::Cause;
    const std::string name = lastPathComponent(file);
    if (ec == std::errc::too_many_symbolic_link_levels) return HookFileError::unreadable(name, Cause::linkLoop);
    if (isPermissionProblem(ec)) return HookFileError::unreadable(name, Cause::noPermission);
    std::error_code statusError;
    const fs::file_type type = fs::status(file, statusError).type();
    if (!statusError && type != fs::file_type::regular && type != fs::file_type::not_found)
        return HookFileError::unreadable(name, Cause::notRegularFile, itemKind(type));
    return HookFileError::unreadable(name);
}

enum class Replace { always, onlyIfAbsent };

// The shared crash-safe replacement with `mode` from the start. With `expected`, the target must still hold that
// content right before the move. Answers false when the target existed and `how` is onlyIfAbsent (nothing changed
// then). Raises unwritable naming `target`.
bool replaceAtomically(const fs::path& target, const std::string& bytes, std::optional<unsigned> mode, Replace how,
                       const DiskState* expected) {
    AtomicReplaceOptions options;
    options.mode = mode;
    options.onlyIfAbsent = how == Replace::onlyIfAbsent;
    if (expected) options.stillCurrent = [&] { return diskState(target) == *expected; };
    std::error_code ec;
    switch (replaceFileAtomically(target, bytes, options, ec)) {
    case AtomicReplaceOutcome::replaced: return true;
    case AtomicReplaceOutcome::keptExisting: return false;
    case AtomicReplaceOutcome::changedMeanwhile: throw ChangedOnDisk{};
    case AtomicReplaceOutcome::failed: break;
    }
    throw writeFailure(lastPathComponent(target), target.parent_path(), ec);
}

void writeConfigBytes(const std::string& text, const fs::path& file, const DiskState* expected) {
    const fs::path target = resolvedSymlinkURL(file);
    const fs::path folder = target.parent_path();
    const std::optional<unsigned> permissions = readPosixPermissions(target);
    std::error_code ec;
    if (!folder.empty()) {
        // Folders are created only on the file's own path: a link whose destination's folder is missing points
        // somewhere outside the tool's folder, and nothing is created there.
        if (target != file) {
            if (!fs::is_directory(folder, ec))
                throw HookFileError::unwritable(lastPathComponent(file), HookFileError::Cause::danglingLink,
                                                target.string());
        } else {
            const fs::path existing = nearestExistingFolder(folder);
            fs::create_directories(folder, ec);
            if (ec && isPermissionProblem(ec)) throw writeFailure(lastPathComponent(folder), existing, ec);
        }
        if (ec || !fs::is_directory(folder)) throw HookFileError::unwritable(lastPathComponent(folder));
    }
    // Without known bits a new file gets the usual ones (0666 minus the umask).
    replaceAtomically(target, text, permissions, Replace::always, expected);
}

void removeFile(const fs::path& file, const DiskState* expected) {
    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (ec || !fs::exists(status)) return;
    if (expected && diskState(file) != *expected) throw ChangedOnDisk{};
    if (!fs::remove(file, ec) || ec) throw writeFailure(lastPathComponent(file), file.parent_path(), ec);
}

} // namespace

std::string lastPathComponent(const fs::path& p) {
    fs::path name = p.filename();
    if (name.empty()) name = p.parent_path().filename();
    return name.string();
}

std::optional<std::string> readRegularFile(const fs::path& file, std::size_t maxBytes, bool* tooLarge) {
    std::error_code ec;
    auto bytes = vo::readRegularFile(file, ec, maxBytes);
    if (tooLarge) *tooLarge = ec == std::errc::file_too_large;
    return bytes;
}

bool isReadOnlyFile(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

fs::path resolvedSymlinkURL(const fs::path& file) {
    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (ec || !fs::is_symlink(status)) return file;
    fs::path resolved = fs::canonical(file, ec);
    if (!ec) return resolved;
    // A dangling link: follow the chain by hand to where the file is to be created.
    const fs::path absolute = fs::absolute(file, ec);
    if (ec) return file;
    const fs::path end = followSymlinkChain(absolute, ec);
    if (ec) return file;
    fs::path normal = fs::weakly_canonical(end, ec);
    return ec ? end.lexically_normal() : normal;
}

fs::path backupURLFor(const fs::path& file) {
    const fs::path target = resolvedSymlinkURL(file);
    return target.parent_path() / (target.filename().string() + kBackupSuffix);
}

std::optional<fs::path> makeBackupIfNeeded(const fs::path& file) {
    const fs::path target = resolvedSymlinkURL(file);
    std::error_code ec;
    if (!fs::exists(target, ec)) return std::nullopt;
    const fs::path backup = target.parent_path() / (target.filename().string() + kBackupSuffix);
    if (fs::exists(fs::symlink_status(backup, ec))) return backup;
    std::error_code readError;
    const auto bytes = vo::readRegularFile(target, readError);
    if (!bytes) throw readFailure(target, readError);
    const std::optional<unsigned> permissions = readPosixPermissions(target);
    const unsigned mode = permissions.value_or(0600);
    try {
        // Never replaces a backup that appeared meanwhile: the first one holds the user's original.
        replaceAtomically(backup, *bytes, mode, Replace::onlyIfAbsent, nullptr);
    } catch (const HookFileError& error) {
        throw HookFileError::unwritable(lastPathComponent(backup), error.cause, error.detail);
    }
    return backup;
}

void writeConfigText(const std::string& text, const fs::path& file) {
    if (!isValidUTF8(text)) throw HookFileError::unwritable(lastPathComponent(file));
    refuseReadOnly(file);
    writeConfigBytes(text, file, nullptr);
}

void replaceOwnFile(const std::string& bytes, const fs::path& file, unsigned mode) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec || !fs::is_directory(file.parent_path()))
        throw HookFileError::unwritable(lastPathComponent(file.parent_path()));
    // The rename replaces whatever is at the path, a link included, and never writes through one.
    replaceAtomically(file, bytes, mode, Replace::always, nullptr);
}

bool createOwnFileIfAbsent(const std::string& bytes, const fs::path& file, unsigned mode) {
    std::error_code ec;
    if (!fs::is_directory(file.parent_path(), ec))
        throw HookFileError::unwritable(lastPathComponent(file.parent_path()));
    return replaceAtomically(file, bytes, mode, Replace::onlyIfAbsent, nullptr);
}

void removeFileIfPresent(const fs::path& file) {
    refuseReadOnly(file);
    removeFile(file, nullptr);
}

std::string hookFileErrorMessage(const HookFileError& error, const std::string& tool) {
    using Cause = HookFileError::Cause;
    // Where the cause is known it is said, with whose file it is; the plain texts stay for the rest.
    const std::string file = tool.empty() ? error.name : "the " + tool + " file " + error.name;
    constexpr const char* kUnchanged = " Nothing was changed.";
    if (error.kind == HookFileError::Kind::unreadable) {
        const std::string start = "Vivad Ozuv could not read " + file + ": ";
        switch (error.cause) {
        case Cause::notRegularFile: return start + "it is " + error.detail + ", not a regular file." + kUnchanged;
        case Cause::notUTF8: return start + "it is not UTF-8 text." + kUnchanged;
        case Cause::noPermission: return start + "you do not have permission to read it." + kUnchanged;
        case Cause::linkLoop: return start + "it is a link that leads back to itself." + kUnchanged;
        default: break;
        }
        return "Vivad Ozuv could not read " + error.name +
               ". It may be open in another app, or it may not be UTF-8 text.";
    }
    if (error.kind == HookFileError::Kind::tooLarge) {
        return "Vivad Ozuv did not open " + error.name +
               " because it is larger than 8 MB, far larger than a settings file should be. Nothing was changed.";
    }
    if (error.kind == HookFileError::Kind::readOnly) {
        return "Vivad Ozuv did not change " + error.name +
               " because the file is read-only. Make it writable and try again. Nothing was changed.";
    }
    const std::string start = "Vivad Ozuv could not write " + file + ": ";
    switch (error.cause) {
    case Cause::danglingLink:
        return start + "it is a link to " + error.detail + ", whose folder does not exist." + kUnchanged;
    case Cause::folderNotWritable: return start + "the folder " + error.detail + " cannot be written." + kUnchanged;
    default: break;
    }
    return "Vivad Ozuv could not write " + error.name + ". Check that the folder is available and try again.";
}

std::optional<unsigned> readPosixPermissions(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return std::nullopt;
    return static_cast<unsigned>(st.st_mode & 07777);
}

void restorePosixPermissions(std::optional<unsigned> permissions, const fs::path& file) {
    if (!permissions) return;
    ::chmod(file.c_str(), static_cast<mode_t>(*permissions));
}

bool isValidUTF8(const std::string& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= n) return false;
        if (s[i + 1] < lo || s[i + 1] > hi) return false;
        for (int k = 2; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::optional<std::string> readConfigText(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // Not being allowed to look is not the same as nothing being there.
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
            throw readFailure(file, ec);
        return std::nullopt;
    }
    auto bytes = vo::readRegularFile(file, ec, kMaxConfigFileBytes);
    if (ec == std::errc::file_too_large) throw HookFileError::tooLarge(lastPathComponent(file));
    if (!bytes) throw readFailure(file, ec);
    if (!isValidUTF8(*bytes)) throw HookFileError::unreadable(lastPathComponent(file), HookFileError::Cause::notUTF8);
    return bytes;
}

ConfigFileEdit editConfigFile(const fs::path& file,
                              const std::function<HookEditResult(const std::optional<std::string>&)>& edit,
                              const ConfigFileEditOptions& options) {
    for (int attempt = 1;; ++attempt) {
        ConfigFileEdit result;
        try {
            result.textRead = readConfigText(file);
        } catch (const HookFileError&) {
            throw;
        } catch (const std::exception&) {
            throw HookFileError::unreadable(lastPathComponent(file));
        }
        const DiskState seen = result.textRead ? DiskState{true, *result.textRead} : DiskState{};
        result.outcome = edit(result.textRead);
        try {
            switch (result.outcome.kind) {
            case HookEditResult::Kind::updated:
                refuseReadOnly(file);
                result.backup = makeBackupIfNeeded(file);
                if (!isValidUTF8(result.outcome.text)) throw HookFileError::unwritable(lastPathComponent(file));
                writeConfigBytes(result.outcome.text, file, &seen);
                result.wrote = true;
                break;
            case HookEditResult::Kind::deleteFile:
                if (!options.allowDelete) break;
                refuseReadOnly(file);
                if (options.backupBeforeDelete) result.backup = makeBackupIfNeeded(file);
                removeFile(file, &seen);
                result.wrote = true;
                break;
            default: break;
            }
            return result;
        } catch (const ChangedOnDisk&) {
            // Someone else wrote the file after we read it: their change wins, ours is made again on top.
            if (attempt >= kMaxEditAttempts)
                throw HookFileError::unwritable(lastPathComponent(resolvedSymlinkURL(file)));
        } catch (const HookFileError&) {
            throw;
        } catch (const std::exception&) {
            throw HookFileError::unwritable(lastPathComponent(file));
        }
    }
}

} // namespace vo::AgentHookEditors
