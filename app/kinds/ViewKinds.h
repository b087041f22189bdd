#pragma once
#include "engine/Surfaces.h"

#include <QObject>
#include <QVariantList>

#include <optional>
#include <set>

// The preferences' enumerations and the studio's rooms as the views name them, capitalised for QML (Cadence.Calm,
// Surface.Window, Finish.TitaniumGold, Monitors.Cursor, Room.Agents): the `Preferences` object publishes its fields
// in these, and the views' calls take them. They live below both the core and the views so that each can name them;
// the modules that show them register them for QML (the kit: Cadence, Surface, Monitors, Room; the studio: Finish).
// The preferences file, URLs and the phone keep the raw words ("calm", "window", ...). The converters here go to and
// from the engine's surfaces and display targets (app/core/ViewKindsOf.h: cadences, icon finishes and rooms). A
// number QML passed that names no value gives nothing, so that the call it came with does nothing.
namespace vo {

// How often the signal speaks: the cadence cards of the studio and of onboarding, and the calls that choose one.
namespace Cadence {
Q_NAMESPACE
enum Kind { Calm, Lively, FocusQuiet };
Q_ENUM_NS(Kind)
} // namespace Cadence

// A glow surface: the surface chips and zones, the event rule card and the calls that switch a surface.
namespace Surface {
Q_NAMESPACE
enum Kind { Bezel, Notch, Pointer, Window };
Q_ENUM_NS(Kind)
} // namespace Surface

// An application icon finish, in the order the Palettes room shows them.
namespace Finish {
Q_NAMESPACE
enum Kind { HermesGlass, TitaniumHermes, TitaniumGold, AntigravityGlass, ClaudeGlass };
Q_ENUM_NS(Kind)
} // namespace Finish

// A room of the studio, in the order of its rail: the room on screen, the rail's rows, the room requests and the
// rooms the checklist and the onboarding send the window to (app/core/ViewKindsOf.h converts to the store's rooms).
namespace Room {
Q_NAMESPACE
enum Kind { Surfaces, Cadence, Events, Palettes, Agents, IPhone };
Q_ENUM_NS(Kind)
} // namespace Room

// Which screens the glow shows on: the monitors picker of the surface canvas.
namespace Monitors {
Q_NAMESPACE
enum Kind { All, Cursor, Main, Window };
Q_ENUM_NS(Kind)
} // namespace Monitors

inline std::optional<AuraSurface> auraSurfaceOf(Surface::Kind surface) {
    switch (surface) {
    case Surface::Bezel: return AuraSurface::bezel;
    case Surface::Notch: return AuraSurface::notch;
    case Surface::Pointer: return AuraSurface::pointer;
    case Surface::Window: return AuraSurface::window;
    }
    return std::nullopt;
}

// The surfaces of a list of Surface values (as the preferences publish the active ones); numbers naming none are
// left out.
inline std::set<AuraSurface> auraSurfacesOf(const QVariantList& surfaces) {
    std::set<AuraSurface> set;
    for (const QVariant& value : surfaces)
        if (auto s = auraSurfaceOf(static_cast<Surface::Kind>(value.toInt()))) set.insert(*s);
    return set;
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

inline std::optional<DisplayTarget> displayTargetOf(Monitors::Kind display) {
    switch (display) {
    case Monitors::All: return DisplayTarget::all;
    case Monitors::Cursor: return DisplayTarget::cursor;
    case Monitors::Main: return DisplayTarget::main;
    case Monitors::Window: return DisplayTarget::window;
    }
    return std::nullopt;
}

inline Monitors::Kind displayOf(DisplayTarget target) {
    switch (target) {
    case DisplayTarget::all: return Monitors::All;
    case DisplayTarget::cursor: return Monitors::Cursor;
    case DisplayTarget::main: return Monitors::Main;
    case DisplayTarget::window: return Monitors::Window;
    }
    return Monitors::All;
}

} // namespace vo
