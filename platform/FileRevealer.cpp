/*
 * Asks the desktop's file manager over D-Bus to show a file, and falls back to opening its folder.
 * Without a session bus the fallback runs at once; otherwise the reply to the asynchronous call
 * decides. Each path hands `done` on to one place only, so it isn't answered twice.
 */
#include "platform/FileRevealer.h"

#include "platform/DesktopOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QUrl>

namespace vo {

namespace {

class DesktopFileRevealer final : public FileRevealer {
public:
    explicit DesktopFileRevealer(DesktopOpener& opener) : opener_(opener) {}

    void reveal(const std::filesystem::path& file, std::function<void(bool)> done) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return openFolder(file, std::move(done));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(QString::fromStdString(file.string())).toString()} << QString();
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                         [this, file, done = std::move(done)](QDBusPendingCallWatcher* w) mutable {
                             // An error reply also covers a bus on which no service provides the
                             // name. The lambda is mutable so that `done` can be moved out here.
                             if (QDBusPendingReply<>(*w).isError())
                                 openFolder(file, std::move(done));
                             else if (done)
                                 done(true);
                             // The watcher has no parent and is still emitting its signal here, so
                             // its deletion waits for the event loop.
                             w->deleteLater();
                         });
    }

private:
    void openFolder(const std::filesystem::path& file, std::function<void(bool)> done) {
        // Opens the containing folder without selecting the file: /home/a/b.txt opens /home/a.
        opener_.open(QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string())), std::move(done));
    }

    DesktopOpener& opener_;
};

} // namespace

std::unique_ptr<FileRevealer> makeFileRevealer(DesktopOpener& folderOpener) {
    return std::make_unique<DesktopFileRevealer>(folderOpener);
}

} // namespace vo
