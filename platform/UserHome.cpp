#include "platform/UserHome.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace vo {

std::filesystem::path homeFromUserDatabase(const char* userDatabaseHome, const std::filesystem::path& fallback) {
    if (userDatabaseHome && *userDatabaseHome) return std::filesystem::path(userDatabaseHome);
    return fallback;
}

std::filesystem::path realHomeDirectory() {
    const struct passwd* entry = getpwuid(getuid());
    return homeFromUserDatabase(entry ? entry->pw_dir : nullptr,
                                std::filesystem::path(QDir::homePath().toStdString()));
}

} // namespace vo
