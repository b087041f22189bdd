#include "app/ui/agents/QuickFolderPanel.h"

#include <QMetaMethod>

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
                   QUrl::fromLocalFile(QString::fromStdString(request.startFolder.string())),
                   QString::fromStdString(request.checkboxTitle.value_or("")), request.checkboxOn);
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
