#pragma once
#include "engine/Surfaces.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vo {

// A glow surface as a view names it (QML: Surface.Bezel, .Notch, .Pointer, .Window): the surface chips and zones,
// the event rule card and the calls that switch a surface. The preferences file, URLs and the phone keep the raw
// words ("bezel", "notch", "pointer", "window").
namespace Surface {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Bezel, Notch, Pointer, Window };
Q_ENUM_NS(Kind)
} // namespace Surface

// A number QML passed that names no surface gives nothing, so that the call it came with does nothing.
inline std::optional<AuraSurface> auraSurfaceOf(Surface::Kind surface) {
    switch (surface) {
    case Surface::Bezel: return AuraSurface::bezel;
    case Surface::Notch: return AuraSurface::notch;
    case Surface::Pointer: return AuraSurface::pointer;
    case Surface::Window: return AuraSurface::window;
    }
    return std::nullopt;
}

inline Surface::Kind surfaceOf(AuraSurface surface) {
    switch (surface) {
    case AuraSurface::bezel: return Surface::Bezel;
    case AuraSurface::notch: return Surface::Notch;
    case AuraSurface::pointer: return Surface::Pointer;
    case AuraSurface::window: return Surface::Window;
    }
    return Surface::Bezel;
}

} // namespace vo
