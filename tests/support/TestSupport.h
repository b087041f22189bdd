#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vo::test {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& text);
// The permission bits (07777) of a file, through links; raises when it cannot be read.
unsigned permissionBits(const std::filesystem::path& p);
// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);

// The bound on a wait for something that is bound to happen: only a failing run waits this long, and a machine busy
// with parallel builds and other software-rendered desktops can take many seconds over what takes milliseconds.
inline constexpr int kEventWaitMs = 60000;

// Runs the Qt event loop until `done` holds or `timeoutMs` passes; answers whether `done` held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = kEventWaitMs);

// Runs the event loop for `ms` milliseconds.
void spinFor(int ms);

// Runs `body` with standard error sent to a file and gives what was written.
std::string captureStderr(const std::function<void()>& body);

} // namespace vo::test
