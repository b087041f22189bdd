#pragma once
#include "app/core/Model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vo {

// What became of the store's last signal as the views read it (QML: SignalOutcome.None while there is none,
// .Delivered, .Deferred, .Muted, .NoSurface, .Unavailable).
namespace SignalOutcome {
Q_NAMESPACE
QML_ELEMENT
enum Kind { None, Delivered, Deferred, Muted, NoSurface, Unavailable };
Q_ENUM_NS(Kind)
} // namespace SignalOutcome

inline SignalOutcome::Kind signalOutcomeOf(std::optional<DeliveryOutcome> outcome) {
    if (!outcome) return SignalOutcome::None;
    switch (*outcome) {
    case DeliveryOutcome::delivered: return SignalOutcome::Delivered;
    case DeliveryOutcome::deferred: return SignalOutcome::Deferred;
    case DeliveryOutcome::muted: return SignalOutcome::Muted;
    case DeliveryOutcome::noSurface: return SignalOutcome::NoSurface;
    case DeliveryOutcome::unavailable: return SignalOutcome::Unavailable;
    }
    return SignalOutcome::None;
}

} // namespace vo
