/*
 * Keeps settings in a public map that a test can seed or inspect directly; a missing key reads as
 * none, while a stored empty string is still a value.
 */
#pragma once
#include "platform/UserDefaults.h"

#include <map>

namespace vo {

// User defaults in memory.
class FakeUserDefaults final : public UserDefaults {
public:
    std::optional<std::string> value(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void setValue(const std::string& key, const std::string& value) override { values[key] = value; }
    void remove(const std::string& key) override { values.erase(key); }

    std::map<std::string, std::string> values;
};

} // namespace vo
