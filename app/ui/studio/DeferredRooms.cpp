#include "app/ui/studio/DeferredRooms.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>

namespace vo {

DeferredRooms::DeferredRooms(QQuickWidget* content) : QObject(content), content_(content) {
    content->installEventFilter(this);
}

bool DeferredRooms::eventFilter(QObject* watched, QEvent* event) {
    // The scene's picture goes into the window as the widget paints; the rooms follow on the next turn of the
    // event loop, after that frame has reached the screen.
    if (pending_ && watched == content_ && event->type() == QEvent::Paint) {
        pending_ = false;
        content_->removeEventFilter(this);
        QTimer::singleShot(0, this, &DeferredRooms::showRooms);
    }
    return false;
}

void DeferredRooms::showRooms() {
    QQuickItem* root = content_ ? content_->rootObject() : nullptr;
    if (!root) return;
    root->setProperty("roomsShown", true);
    root->setProperty("preloadRooms", true);
}

} // namespace vo
