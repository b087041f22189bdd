#pragma once
// CPU time of this process and of the private desktop's processes (the fixture's Xvfb and picom are siblings of
// the benchmark program), for the benchmarks that run on that desktop.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace vo::bench {

// The fields of /proc/PID/stat after the command name, from the state (field 3) on.
inline std::vector<std::string> statFields(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> fields;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return fields;
    std::istringstream rest(line.substr(close + 2));
    for (std::string f; rest >> f;) fields.push_back(f);
    return fields;
}

// CPU seconds (user + system, fields 14 and 15) of a process.
inline double cpuSeconds(int pid) {
    const auto f = statFields(pid);
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    return f.size() > 12 ? (std::atof(f[11].c_str()) + std::atof(f[12].c_str())) / tick : 0;
}

inline double selfCpuSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The sibling process of this one with the given command name (the fixture's Xvfb or picom), or 0.
inline int sibling(const std::string& command) {
    const int parent = static_cast<int>(getppid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int pid = std::atoi(name.c_str());
        const auto f = statFields(pid);
        if (pid == getpid() || f.size() < 2 || std::atoi(f[1].c_str()) != parent) continue;
        std::ifstream in("/proc/" + name + "/comm");
        std::string comm;
        std::getline(in, comm);
        if (comm == command) return pid;
    }
    return 0;
}

} // namespace vo::bench
