#pragma once
#include "platform/Environment.h"

#include <filesystem>
#include <string>

namespace vo {

// The user's real home folder from the user database (getpwuid of the real user id), which stays right when
// $HOME has been changed; falls back to Qt's home folder when the entry is missing or has no home path.
std::filesystem::path realHomeDirectory();

// The rule above on given values: `userDatabaseHome` (may be null or empty) wins over `fallback`.
std::filesystem::path homeFromUserDatabase(const char* userDatabaseHome, const std::filesystem::path& fallback);

// The home folder the agent tools themselves use: they resolve "~" from $HOME, so $HOME wins when it holds an
// absolute path; otherwise the user database entry, then Qt's home folder.
std::filesystem::path toolsHomeDirectory(const Environment& environment);

// The rule above on given values.
std::filesystem::path homeFromEnvironment(const std::string& homeVariable, const char* userDatabaseHome,
                                          const std::filesystem::path& fallback);

} // namespace vo
