/*
 * Picks a home folder from several sources in a fixed order. The two rule functions work on given
 * values alone, and the two public lookups feed them the real user database entry, environment and
 * Qt fallback.
 */
#include "platform/UserHome.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace vo {

namespace {
const char* userDatabaseHome() {
    // The entry lives in storage that a later getpwuid() call may overwrite, so callers copy the
    // path at once.
    const struct passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}
} // namespace

std::filesystem::path homeFromUserDatabase(const char* userDatabaseHome, const std::filesystem::path& fallback) {
    if (userDatabaseHome && *userDatabaseHome) return std::filesystem::path(userDatabaseHome);
    return fallback;
}

std::filesystem::path realHomeDirectory() {
    return homeFromUserDatabase(userDatabaseHome(), std::filesystem::path(QDir::homePath().toStdString()));
}

std::filesystem::path homeFromEnvironment(const std::string& homeVariable, const char* userDatabaseHome,
                                          const std::filesystem::path& fallback) {
    // Only an absolute value counts: "/home/me" is used, while "me" or an empty string falls
    // through to the user database.
    if (!homeVariable.empty() && homeVariable.front() == '/') return std::filesystem::path(homeVariable);
    return homeFromUserDatabase(userDatabaseHome, fallback);
}

std::filesystem::path toolsHomeDirectory(const Environment& environment) {
    return homeFromEnvironment(environmentValue(environment, "HOME"), userDatabaseHome(),
                               std::filesystem::path(QDir::homePath().toStdString()));
}

} // namespace vo
