#pragma once
// Reading the application's own JSON files field by field.
#include <nlohmann/json.hpp>

namespace vo {

// The value of `object` under `key` when it is there and not null; null otherwise.
inline const nlohmann::json* presentField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

} // namespace vo
