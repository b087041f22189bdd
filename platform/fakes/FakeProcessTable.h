#pragma once
#include "platform/ProcessTable.h"

#include <map>

namespace vo {

// A process tree a test writes down: pid → parent, and names per pid.
class FakeProcessTable final : public ProcessTable {
public:
    int32_t self = 4242;
    std::map<int32_t, int32_t> parents;
    std::map<int32_t, Names> processNames;
    // How often the table was walked whole and how often a process was named (what /proc reads cost).
    mutable int allPIDsCalls = 0;
    mutable int namesCalls = 0;

    int32_t ownPID() const override { return self; }

    std::optional<int32_t> parentPID(int32_t pid) const override {
        if (pid <= 1) return std::nullopt;
        auto it = parents.find(pid);
        if (it == parents.end() || it->second < 2) return std::nullopt;
        return it->second;
    }

    std::vector<int32_t> allPIDs() const override {
        ++allPIDsCalls;
        std::vector<int32_t> pids;
        for (const auto& [pid, names] : processNames) pids.push_back(pid);
        return pids;
    }

    Names names(int32_t pid) const override {
        ++namesCalls;
        auto it = processNames.find(pid);
        return it == processNames.end() ? Names{} : it->second;
    }

    void addProcess(int32_t pid, std::string executable, int32_t parent = 0) {
        processNames[pid] = Names{executable, executable.substr(0, 15)};
        if (parent) parents[pid] = parent;
    }
};

} // namespace vo
