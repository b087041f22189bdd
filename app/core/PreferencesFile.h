#pragma once
#include "app/core/Model.h"
#include "platform/Environment.h"

#include <filesystem>
#include <string_view>

// Where the application's own data files live and how the preferences are read at start.
namespace vo {

// The base folder of the application's data: $XDG_DATA_HOME when it is an absolute path, else
// "<home>/.local/share" with the home folder from $HOME, else from the user database.
std::filesystem::path applicationDataFolder(const Environment& env);

// "<base>/<folder>/preferences.json".
std::filesystem::path preferencesFileURL(const std::filesystem::path& baseFolder, std::string_view folder);

// "last-signal.json" beside the current preferences file.
std::filesystem::path lastSignalFileURL(const std::filesystem::path& baseFolder);

// The preferences as the application starts with them.
struct PreferencesLoad {
    enum class Source { current, legacy, firstRun };
    ProPreferences value;
    Source source = Source::firstRun;
};

// Reads the current file (normalised), else the legacy file (normalised), else the first-run value (not
// normalised). Writes nothing: a rejected file stays where it is until the first save moves it aside.
PreferencesLoad loadPreferences(const std::filesystem::path& baseFolder);

} // namespace vo
