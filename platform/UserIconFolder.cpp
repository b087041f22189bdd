/*
 * Reads, writes and removes PNG icons inside one hicolor theme folder. Each file operation first
 * asks iconPath() for the target and gives up when it answers an empty path, so the name check
 * sits in one place. Writing or removing an icon does not announce the change; the caller does
 * that afterwards with announceChange(), once for a whole batch if it likes.
 */
#include "platform/UserIconFolder.h"

#include "platform/Environment.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <system_error>

namespace vo {

XdgUserIconFolder::XdgUserIconFolder(std::filesystem::path root) : root_(std::move(root)) {
    // The environment is read only when no root was given, so a caller with its own folder does
    // not depend on it.
    if (root_.empty()) {
        const Environment env = processEnvironment();
        root_ = defaultRoot(environmentValue(env, "XDG_DATA_HOME"), environmentValue(env, "HOME"));
    }
}

std::filesystem::path XdgUserIconFolder::defaultRoot(const std::string& xdgDataHome, const std::string& home) {
    std::filesystem::path base;
    // "/data" gives "/data/icons/hicolor"; an empty or relative value with home "/home/me" gives
    // "/home/me/.local/share/icons/hicolor".
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        base = xdgDataHome;
    else
        base = std::filesystem::path(home) / ".local" / "share";
    return base / "icons" / "hicolor";
}

std::filesystem::path XdgUserIconFolder::iconPath(const std::string& name, int size) const {
    // A name is one file name, never a path that could lead out of the folder.
    if (name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string::npos || size <= 0) return {};
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    std::string file = name;
    // Appended as text because icon names may contain dots: "org.example.App" at size 48 becomes
    // "48x48/apps/org.example.App.png", where replacing the extension would cut off "App".
    file += ".png";
    return root_ / dir / "apps" / file;
}

std::optional<std::string> XdgUserIconFolder::readIcon(const std::string& name, int size) const {
    const std::filesystem::path path = iconPath(name, size);
    if (path.empty()) return std::nullopt;
    QFile file(QString::fromStdString(path.string()));
    // A missing file and an unreadable one both answer nothing, while an empty file answers an
    // empty string.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
}

bool XdgUserIconFolder::writeIcon(const std::string& name, int size, const std::string& png, std::string& error) {
    const std::filesystem::path path = iconPath(name, size);
    if (path.empty()) {
        error = "'" + name + "' is not an icon name.";
        return false;
    }
    std::error_code ec;
    // The result is not tested, because it is also false when the folders already exist; only the
    // error code tells a failure.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "Could not create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Written beside the target and renamed over it: a reader sees the old icon or the new one, never half.
    QSaveFile file(QString::fromStdString(path.string()));
    // The order matters: commit() does the rename and is reached only after every byte was
    // accepted. On an earlier failure the temporary file is discarded and the old icon stays.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(png.data(), static_cast<qint64>(png.size())) != static_cast<qint64>(png.size()) || !file.commit()) {
        error = "Could not write " + path.string() + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

bool XdgUserIconFolder::removeIcon(const std::string& name, int size, std::string& error) {
    const std::filesystem::path path = iconPath(name, size);
    if (path.empty()) {
        error = "'" + name + "' is not an icon name.";
        return false;
    }
    std::error_code ec;
    // Removing a file that does not exist leaves the error code clear, so it counts as success.
    std::filesystem::remove(path, ec);
    if (ec) {
        error = "Could not remove " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

void XdgUserIconFolder::announceChange() {
    // Icon caches (GTK's among them) look again once the theme folder's modification time moves.
    std::error_code ec;
    // A new icon changes the time of its "apps" folder, not of the root two levels up, so the root
    // is touched by hand. Failures are ignored, since the icon itself is already in place.
    if (std::filesystem::is_directory(root_, ec))
        std::filesystem::last_write_time(root_, std::filesystem::file_time_type::clock::now(), ec);
}

} // namespace vo
