#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// Whole-file reading and crash-safe replacement for the application's own small files (preferences, the last
// signal record). A reader never sees half a file: the bytes go to a temporary file in the target's folder, are
// flushed to disk, and the temporary file is renamed over the target.
namespace vo {

// The file a write to `path` really replaces: symbolic links are followed (relative ones against the link's
// folder) to the final target, so a linked file is written through instead of being replaced by a plain file.
// A path that is no link is answered unchanged. Sets `ec` when the chain cannot be read or loops.
std::filesystem::path resolveWriteTarget(const std::filesystem::path& path, std::error_code& ec);

// Replaces the file at `path` (through symbolic links) with `bytes` atomically. The folder that contains the
// target is created, with its parents, when `createFolders` is set. An existing file keeps its permission bits;
// a new one gets 0666 minus the umask. On failure the previous file is untouched, no temporary file is left
// behind and `ec` tells why.
void writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::error_code& ec,
                         bool createFolders = true);

// Removes the temporary files that interrupted writes (a killed process) left in `folder`: regular files named as
// `writeFileAtomically` names them (".<name>.<8 letters or digits>.tmp") and last written at least `minimumAge`
// ago, so that a write under way elsewhere is left alone. Answers how many were removed; errors are ignored.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minimumAge);

// The whole content of a regular file (through symbolic links), or none with `ec` set.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::error_code& ec);

// Moves the file at `path` to the same path with the extension "corrupt" appended ("x.json" → "x.json.corrupt").
// An older moved-aside file in the way is never replaced: with `findFreeName` the next free name
// "x.json.1.corrupt", "x.json.2.corrupt", … is used; without it the move fails. Answers the new path.
std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& path, std::error_code& ec,
                                                   bool findFreeName);

} // namespace vo
