/*
 * Answers questions about running processes by reading /proc afresh on each call; nothing is
 * cached. A process can end between two reads, so an unreadable file becomes an absent or empty
 * result instead of an error. Parent lookup passes the stat text through parentFromStat, and both
 * it and the listing rely on parsePid to accept whole numbers only.
 */
#include "platform/ProcessTable.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vo {

namespace {

std::string readSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The whole text must be a number: "123" passes, "self" and "12a" do not. A minus sign is
// accepted, so callers check the range.
std::optional<int32_t> parsePid(std::string_view text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

int32_t LinuxProcessTable::ownPID() const { return static_cast<int32_t>(::getpid()); }

// For "42 (a) b) S 7 1" the last ')' leaves " S 7 1": S is skipped as the state and 7 is returned.
std::optional<int32_t> LinuxProcessTable::parentFromStat(const std::string& statLine) {
    auto close = statLine.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // After ") " come the state (one word) and then the parent pid.
    std::istringstream rest(statLine.substr(close + 1));
    std::string state, ppid;
    if (!(rest >> state >> ppid)) return std::nullopt;
    return parsePid(ppid);
}

std::optional<int32_t> LinuxProcessTable::parentPID(int32_t pid) const {
    if (pid <= 1) return std::nullopt;
    auto stat = readSmallFile("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return std::nullopt;
    auto parent = parentFromStat(stat);
    if (!parent || *parent < 2) return std::nullopt;
    return parent;
}

std::vector<int32_t> LinuxProcessTable::allPIDs() const {
    std::vector<int32_t> pids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        if (auto pid = parsePid(entry.path().filename().string()); pid && *pid > 0) pids.push_back(*pid);
    }
    // Directory order is unspecified, while the interface promises ascending ids.
    std::sort(pids.begin(), pids.end());
    return pids;
}

ProcessTable::Names LinuxProcessTable::names(int32_t pid) const {
    Names n;
    if (pid <= 0) return n;
    const std::string base = "/proc/" + std::to_string(pid);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink(base + "/exe", ec);
    // The link can be unreadable, as for another user's process; the command name is still read
    // then.
    if (!ec) {
        n.executable = exe.filename().string();
        // A replaced executable reads "name (deleted)".
        if (auto cut = n.executable.find(" (deleted)"); cut != std::string::npos) n.executable.resize(cut);
    }
    n.command = readSmallFile(base + "/comm");
    while (!n.command.empty() && (n.command.back() == '\n' || n.command.back() == '\r')) n.command.pop_back();
    return n;
}

LinuxProcessTable& LinuxProcessTable::shared() {
    static LinuxProcessTable table;
    return table;
}

} // namespace vo
