/*
 * Keeps a copy of two screen facts and compares it with fresh readings on each screen event. The
 * observer is registered and removed with the object.
 */
#include "app/core/ScreenFacts.h"

#include "app/core/StorePorts.h"
#include "platform/ScreenEvents.h"

namespace vo {

ScreenFacts::ScreenFacts(const DesktopPort& desktop, ScreenEvents& events, QObject* parent)
    : QObject(parent), desktop_(desktop), events_(events), count_(desktop.screenCount()),
      hasNotch_(desktop.anyScreenHasNotch()) {
    observer_ = events_.addObserver([this] { refresh(); });
}

// The callback captures this, so it must not outlive the object.
ScreenFacts::~ScreenFacts() { events_.removeObserver(observer_); }

void ScreenFacts::refresh() {
    const int count = desktop_.screenCount();
    const bool notch = desktop_.anyScreenHasNotch();
    if (count != count_) {
        // Stored before the signal, so a slot that calls count() gets the new value.
        count_ = count;
        emit countChanged();
    }
    if (notch != hasNotch_) {
        hasNotch_ = notch;
        emit hasNotchChanged();
    }
}

} // namespace vo
