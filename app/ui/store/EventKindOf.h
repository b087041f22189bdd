#pragma once
#include "app/core/Model.h"
#include "app/ui/kit/EventKind.h"

#include <optional>

namespace vo {

// A number QML passed that names no kind gives nothing, so that the call it came with does nothing.
inline std::optional<VeskEventKind> veskEventKindOf(EventKind::Kind kind) {
    switch (kind) {
    case EventKind::Done: return VeskEventKind::done;
    case EventKind::Approval: return VeskEventKind::approval;
    case EventKind::Error: return VeskEventKind::error;
    }
    return std::nullopt;
}

inline EventKind::Kind eventKindOf(VeskEventKind kind) {
    switch (kind) {
    case VeskEventKind::done: return EventKind::Done;
    case VeskEventKind::approval: return EventKind::Approval;
    case VeskEventKind::error: return EventKind::Error;
    }
    return EventKind::Done;
}

} // namespace vo
