#include "app/hooks/ConfigFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vo::AgentHookEditors {

namespace fs = std::filesystem;

namespace {

// Raised inside this file when the file on disk no longer holds what was read.
struct ChangedOnDisk {};

constexpr int kMaxEditAttempts = 5;

std::string lastComponent(const fs::path& p) {
    fs::path name = p.filename();
    if (name.empty()) name = p.parent_path().filename();
    return name.string();
}

// The process's umask, read without changing it (changing it would race with other threads).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            try {
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
            } catch (...) {
                break;
            }
        }
    }
    return 022;
}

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

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A file whose owner may not write it was made read-only on purpose: it is left as it is.
void refuseReadOnly(const fs::path& file) {
    if (isReadOnlyFile(file)) throw HookFileError::readOnly(lastComponent(resolvedSymlinkURL(file)));
}

enum class Replace { always, onlyIfAbsent };

// Writes `bytes` to a temporary file beside `target` with `mode` from the start, flushes it, and moves it into
// place. With `expected`, the target must still hold that content right before the move. Answers false when the
// target existed and `how` is onlyIfAbsent (nothing changed then). Raises unwritable naming `target`.
bool replaceAtomically(const fs::path& target, const std::string& bytes, mode_t mode, Replace how,
                       const DiskState* expected) {
    const std::string name = lastComponent(target);
    std::string tmpl = (target.parent_path() / ("." + name + ".vivad-ozuv-XXXXXX")).string();
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) throw HookFileError::unwritable(name);
    const fs::path tmp(tmpl);
    auto fail = [&](bool closeFd) {
        if (closeFd) ::close(fd);
        ::unlink(tmp.c_str());
    };
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        fail(true);
        throw HookFileError::unwritable(name);
    }
    if (::close(fd) != 0) {
        fail(false);
        throw HookFileError::unwritable(name);
    }
    if (expected && diskState(target) != *expected) {
        fail(false);
        throw ChangedOnDisk{};
    }
    if (how == Replace::onlyIfAbsent) {
        if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
            const int err = errno;
            fail(false);
            if (err == EEXIST) return false;
            throw HookFileError::unwritable(name);
        }
    } else if (::rename(tmp.c_str(), target.c_str()) != 0) {
        fail(false);
        throw HookFileError::unwritable(name);
    }
    syncFolder(target.parent_path());
    return true;
}

void writeConfigBytes(const std::string& text, const fs::path& file, const DiskState* expected) {
    const fs::path target = resolvedSymlinkURL(file);
    const fs::path folder = target.parent_path();
    const std::optional<unsigned> permissions = readPosixPermissions(target);
    std::error_code ec;
    if (!folder.empty()) {
        // Folders are created only on the file's own path: a link whose destination's folder is missing points
        // somewhere outside the tool's folder, and nothing is created there.
        if (target == file) fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder)) throw HookFileError::unwritable(lastComponent(folder));
    }
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions) : (0666 & ~currentUmask());
    replaceAtomically(target, text, mode, Replace::always, expected);
    // The temporary file was created with these bits already; setting them again covers a file system that
    // adjusted them on rename.
    restorePosixPermissions(permissions, target);
}

void removeFile(const fs::path& file, const DiskState* expected) {
    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (ec || !fs::exists(status)) return;
    if (expected && diskState(file) != *expected) throw ChangedOnDisk{};
    if (!fs::remove(file, ec) || ec) throw HookFileError::unwritable(lastComponent(file));
}

} // namespace

std::optional<std::string> readRegularFile(const fs::path& file, std::size_t maxBytes, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    // Opening without blocking: a FIFO (or a device) at the path would otherwise hold the caller until some other
    // process writes to it. Only a regular file, links followed, is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    auto refuseLarge = [&] {
        ::close(fd);
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    };
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuseLarge();
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is bounded all the same.
        if (bytes.size() > maxBytes) return refuseLarge();
    }
    ::close(fd);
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
    fs::path current = fs::absolute(file, ec);
    for (int hop = 0; hop < 40; ++hop) {
        const auto st = fs::symlink_status(current, ec);
        if (ec || !fs::is_symlink(st)) break;
        fs::path next = fs::read_symlink(current, ec);
        if (ec) return file;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    fs::path normal = fs::weakly_canonical(current, ec);
    return ec ? current.lexically_normal() : normal;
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
    const auto bytes = readBytes(target);
    if (!bytes) throw HookFileError::unreadable(lastComponent(target));
    const std::optional<unsigned> permissions = readPosixPermissions(target);
    const mode_t mode = permissions ? static_cast<mode_t>(*permissions) : 0600;
    try {
        // Never replaces a backup that appeared meanwhile: the first one holds the user's original.
        replaceAtomically(backup, *bytes, mode, Replace::onlyIfAbsent, nullptr);
    } catch (const HookFileError&) {
        throw HookFileError::unwritable(lastComponent(backup));
    }
    return backup;
}

void writeConfigText(const std::string& text, const fs::path& file) {
    if (!isValidUTF8(text)) throw HookFileError::unwritable(lastComponent(file));
    refuseReadOnly(file);
    writeConfigBytes(text, file, nullptr);
}

void replaceOwnFile(const std::string& bytes, const fs::path& file, unsigned mode) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec || !fs::is_directory(file.parent_path())) throw HookFileError::unwritable(lastComponent(file.parent_path()));
    // The rename replaces whatever is at the path, a link included, and never writes through one.
    replaceAtomically(file, bytes, static_cast<mode_t>(mode), Replace::always, nullptr);
}

bool createOwnFileIfAbsent(const std::string& bytes, const fs::path& file, unsigned mode) {
    std::error_code ec;
    if (!fs::is_directory(file.parent_path(), ec)) throw HookFileError::unwritable(lastComponent(file.parent_path()));
    return replaceAtomically(file, bytes, static_cast<mode_t>(mode), Replace::onlyIfAbsent, nullptr);
}

void removeFileIfPresent(const fs::path& file) {
    refuseReadOnly(file);
    removeFile(file, nullptr);
}

std::string hookFileErrorMessage(const HookFileError& error) {
    if (error.kind == HookFileError::Kind::unreadable) {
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
            throw HookFileError::unreadable(lastComponent(file));
        return std::nullopt;
    }
    bool tooLarge = false;
    auto bytes = readRegularFile(file, kMaxConfigFileBytes, &tooLarge);
    if (tooLarge) throw HookFileError::tooLarge(lastComponent(file));
    if (!bytes || !isValidUTF8(*bytes)) throw HookFileError::unreadable(lastComponent(file));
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
            throw HookFileError::unreadable(lastComponent(file));
        }
        const DiskState seen = result.textRead ? DiskState{true, *result.textRead} : DiskState{};
        result.outcome = edit(result.textRead);
        try {
            switch (result.outcome.kind) {
            case HookEditResult::Kind::updated:
                refuseReadOnly(file);
                result.backup = makeBackupIfNeeded(file);
                if (!isValidUTF8(result.outcome.text)) throw HookFileError::unwritable(lastComponent(file));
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
            if (attempt >= kMaxEditAttempts) throw HookFileError::unwritable(lastComponent(resolvedSymlinkURL(file)));
        } catch (const HookFileError&) {
            throw;
        } catch (const std::exception&) {
            throw HookFileError::unwritable(lastComponent(file));
        }
    }
}

} // namespace vo::AgentHookEditors
