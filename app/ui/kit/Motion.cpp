/*
 * Caches the answer to a reduce-motion question and keeps it current: the constructor asks once,
 * and the source's changed() signal runs refresh(), which asks again and notifies only if the
 * answer differs.
 */
#include "app/ui/kit/Motion.h"

#include "engine/OverlayEtiquette.h"
#include "platform/Environment.h"
#include "platform/SystemState.h"

#include <QQmlEngine>

namespace vo {

Motion::Motion(std::function<bool()> prefers, QObject* changes, QObject* parent)
    : QObject(parent), prefers_(std::move(prefers)), reduced_(prefers_ ? prefers_() : false) {
    // The string-based connect is checked at run time, so an object without this signal is passed
    // over first.
    if (changes && changes->metaObject()->indexOfSignal("changed()") >= 0)
        connect(changes, SIGNAL(changed()), this, SLOT(refresh()));
}

Motion* Motion::create(QQmlEngine*, QJSEngine*) {
    const DesktopSettings& desktop = DesktopSettings::system();
    // The portal's settings object says when a setting changed; the stand-in without a portal never changes.
    auto* changes = dynamic_cast<QObject*>(const_cast<DesktopSettings*>(&desktop));
    // The lambda holds desktop by reference, so the settings must outlive this object.
    return new Motion([&desktop] { return OverlayEtiquette::prefersReducedMotion(processEnvironment(), desktop); },
                      changes);
}

void Motion::refresh() {
    const bool now = prefers_ ? prefers_() : false;
    if (now == reduced_) return;
    reduced_ = now;
    emit reducedChanged();
}

} // namespace vo
