/*
 * Turns folder requests into signals for a QML picker and routes the answers back. choose files
 * the callback in pending_ under a new id and emits requested; answer or cancel with that id takes
 * it out and calls it once. The path helpers pick the folder to open at and give the picker its
 * parent link and readable path.
 */
#include "app/ui/agents/QuickFolderPanel.h"

#include <QDir>
#include <QMetaMethod>

namespace vo {

void QuickFolderPanel::choose(const FolderPanelRequest& request,
                              std::function<void(std::optional<FolderPanelChoice>)> done) {
    if (!isSignalConnected(QMetaMethod::fromSignal(&QuickFolderPanel::requested))) {
        done(std::nullopt);
        return;
    }
    const int id = nextID_++;
    // Stored before the signal goes out, because a directly connected slot may answer during the
    // emit, and its id must already be known.
    pending_[id] = std::move(done);
    emit requested(id, QString::fromStdString(request.title), QString::fromStdString(request.message),
                   QString::fromStdString(request.prompt),
                   QUrl::fromLocalFile(QString::fromStdString(nearestFolder(request.startFolder).string())),
                   QString::fromStdString(request.checkboxTitle.value_or("")), request.checkboxOn);
}

std::filesystem::path QuickFolderPanel::nearestFolder(const std::filesystem::path& start) {
    // A tool that is not set up yet has no folder: the picker opens where that folder would be made.
    std::filesystem::path folder = start.lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path(); // a trailing separator
    std::error_code ec;
    // Climbs until a folder exists: for "/home/u/.tool/hooks" with only "/home/u" present it stops
    // at "/home/u". The root has no relative part and so ends the loop. The error code form makes
    // a failed check count as no folder instead of throwing.
    while (!folder.empty() && !std::filesystem::is_directory(folder, ec) && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

QUrl QuickFolderPanel::parentFolder(const QUrl& folder) const {
    if (!folder.isLocalFile()) return {};
    QDir dir(folder.toLocalFile());
    if (dir.isRoot() || !dir.cdUp()) return {};
    return QUrl::fromLocalFile(dir.absolutePath());
}

QString QuickFolderPanel::shownPath(const QUrl& folder) const {
    return folder.isLocalFile() ? shownPath(QDir::cleanPath(folder.toLocalFile()), QDir::homePath()) : QString();
}

QString QuickFolderPanel::shownPath(const QString& path, const QString& home) {
    if (home.isEmpty() || home == QStringLiteral("/")) return path;
    if (path == home) return QStringLiteral("~");
    // The added slash keeps "/home/u2" from matching the home "/home/u", while "/home/u/x" becomes
    // "~/x".
    if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
    return path;
}

void QuickFolderPanel::answer(int id, const QUrl& folder, bool checkboxOn) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    auto done = std::move(it->second);
    // Erased before the callback runs, so a repeated answer finds nothing and the callback may
    // itself call choose.
    pending_.erase(it);
    // A folder that is not a local path counts as a cancel, so the waiting flow still gets its
    // reply.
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
