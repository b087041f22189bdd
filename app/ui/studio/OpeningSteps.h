#pragma once
#include <QObject>
#include <QPointer>
#include <QUrl>

class QQmlComponent;
class QQuickWidget;

namespace vo {

// Opens the studio's window in steps, each on the turn of the event loop after the step before it has been painted
// (its picture has then gone into the window), so that a slower step never holds back the picture of a quicker
// one: the window in its background colour, then the studio whole, its frame, header, rail and the room on screen
// (given to the scene as its `studioCode`), then the other rooms in the background (the studio's `preloadRooms`), so
// that a first visit of a room finds it made. The rooms not on screen wait for the room's picture: built in slices
// between frames, they would still take the processor from the frames that bring the room on screen.
class OpeningSteps final : public QObject {
public:
    // When the studio's code is read. The first reading in a process is the slow one (the modules' libraries are
    // loaded and their types registered): it is done ahead, on the engine's loading thread from the moment the scene
    // is made, while the window comes on screen, so that only the making of the studio is left after the window's
    // first frame. A later opening reads it again in a fraction of that time, once the window has painted: read
    // ahead, it measured a later first frame.
    enum class Reading { Ahead, AsShown };
    // The reading for an opening now: ahead for the process's first, as shown for every later one.
    static Reading readingForThisOpening();

    // Watches `content`, whose root object is a StudioScene with no studio yet, and makes the studio from
    // `studioUrl`; goes with `content`.
    OpeningSteps(QQuickWidget* content, const QUrl& studioUrl, Reading reading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Step { Backdrop, Studio, Rooms, Done };
    void nextStep();
    // Gives the scene its studio once the code is read and the backdrop has painted; waits otherwise.
    void showStudio();

    QPointer<QQuickWidget> content_;
    QUrl studioUrl_;
    QQmlComponent* code_ = nullptr;
    Step step_ = Step::Backdrop;
    bool waiting_ = true;
};

} // namespace vo
