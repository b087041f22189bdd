#pragma once
#include <filesystem>
#include <memory>

namespace vo {

// Shows a file selected in the desktop's file manager.
class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // Returns at once; nothing is reported back.
    virtual void reveal(const std::filesystem::path& file) = 0;
};

// The file manager's org.freedesktop.FileManager1 ShowItems on the session bus, asked asynchronously; when no file
// manager answers, the folder that holds the file is opened with the desktop's opener.
std::unique_ptr<FileRevealer> makeFileRevealer();

} // namespace vo
