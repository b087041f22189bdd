#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vo {

// Opens a URL in the background: nothing comes to the front, nothing is added to recent items.
class BackgroundOpener {
public:
    virtual ~BackgroundOpener() = default;
    // `done` runs once, on the main thread: true when the opener process started.
    virtual void openInBackground(const std::string& url, std::function<void(bool started)> done) = 0;
};

// Runs `appBinary URL` (the application forwards the URL to its running instance, or becomes it), detached in its
// own session with no terminal; when that binary is missing or cannot start, `xdg-open URL`.
std::unique_ptr<BackgroundOpener> makeProcessBackgroundOpener(const std::filesystem::path& appBinary);

} // namespace vo
