#pragma once
#include "platform/FolderPanel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace vo {

// The folder panel of the studio: each request becomes a signal that the window answers with its own folder
// picker (opened at the request's start folder, or the nearest folder above it that exists); the bridge then checks what was picked. With nobody listening
// the request is cancelled at once, so a flow never waits for a window that is not there.
// Not final: QML's registration of a default-constructible type derives from it.
class QuickFolderPanel : public QObject, public FolderPanel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit QuickFolderPanel(QObject* parent = nullptr) : QObject(parent) {}

    void choose(const FolderPanelRequest& request, std::function<void(std::optional<FolderPanelChoice>)> done) override;

    // The dialog's answers. An unknown or already answered id is ignored.
    Q_INVOKABLE void answer(int id, const QUrl& folder, bool checkboxOn);
    Q_INVOKABLE void cancel(int id);

    bool hasPendingRequest() const { return !pending_.empty(); }

    // The start folder when it exists, else its nearest enclosing folder that does.
    static std::filesystem::path nearestFolder(const std::filesystem::path& start);
    // For the picker: the folder enclosing a folder (none at the root), and a folder's path as the user reads it,
    // the home folder written "~".
    Q_INVOKABLE QUrl parentFolder(const QUrl& folder) const;
    Q_INVOKABLE QString shownPath(const QUrl& folder) const;
    static QString shownPath(const QString& path, const QString& home);

signals:
    void requested(int id, const QString& title, const QString& message, const QString& acceptLabel,
                   const QUrl& startFolder, const QString& checkboxTitle, bool checkboxOn);

private:
    int nextID_ = 1;
    std::map<int, std::function<void(std::optional<FolderPanelChoice>)>> pending_;
};

} // namespace vo
