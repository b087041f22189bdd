#pragma once
#include <filesystem>
#include <functional>
#include <memory>

namespace vo {

class DesktopOpener;

// Shows a file selected in the desktop's file manager.
class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // Returns at once; `done` runs once, on the main thread: false when nothing could show the file.
    virtual void reveal(const std::filesystem::path& file, std::function<void(bool shown)> done) = 0;
};

// The file manager's org.freedesktop.FileManager1 ShowItems on the session bus, asked asynchronously; when no file
// manager answers, the folder that holds the file is opened with `folderOpener`, which must outlive the revealer.
std::unique_ptr<FileRevealer> makeFileRevealer(DesktopOpener& folderOpener);

} // namespace vo
