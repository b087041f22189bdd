/*
 * Holds icon bytes in a public map and counts the calls that write, remove or announce. While
 * failWith holds a text, writes and removals report it as their error and leave the map untouched,
 * but reads go on working.
 */
#pragma once
#include "platform/UserIconFolder.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vo {

// The user's icon folder in memory: icons keyed by name and size; writes can be made to fail.
class FakeUserIconFolder final : public UserIconFolder {
public:
    std::map<std::pair<std::string, int>, std::string> icons;
    std::optional<std::string> failWith;
    int writes = 0;
    int removes = 0;
    int announcements = 0;

    std::optional<std::string> readIcon(const std::string& name, int size) const override {
        const auto it = icons.find({name, size});
        if (it == icons.end()) return std::nullopt;
        return it->second;
    }
    bool writeIcon(const std::string& name, int size, const std::string& png, std::string& error) override {
        // Counted before the failure check, so failed attempts are included.
        ++writes;
        if (failWith) {
            error = *failWith;
            return false;
        }
        icons[{name, size}] = png;
        return true;
    }
    bool removeIcon(const std::string& name, int size, std::string& error) override {
        ++removes;
        if (failWith) {
            error = *failWith;
            return false;
        }
        // Erasing an icon that is not there still succeeds.
        icons.erase({name, size});
        return true;
    }
    void announceChange() override { ++announcements; }
};

} // namespace vo
