#pragma once
#include <QObject>
#include <QQmlIncubationController>
#include <QTimer>

class QQmlEngine;

namespace vo {

// Lets an engine build objects asynchronously (a Loader with `asynchronous: true`) in short slices on the GUI
// thread, one slice per turn of the event loop, so that input and frames go on between them. A QQuickWidget's
// engine has no incubation controller of its own, and without one every asynchronous Loader builds at once.
class SliceIncubation final : public QObject, public QQmlIncubationController {
public:
    // Installs itself on `engine`; it goes with `parent` and leaves the engine as it goes.
    SliceIncubation(QQmlEngine* engine, QObject* parent, int sliceMs = 6);

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    QTimer turn_;
    int sliceMs_;
};

} // namespace vo
