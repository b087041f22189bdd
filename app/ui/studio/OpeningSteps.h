#pragma once
#include <QObject>
#include <QPointer>

class QQuickWidget;

namespace vo {

// Opens the studio's window in steps, each on the turn of the event loop after the step before it has been painted
// (its picture has then gone into the window), so that a slower step never holds back the picture of a quicker
// one: the window in its background colour, then the studio whole, its frame, header, rail and the room on screen
// (the scene's `studioShown`), then the other rooms in the background (the studio's `preloadRooms`), so that a first
// visit of a room finds it made. The rooms not on screen wait for the room's picture: built in slices between
// frames, they would still take the processor from the frames that bring the room on screen.
class OpeningSteps final : public QObject {
public:
    // Watches `content`, whose root object is a StudioScene with its studio not shown yet; goes with `content`.
    explicit OpeningSteps(QQuickWidget* content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nextStep();

    QPointer<QQuickWidget> content_;
    bool studioShown_ = false;
    bool waiting_ = true;
};

} // namespace vo
