#pragma once
#include "platform/FolderPanel.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

namespace vo {

// The folder panel of the studio: each request becomes a signal that the window answers with its own folder
// dialog (opened at the request's start folder); the bridge then checks what was picked. With nobody listening
// the request is cancelled at once, so a flow never waits for a window that is not there.
class QuickFolderPanel final : public QObject, public FolderPanel {
    Q_OBJECT
public:
    explicit QuickFolderPanel(QObject* parent = nullptr) : QObject(parent) {}

    void choose(const FolderPanelRequest& request, std::function<void(std::optional<FolderPanelChoice>)> done) override;

    // The dialog's answers. An unknown or already answered id is ignored.
    Q_INVOKABLE void answer(int id, const QUrl& folder, bool checkboxOn);
    Q_INVOKABLE void cancel(int id);

    bool hasPendingRequest() const { return !pending_.empty(); }

signals:
    void requested(int id, const QString& title, const QString& message, const QString& acceptLabel,
                   const QUrl& startFolder, const QString& checkboxTitle, bool checkboxOn);

private:
    int nextID_ = 1;
    std::map<int, std::function<void(std::optional<FolderPanelChoice>)>> pending_;
};

} // namespace vo
