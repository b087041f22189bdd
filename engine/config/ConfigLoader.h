#pragma once
#include "engine/config/PulseConfig.h"
#include "platform/Environment.h"

#include <optional>
#include <string>

namespace vo {

// A failure of a configuration write: the file system's or the JSON parser's, or the loader's own
// ("vivad-ozuv.config", code 1) when an existing file is not a JSON object.
struct ConfigError {
    std::string domain;
    int code = 0;
    std::string description;

    static constexpr const char* loaderDomain = "vivad-ozuv.config";
    friend bool operator==(const ConfigError&, const ConfigError&) = default;
};

// Finds, reads and writes the engine's configuration file. Stateless: every call works on the file afresh.
class ConfigLoader {
public:
    ConfigLoader() = delete;

    struct LoadResult {
        PulseConfig config;
        std::optional<std::string> warning;
        bool loadedFromDisk = false;
        friend bool operator==(const LoadResult&, const LoadResult&) = default;
    };

    // A file larger than this is refused as invalid instead of being read into memory.
    static constexpr qint64 maxFileBytes = 1 << 20;

    // VIVAD_OZUV_CONFIG when set and not empty ("~" expanded, relative to the current folder), else
    // .config/vivad-ozuv/config.json under HOME (or the user's home folder when HOME is not set).
    static std::string configPath(const Environment& environment);

    // The file laid over the defaults. Never fails: a missing file gives the defaults; an unreadable, empty or
    // invalid one the defaults with a warning for the caller.
    static LoadResult load(const std::string& path);

    // load(), then every warning and every out-of-range value written to the engine log.
    static LoadResult loadAndLog(const std::string& path);

    // The defaults as sorted, pretty-printed JSON without a final line break.
    static std::string defaultConfigJSON();

    // Writes the default file atomically, making missing folders. False (nothing written) when a file exists
    // and `overwrite` is false, or on failure with `error` set.
    static bool writeDefaultConfig(const std::string& path, bool overwrite, ConfigError* error = nullptr);

    // Sets "mode" in the file, keeping every other member as it stands. The file is left untouched on failure.
    static std::optional<ConfigError> saveMode(NotificationMode mode, const std::string& path);
};

} // namespace vo
