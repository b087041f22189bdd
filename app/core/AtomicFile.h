#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "shared/CrashSafeFiles.h"

// Crash-safe replacement of the application's own small files (preferences, the last signal record): the shared
// replacement (shared/CrashSafeFiles.h) written through links, with the folder created; and moving a damaged file
// aside.
namespace vo {

// Replaces the file at `path` (through symbolic links) with `bytes` atomically. The folder that contains the
// target is created, with its parents, when `createFolders` is set. An existing file keeps its permission bits;
// a new one gets 0666 minus the umask. On failure the previous file is untouched, no temporary file is left
// behind and `ec` tells why.
void writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::error_code& ec,
                         bool createFolders = true);

// Moves the file at `path` to the same path with the extension "corrupt" appended ("x.json" → "x.json.corrupt").
// An older moved-aside file in the way is never replaced: with `findFreeName` the next free name
// "x.json.1.corrupt", "x.json.2.corrupt", … is used; without it the move fails. Answers the new path.
std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& path, std::error_code& ec,
                                                   bool findFreeName);

} // namespace vo
