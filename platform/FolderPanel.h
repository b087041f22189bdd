#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vo {

// A request to pick one folder.
struct FolderPanelRequest {
    std::string title;
    std::string message;
    std::string prompt;                       // the accept button's label
    std::filesystem::path startFolder;        // where the panel opens
    std::optional<std::string> checkboxTitle; // an extra checkbox below the file list
    bool checkboxOn = true;
    bool operator==(const FolderPanelRequest&) const = default;
};

struct FolderPanelChoice {
    std::filesystem::path folder;
    bool checkboxOn = false;
    bool operator==(const FolderPanelChoice&) const = default;
};

// Lets the user pick a folder without blocking the event loop; hidden folders are shown, folders can be created.
class FolderPanel {
public:
    virtual ~FolderPanel() = default;
    // `done` runs once, on the main thread: the picked folder, or none when the user cancelled.
    virtual void choose(const FolderPanelRequest& request,
                        std::function<void(std::optional<FolderPanelChoice>)> done) = 0;
};

// QFileDialog: the desktop's own picker (portal where present) when no checkbox is asked for, else Qt's dialog
// carrying the message and the checkbox.
std::unique_ptr<FolderPanel> makeQtFolderPanel();

} // namespace vo
