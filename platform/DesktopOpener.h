#pragma once
#include <QUrl>

#include <functional>
#include <memory>

namespace vo {

// Opens a page in the user's browser, or a folder in the file manager, the way the desktop is set up to.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // `done` runs once, on the main thread: false when nothing could open the address (no opener on the system, or
    // it reported that no application took the address). Never blocks.
    virtual void open(const QUrl& url, std::function<void(bool opened)> done) = 0;
};

// `xdg-open URL`, watched until it answers. A desktop whose opener waits for the browser to close answers late; only
// a failure is ever reported then, and a still-running opener outlives the application.
std::unique_ptr<DesktopOpener> makeDesktopOpener();

} // namespace vo
