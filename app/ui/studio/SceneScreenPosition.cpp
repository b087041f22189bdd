/*
 * Copies the widget's global top-left corner to its QQuickWindow when an event on the widget or
 * its top-level window may have moved it. One event filter watches both and runs sync() at once
 * and again from the event queue.
 */
#include "app/ui/studio/SceneScreenPosition.h"

#include <QEvent>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWidget>

namespace vo {

SceneScreenPosition::SceneScreenPosition(QQuickWidget* content) : QObject(content), content_(content) {
    content->installEventFilter(this);
    // A child widget gets no Move event when only its top-level window moves, so that window is
    // watched too.
    if (QWidget* top = content->window(); top && top != content) top->installEventFilter(this);
}

void SceneScreenPosition::sync() {
    if (!content_ || !content_->quickWindow()) return;
    const QPoint where = content_->mapToGlobal(QPoint(0, 0));
    if (content_->quickWindow()->position() != where) content_->quickWindow()->setPosition(where);
}

bool SceneScreenPosition::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::WindowStateChange:
        // Once more after the widget's own handling of the same event, which may place the window itself.
        sync();
        QMetaObject::invokeMethod(this, &SceneScreenPosition::sync, Qt::QueuedConnection);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vo
