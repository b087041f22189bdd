#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// The running processes, as the kernel reports them.
class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    virtual int32_t ownPID() const = 0;
    // The parent of `pid`; absent for 1 and below, for a process that is gone, and when the parent is below 2.
    virtual std::optional<int32_t> parentPID(int32_t pid) const = 0;
    // Every running process id, ascending.
    virtual std::vector<int32_t> allPIDs() const = 0;
    // The names a process goes by: its executable's file name and its command name (either may be empty).
    struct Names {
        std::string executable;
        std::string command;
    };
    virtual Names names(int32_t pid) const = 0;
};

// /proc on Linux.
class LinuxProcessTable final : public ProcessTable {
public:
    int32_t ownPID() const override;
    std::optional<int32_t> parentPID(int32_t pid) const override;
    std::vector<int32_t> allPIDs() const override;
    Names names(int32_t pid) const override;

    // The parent pid field of a /proc/PID/stat line. The command name in parentheses may itself hold spaces
    // and parentheses, so the fields are read after the last ')'.
    static std::optional<int32_t> parentFromStat(const std::string& statLine);

    static LinuxProcessTable& shared();
};

} // namespace vo
