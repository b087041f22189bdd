#include "app/ui/studio/OpeningSteps.h"

#include <QDebug>
#include <QEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>

#include <utility>

namespace vo {

OpeningSteps::Reading OpeningSteps::readingForThisOpening() {
    static bool readBefore = false;
    return std::exchange(readBefore, true) ? Reading::AsShown : Reading::Ahead;
}

OpeningSteps::OpeningSteps(QQuickWidget* content, const QUrl& studioUrl, Reading reading)
    : QObject(content), content_(content), studioUrl_(studioUrl) {
    content->installEventFilter(this);
    if (reading == Reading::Ahead) {
        code_ = new QQmlComponent(content->engine(), studioUrl_, QQmlComponent::Asynchronous, this);
        connect(code_, &QQmlComponent::statusChanged, this, &OpeningSteps::showStudio);
    }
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
    if (step_ == Step::Backdrop) {
        step_ = Step::Studio;
        if (!code_) code_ = new QQmlComponent(content_->engine(), studioUrl_, QQmlComponent::PreferSynchronous, this);
        showStudio();
        return;
    }
    if (step_ != Step::Rooms) return;
    step_ = Step::Done;
    content_->removeEventFilter(this);
    QQuickItem* scene = content_->rootObject();
    if (auto* studio = scene ? scene->property("studio").value<QObject*>() : nullptr)
        studio->setProperty("preloadRooms", true);
}

void OpeningSteps::showStudio() {
    // Code read ahead may be ready before the backdrop has painted, or only after; the studio waits for both.
    if (step_ != Step::Studio || code_->isLoading()) return;
    QQuickItem* scene = content_->rootObject();
    if (!scene) return;
    if (code_->isError()) {
        qWarning().noquote() << "studio:" << code_->errorString();
        step_ = Step::Done;
        content_->removeEventFilter(this);
        return;
    }
    step_ = Step::Rooms;
    waiting_ = true;
    scene->setProperty("studioCode", QVariant::fromValue(code_));
}

} // namespace vo
