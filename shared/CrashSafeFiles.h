#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// The one way every part of the application replaces a file so that a crash or a power cut never leaves half of
// it: the bytes go to a temporary file in the target's folder, which gets its permission bits from the start, is
// flushed to disk and renamed over the target; the folder is flushed too, so that the rename itself survives.
// Each caller adds its own policy on top (following links, creating folders, backups, error reporting).
namespace vo {

enum class AtomicReplaceOutcome {
    replaced,         // the target now holds the bytes
    keptExisting,     // `onlyIfAbsent` and something was already there: nothing changed
    changedMeanwhile, // `stillCurrent` answered false: nothing changed
    failed,           // nothing changed; the error says why
};

struct AtomicReplaceOptions {
    // The new file's permission bits, set exactly (the umask does not apply). None: the bits of the regular file
    // being replaced, or 0666 minus the umask for a new file.
    std::optional<unsigned> mode;
    // Never replace anything already at the path, not even a link.
    bool onlyIfAbsent = false;
    // Asked once the new content is safely on disk, right before it is moved into place: false leaves the target
    // as it is (for a caller that must not overwrite a change another program made since it read the file).
    std::function<bool()> stillCurrent;
};

// Replaces whatever is at `target` (taken as given: a symbolic link there is replaced by the file, never followed)
// with `bytes`. The temporary file is named ".<name>.<8 of a-z0-9>.tmp"; whatever the outcome it is gone
// afterwards. Sets `ec` only when the outcome is `failed`.
AtomicReplaceOutcome replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                           const AtomicReplaceOptions& options, std::error_code& ec);

// Moves `from` to `to` unless something is already at `to` (then `ec` is file_exists), also on file systems that
// cannot rename without replacing.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

// The file a write through `path` really reaches: a chain of symbolic links is followed (relative ones against
// their own folder) to its end, which need not exist. A path that is no link is answered unchanged. Sets `ec`
// (and answers `path`) when a link cannot be read or the chain loops.
std::filesystem::path followSymlinkChain(const std::filesystem::path& path, std::error_code& ec);

// Removes the temporary files that interrupted replacements (a killed process) left in `folder`: regular files
// named as `replaceFileAtomically` names them and last written at least `minimumAge` ago, so that a write under
// way elsewhere is left alone. Answers how many were removed; errors are ignored.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minimumAge);

// The whole content of a regular file (links followed), opened without blocking so that a FIFO or a device at the
// path never holds the caller. None, with `ec` set, when it cannot be opened or read, is no regular file
// (invalid_argument) or holds more than `maxBytes` (file_too_large).
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::error_code& ec,
                                           std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

} // namespace vo
