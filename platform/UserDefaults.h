#pragma once
#include <memory>
#include <optional>
#include <string>

namespace vo {

// The application's user defaults: small string values under fixed keys, kept across launches.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    // The value stored under `key`, or none.
    virtual std::optional<std::string> value(const std::string& key) const = 0;
    virtual void setValue(const std::string& key, const std::string& value) = 0;
    // Removing a missing key does nothing.
    virtual void remove(const std::string& key) = 0;
};

// The real store: an INI file under $XDG_CONFIG_HOME (default ~/.config), "vivad-ozuv/vivad-ozuv.ini", keys
// spelled exactly as given. Written through at once, so a crash loses nothing.
std::unique_ptr<UserDefaults> makeSettingsUserDefaults();

// The same store in a given file (tests, tools).
std::unique_ptr<UserDefaults> makeSettingsUserDefaults(const std::string& iniPath);

} // namespace vo
