#include "app/core/AtomicFile.h"

#include <cerrno>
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
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

bool writeAll(int fd, const std::string& bytes) {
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

std::string randomSuffix() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(8, 'x');
    for (auto& c : s) c = alphabet[rng() % (sizeof alphabet - 1)];
    return s;
}

// Renames without replacing an existing destination.
bool renameNoReplace(const fs::path& from, const fs::path& to, std::error_code& ec) {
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
    if (errno != EPERM && errno != EXDEV) {
        ec = lastError();
        return false;
    }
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

} // namespace

fs::path resolveWriteTarget(const fs::path& path, std::error_code& ec) {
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

void writeFileAtomically(const fs::path& path, const std::string& bytes, std::error_code& ec, bool createFolders) {
    ec.clear();
    if (createFolders && path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return;
    }
    const fs::path target = resolveWriteTarget(path, ec);
    if (ec) return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (createFolders) {
        fs::create_directories(folder, ec);
        if (ec) return;
    }

    struct stat existing {};
    const bool hadFile = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    Fd file;
    fs::path temp;
    for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
        // Appended piece by piece: GCC 12 at -O3 misreads `"." + string` as an overlapping copy (-Wrestrict).
        std::string name(1, '.');
        name += target.filename().string();
        name += '.';
        name += randomSuffix();
        name += ".tmp";
        temp = folder / name;
        file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd < 0 && errno != EEXIST) break;
    }
    if (file.fd < 0) {
        ec = lastError();
        return;
    }
    auto fail = [&](std::error_code why) {
        ec = why;
        ::close(file.release());
        ::unlink(temp.c_str());
    };
    if (hadFile && ::fchmod(file.fd, existing.st_mode & 07777) != 0) return fail(lastError());
    if (!writeAll(file.fd, bytes)) return fail(lastError());
    if (::fsync(file.fd) != 0) return fail(lastError());
    if (::close(file.release()) != 0) {
        ec = lastError();
        ::unlink(temp.c_str());
        return;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ec = lastError();
        ::unlink(temp.c_str());
        return;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
}

namespace {

// ".<name>.<8 of a-z0-9>.tmp", as writeFileAtomically names its temporary files.
bool isOwnTemporaryName(const std::string& name) {
    constexpr std::size_t kSuffix = 1 + 8 + 4; // ".xxxxxxxx.tmp"
    if (name.size() < 1 + 1 + kSuffix || name.front() != '.') return false;
    if (name.compare(name.size() - 4, 4, ".tmp") != 0) return false;
    const std::size_t dot = name.size() - kSuffix;
    if (name[dot] != '.') return false;
    for (std::size_t i = dot + 1; i < dot + 9; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

} // namespace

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

std::optional<std::string> readWholeFile(const fs::path& path, std::error_code& ec) {
    ec.clear();
    Fd file;
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
    std::string out;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ec = lastError();
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::optional<fs::path> moveFileAside(const fs::path& path, std::error_code& ec, bool findFreeName) {
    ec.clear();
    const std::string base = path.string();
    const int tries = findFreeName ? 1000 : 1;
    for (int i = 0; i < tries; ++i) {
        const fs::path to =
            i == 0 ? fs::path(base + ".corrupt") : fs::path(base + "." + std::to_string(i) + ".corrupt");
        ec.clear();
        if (renameNoReplace(path, to, ec)) return to;
        if (ec != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vo
