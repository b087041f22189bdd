#pragma once
#include "app/ui/kit/ChipLook.h"
#include "engine/Surfaces.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vo {

// What the studio says about each glow surface: its symbol, its short chip text, its name and its description.
struct SurfaceWords {
    AuraSurface surface;
    const char* symbol;
    const char* chipText;
    const char* name; // full name: help texts, accessibility labels, the status line
    const char* description;
};
const SurfaceWords& surfaceWords(AuraSurface surface);

// The chips' order on the canvas and wherever the four are listed.
inline constexpr std::array<AuraSurface, 4> kChipOrder{AuraSurface::notch, AuraSurface::bezel, AuraSurface::window,
                                                       AuraSurface::pointer};

// Whether a notch chip is offered: only where some screen has a camera notch, or while the notch is in use (so it
// can be switched off again).
bool showsNotchChip(bool hasNotchedDisplay, bool notchInUse);
// The surfaces whose chips are offered, in chip order.
std::vector<AuraSurface> shownChips(bool hasNotchedDisplay, const std::set<AuraSurface>& inUse);

// The haptic tap switches' texts. Without a haptic device the switches show unavailable and say why.
struct HapticsSwitchTexts {
    std::string label;
    std::string help;
};
HapticsSwitchTexts hapticsSwitchTexts(bool available, bool perEvent);

// A surface chip's texts. `isOn`: the surface takes part in the chip's event; `isOffInSurfaces`: it is switched off
// for every event.
std::string chipHelp(AuraSurface surface, bool isOn, bool isOffInSurfaces,
                     const std::optional<std::string>& helpOverride);
std::string chipAccessibilityValue(bool isOn, bool isOffInSurfaces);
std::string chipAccessibilityHint(bool isOffInSurfaces);
// A chip's look: off in Surfaces wins, then whether the surface takes part in the event.
ChipLook::Kind chipLook(bool isOn, bool isOffInSurfaces);

// The canvas's status line for the surface under the pointer (none: the idle hint).
struct StatusLine {
    bool idle = true;
    std::string idleText;
    std::string name;
    bool on = false;
    std::string state; // "On" / "Off"
    std::string description;
    std::string action; // what a click does
};
StatusLine statusLine(std::optional<AuraSurface> hovered, const std::set<AuraSurface>& active);

// The picture's tooltip: the hovered surface's description, else the invitation to click.
std::string pictureHelp(std::optional<AuraSurface> hovered);

// The monitors picker shows with more than one screen while the screen edge or the notch is on.
bool showsMonitorPicker(int screenCount, const std::set<AuraSurface>& active);

// The monitors picker's options, in order (the window target is not offered).
struct DisplayTargetOption {
    DisplayTarget target;
    const char* title;
};
const std::array<DisplayTargetOption, 3>& monitorOptions();

// The notes under the full canvas, in order.
struct CanvasNotes {
    bool noNotch = false; // the notch is on but no screen has one
    bool reducedMotion = false;
};
CanvasNotes canvasNotes(bool compact, bool hasNotchedDisplay, const std::set<AuraSurface>& active,
                        bool prefersReducedMotion);

} // namespace vo
