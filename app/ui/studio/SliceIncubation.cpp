/*
 * Runs a zero-interval timer while objects are incubating; each timeout builds for about sliceMs_
 * milliseconds and then returns to the event loop.
 */
#include "app/ui/studio/SliceIncubation.h"

#include <QQmlEngine>

namespace vo {

SliceIncubation::SliceIncubation(QQmlEngine* engine, QObject* parent, int sliceMs)
    : QObject(parent), sliceMs_(sliceMs) {
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, [this] {
        incubateFor(sliceMs_);
        // Left running with nothing to build, a zero-interval timer would keep the event loop
        // busy.
        if (incubatingObjectCount() == 0) turn_.stop();
    });
    engine->setIncubationController(this);
}

void SliceIncubation::incubatingObjectCountChanged(int count) {
    if (count > 0 && !turn_.isActive())
        turn_.start();
    else if (count == 0)
        turn_.stop();
}

} // namespace vo
