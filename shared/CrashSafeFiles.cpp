#include "shared/CrashSafeFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vo {
namespace fs = std::filesystem;
namespace {

std::error_code lastError() { return std::error_code(errno, std::generic_category()); }

// A closed-on-scope file descriptor.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Closes now, answering whether the close succeeded (a late write error shows here on some file systems).
    bool close() {
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::size_t kSuffixLetters = 8;

std::string randomSuffix() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(kSuffixLetters, 'x');
    for (auto& c : s) c = alphabet[rng() % (sizeof alphabet - 1)];
    return s;
}

// ".<name>.<8 of a-z0-9>.tmp", as replaceFileAtomically names its temporary files.
bool isOwnTemporaryName(const std::string& name) {
    constexpr std::size_t kSuffix = 1 + kSuffixLetters + 4; // ".xxxxxxxx.tmp"
    if (name.size() < 1 + 1 + kSuffix || name.front() != '.') return false;
    if (name.compare(name.size() - 4, 4, ".tmp") != 0) return false;
    const std::size_t dot = name.size() - kSuffix;
    if (name[dot] != '.') return false;
    for (std::size_t i = dot + 1; i < dot + 1 + kSuffixLetters; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A new, empty temporary file beside `target`, or none with `ec` set.
std::optional<fs::path> createTemporaryBeside(const fs::path& target, Fd& file, std::error_code& ec) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Appended piece by piece: GCC 12 at -O3 misreads `"." + string` as an overlapping copy (-Wrestrict).
        std::string name(1, '.');
        name += target.filename().string();
        name += '.';
        name += randomSuffix();
        name += ".tmp";
        fs::path temp = folder / name;
        file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd >= 0) return temp;
        if (errno != EEXIST) break;
    }
    ec = lastError();
    return std::nullopt;
}

void syncFolder(const fs::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
}

} // namespace

AtomicReplaceOutcome replaceFileAtomically(const fs::path& target, std::string_view bytes,
                                           const AtomicReplaceOptions& options, std::error_code& ec) {
    ec.clear();
    std::optional<mode_t> mode;
    if (options.mode) {
        mode = static_cast<mode_t>(*options.mode & 07777);
    } else {
        struct stat existing {};
        if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) mode = existing.st_mode & 07777;
    }

    Fd file;
    const auto temp = createTemporaryBeside(target, file, ec);
    if (!temp) return AtomicReplaceOutcome::failed;
    auto drop = [&](AtomicReplaceOutcome outcome, std::error_code why = {}) {
        ec = why;
        if (file.fd >= 0) file.close();
        ::unlink(temp->c_str());
        return outcome;
    };
    auto fail = [&] { return drop(AtomicReplaceOutcome::failed, lastError()); };

    // The bits are set before any byte is written, so a private file is never readable by others, not even
    // briefly; without a mode the kernel already applied the umask to 0666.
    if (mode && ::fchmod(file.fd, *mode) != 0) return fail();
    if (!writeAll(file.fd, bytes)) return fail();
    if (::fsync(file.fd) != 0) return fail();
    if (!file.close()) return fail();
    if (options.stillCurrent && !options.stillCurrent()) return drop(AtomicReplaceOutcome::changedMeanwhile);

    if (options.onlyIfAbsent) {
        std::error_code renameError;
        if (!renameWithoutReplacing(*temp, target, renameError)) {
            if (renameError == std::errc::file_exists) return drop(AtomicReplaceOutcome::keptExisting);
            return drop(AtomicReplaceOutcome::failed, renameError);
        }
    } else if (::rename(temp->c_str(), target.c_str()) != 0) {
        return fail();
    }
    // Setting the bits again covers a file system that adjusted them on rename.
    if (mode) ::chmod(target.c_str(), *mode);
    // Make the rename itself durable; a failure here leaves a complete file either way.
    syncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    return AtomicReplaceOutcome::replaced;
}

bool renameWithoutReplacing(const fs::path& from, const fs::path& to, std::error_code& ec) {
    ec.clear();
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        ec = lastError();
        return false;
    }
    // File systems without RENAME_NOREPLACE: a hard link fails when the destination exists.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != EXDEV && errno != ENOTSUP) {
        ec = lastError();
        return false;
    }
    // Neither: the check and the move are two steps here, the best such a file system allows.
    std::error_code exists;
    if (fs::symlink_status(to, exists).type() != fs::file_type::not_found) {
        ec = std::make_error_code(std::errc::file_exists);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        ec = lastError();
        return false;
    }
    return true;
}

fs::path followSymlinkChain(const fs::path& path, std::error_code& ec) {
    ec.clear();
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code statError;
        const auto status = fs::symlink_status(current, statError);
        if (status.type() != fs::file_type::symlink) return current;
        const fs::path link = fs::read_symlink(current, ec);
        if (ec) return path;
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return path;
}

std::size_t removeStaleTemporaryFiles(const fs::path& folder, std::chrono::seconds minimumAge) {
    std::size_t removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        if (!isOwnTemporaryName(it->path().filename().string())) continue;
        const auto written = it->last_write_time(entryError);
        if (entryError || now - written < minimumAge) continue;
        if (fs::remove(it->path(), entryError)) ++removed;
    }
    return removed;
}

std::optional<std::string> readRegularFile(const fs::path& path, std::error_code& ec, std::size_t maxBytes) {
    ec.clear();
    // Looked at before it is opened: opening a FIFO or a device can itself have effects (a writer waiting on the
    // FIFO is let go, a tape rewinds). The check after opening still holds against a swap in between.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        ec = lastError();
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        ec = lastError();
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ec = std::make_error_code(std::errc::file_too_large);
        return std::nullopt;
    }
    std::string out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ec = lastError();
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is bounded all the same.
        if (out.size() > maxBytes) {
            ec = std::make_error_code(std::errc::file_too_large);
            return std::nullopt;
        }
    }
    return out;
}

} // namespace vo
