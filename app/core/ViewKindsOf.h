/*
 * Translates cadences, icon finishes and rooms with a pair of switches each, one for either
 * direction. The values are matched by name and not by number, so the two sides may list them in
 * different orders. A value added to one side needs a case in both switches of its pair. The
 * switches have no default, which lets a compiler that checks enum switches point out a missing
 * case.
 */
#pragma once
#include "app/core/Model.h"
#include "app/core/StudioRoom.h"
#include "app/kinds/ViewKinds.h"

#include <optional>

// The store's cadences, icon finishes and studio rooms to and from the views' Cadence, Finish and Room values. A
// number QML passed that names no value gives nothing, so that the call it came with does nothing.
namespace vo {

inline std::optional<SignalCadence> signalCadenceOf(Cadence::Kind cadence) {
    switch (cadence) {
    case Cadence::Calm: return SignalCadence::calm;
    case Cadence::Lively: return SignalCadence::lively;
    case Cadence::FocusQuiet: return SignalCadence::focusQuiet;
    }
    // Reached only when the number matches none of the cases above.
    return std::nullopt;
}

inline Cadence::Kind cadenceOf(SignalCadence cadence) {
    switch (cadence) {
    case SignalCadence::calm: return Cadence::Calm;
    case SignalCadence::lively: return Cadence::Lively;
    case SignalCadence::focusQuiet: return Cadence::FocusQuiet;
    }
    // The return type has no way to say "none", so a value outside the enum falls back to Calm.
    return Cadence::Calm;
}

inline std::optional<IconFinish> iconFinishOf(Finish::Kind finish) {
    switch (finish) {
    case Finish::HermesGlass: return IconFinish::hermesGlass;
    case Finish::TitaniumHermes: return IconFinish::titaniumHermes;
    case Finish::TitaniumGold: return IconFinish::titaniumGold;
    case Finish::AntigravityGlass: return IconFinish::antigravityGlass;
    case Finish::ClaudeGlass: return IconFinish::claudeGlass;
    }
    return std::nullopt;
}

// Undoes iconFinishOf for the five named finishes: claudeGlass becomes ClaudeGlass, and
// iconFinishOf turns that back into claudeGlass.
inline Finish::Kind finishOf(IconFinish finish) {
    switch (finish) {
    case IconFinish::hermesGlass: return Finish::HermesGlass;
    case IconFinish::titaniumHermes: return Finish::TitaniumHermes;
    case IconFinish::titaniumGold: return Finish::TitaniumGold;
    case IconFinish::antigravityGlass: return Finish::AntigravityGlass;
    case IconFinish::claudeGlass: return Finish::ClaudeGlass;
    }
    return Finish::HermesGlass;
}

inline std::optional<StudioRoom> studioRoomOf(Room::Kind room) {
    switch (room) {
    case Room::Surfaces: return StudioRoom::surfaces;
    case Room::Cadence: return StudioRoom::cadence;
    case Room::Events: return StudioRoom::events;
    case Room::Palettes: return StudioRoom::palettes;
    case Room::Agents: return StudioRoom::agents;
    case Room::IPhone: return StudioRoom::iphone;
    }
    // Callers must test the result before using it, since an unknown number ends here.
    return std::nullopt;
}

inline Room::Kind roomOf(StudioRoom room) {
    switch (room) {
    case StudioRoom::surfaces: return Room::Surfaces;
    case StudioRoom::cadence: return Room::Cadence;
    case StudioRoom::events: return Room::Events;
    case StudioRoom::palettes: return Room::Palettes;
    case StudioRoom::agents: return Room::Agents;
    case StudioRoom::iphone: return Room::IPhone;
    }
    // As with the other two, a value outside the enum gets a fixed fallback, here the first room.
    return Room::Surfaces;
}

} // namespace vo
