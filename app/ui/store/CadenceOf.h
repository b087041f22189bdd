#pragma once
#include "app/core/Model.h"
#include "app/ui/kit/Cadence.h"

#include <optional>

namespace vo {

// A number QML passed that names no cadence gives nothing, so that the call it came with does nothing.
inline std::optional<SignalCadence> signalCadenceOf(Cadence::Kind cadence) {
    switch (cadence) {
    case Cadence::Calm: return SignalCadence::calm;
    case Cadence::Lively: return SignalCadence::lively;
    case Cadence::FocusQuiet: return SignalCadence::focusQuiet;
    }
    return std::nullopt;
}

inline Cadence::Kind cadenceOf(SignalCadence cadence) {
    switch (cadence) {
    case SignalCadence::calm: return Cadence::Calm;
    case SignalCadence::lively: return Cadence::Lively;
    case SignalCadence::focusQuiet: return Cadence::FocusQuiet;
    }
    return Cadence::Calm;
}

} // namespace vo
