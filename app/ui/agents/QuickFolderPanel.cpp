#include "app/ui/agents/QuickFolderPanel.h"

#include <QMetaMethod>

#include <filesystem>

namespace vo {

void QuickFolderPanel::choose(const FolderPanelRequest& request,
                              std::function<void(std::optional<FolderPanelChoice>)> done) {
    if (!isSignalConnected(QMetaMethod::fromSignal(&QuickFolderPanel::requested))) {
        done(std::nullopt);
        return;
    }
    const int id = nextID_++;
    pending_[id] = std::move(done);
    emit requested(id, QString::fromStdString(request.title), QString::fromStdString(request.message),
                   QString::fromStdString(request.prompt),
                   QUrl::fromLocalFile(QString::fromStdString(nearestFolder(request.startFolder).string())),
                   QString::fromStdString(request.checkboxTitle.value_or("")), request.checkboxOn);
}

std::filesystem::path QuickFolderPanel::nearestFolder(const std::filesystem::path& start) {
    // A tool that is not set up yet has no folder: the picker opens where that folder would be made.
    std::filesystem::path folder = start;
    std::error_code ec;
    while (!folder.empty() && !std::filesystem::is_directory(folder, ec) && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

void QuickFolderPanel::answer(int id, const QUrl& folder, bool checkboxOn) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    auto done = std::move(it->second);
    pending_.erase(it);
    if (!folder.isLocalFile() || folder.toLocalFile().isEmpty()) return done(std::nullopt);
    done(FolderPanelChoice{folder.toLocalFile().toStdString(), checkboxOn});
}

void QuickFolderPanel::cancel(int id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    auto done = std::move(it->second);
    pending_.erase(it);
    done(std::nullopt);
}

} // namespace vo
