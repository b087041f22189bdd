#pragma once
#include <filesystem>
#include <string>

namespace vo {

// Writes `bytes` to `path`, creating its folders: written beside the target and renamed over it, so a reader
// sees the old content or the new, never half. False with a readable `error` naming the place that failed.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string& error);

} // namespace vo
