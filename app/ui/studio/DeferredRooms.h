#pragma once
#include <QObject>
#include <QPointer>

class QQuickWidget;

namespace vo {

// Makes the studio's window show its frame, header and rail before its rooms: the root is created with its rooms
// held back (`roomsShown` false); once the window has painted its first frame, the room on screen is built and the
// others are built in the background (`preloadRooms`), so that a first visit of a room finds it made.
class DeferredRooms final : public QObject {
public:
    // Watches `content`, whose root object was created with `roomsShown` false; goes with `content`.
    explicit DeferredRooms(QQuickWidget* content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRooms();

    QPointer<QQuickWidget> content_;
    bool pending_ = true;
};

} // namespace vo
