#include "app/ui/studio/OpeningSteps.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>

namespace vo {

OpeningSteps::OpeningSteps(QQuickWidget* content) : QObject(content), content_(content) {
    content->installEventFilter(this);
}

bool OpeningSteps::eventFilter(QObject* watched, QEvent* event) {
    // The scene's picture goes into the window as the widget paints; the next step follows on the next turn of the
    // event loop, after that frame has reached the screen.
    if (waiting_ && watched == content_ && event->type() == QEvent::Paint) {
        waiting_ = false;
        QTimer::singleShot(0, this, &OpeningSteps::nextStep);
    }
    return false;
}

void OpeningSteps::nextStep() {
    QQuickItem* scene = content_ ? content_->rootObject() : nullptr;
    if (!scene) return;
    if (!studioShown_) {
        studioShown_ = true;
        waiting_ = true;
        scene->setProperty("studioShown", true);
        return;
    }
    content_->removeEventFilter(this);
    if (auto* studio = scene->property("studio").value<QObject*>()) studio->setProperty("preloadRooms", true);
}

} // namespace vo
