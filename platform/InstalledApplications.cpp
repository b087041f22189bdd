/*
 * Answers whether an application is present by reading the file system on each call, with no cache
 * and nothing launched. The lowercased name is first matched against desktop entry file names,
 * folder by folder, and the first hit ends the search. Only when no folder has one are the PATH
 * directories tried.
 */
#include "platform/InstalledApplications.h"

#include "platform/UserHome.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

namespace vo {

namespace {

namespace fs = std::filesystem;

std::string lowered(std::string text) {
    // Taking each byte as unsigned char matters: std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<std::string> splitPaths(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream stream(list);
    std::string part;
    while (std::getline(stream, part, ':')) {
        // Empty parts are dropped, so "/a::/b" gives two folders and an empty PATH element never
        // means the current directory.
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

std::vector<fs::path> applicationFolders(const Environment& environment) {
    const fs::path home = toolsHomeDirectory(environment);
    std::vector<fs::path> folders;
    const std::string dataHome = environmentValue(environment, "XDG_DATA_HOME");
    folders.push_back((dataHome.empty() ? home / ".local/share" : fs::path(dataHome)) / "applications");
    folders.push_back(home / ".local/share/flatpak/exports/share/applications");
    std::string dataDirs = environmentValue(environment, "XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    for (const auto& dir : splitPaths(dataDirs)) folders.push_back(fs::path(dir) / "applications");
    folders.push_back("/var/lib/flatpak/exports/share/applications");
    return folders;
}

// Both arguments must be lowercased already. For "editor", "org.example.editor" matches through
// the tail ".editor", while "myeditor" does not.
bool entryNames(const std::string& stem, const std::string& wanted) {
    if (stem == wanted) return true;
    std::string tail = ".";
    tail += wanted;
    return stem.size() > tail.size() && stem.compare(stem.size() - tail.size(), tail.size(), tail) == 0;
}

bool hasDesktopEntry(const fs::path& folder, const std::string& wanted) {
    std::error_code ec;
    // With the error code, a missing folder gives false here instead of throwing. Subfolders are
    // not entered.
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (const auto& entry : it) {
        const fs::path& path = entry.path();
        if (path.extension() != ".desktop") continue;
        if (entryNames(lowered(path.stem().string()), wanted)) return true;
    }
    return false;
}

bool onPath(const std::string& name, const Environment& environment) {
    for (const auto& dir : splitPaths(environmentValue(environment, "PATH"))) {
        const fs::path candidate = fs::path(dir) / name;
        std::error_code ec;
        // Directories usually pass X_OK too, so the regular file test keeps them out; it follows
        // symbolic links.
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

} // namespace

bool isApplicationInstalled(const std::string& name, const Environment& environment) {
    const std::string wanted = lowered(name);
    // A slash would let the name leave the searched folder: joining a path with "/x" discards the
    // left side.
    if (wanted.empty() || wanted.find('/') != std::string::npos) return false;
    for (const auto& folder : applicationFolders(environment)) {
        if (hasDesktopEntry(folder, wanted)) return true;
    }
    return onPath(wanted, environment);
}

} // namespace vo
