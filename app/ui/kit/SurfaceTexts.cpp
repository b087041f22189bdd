/*
 * Holds the wording for the glow surfaces and the small rules for which chips, notes and pickers
 * are shown. Everything is computed from the arguments and fixed tables, with no state kept
 * between calls, so callers ask again whenever hover, the active set or the screens change.
 * surfaceWords is the common source of names and descriptions for the chip help, the status line
 * and the picture's tooltip.
 */
#include "app/ui/kit/SurfaceTexts.h"

namespace vo {

// The reference points into a static table and stays valid until the program ends. Rows are found
// by their `surface` field, so their order need not match the enum or `kChipOrder`.
const SurfaceWords& surfaceWords(AuraSurface surface) {
    static const std::array<SurfaceWords, 4> table{{
        {AuraSurface::bezel, "rectangle.inset.filled", "Screen Edge", "Screen Edge",
         "A quiet wash around the whole screen edge."},
        {AuraSurface::notch, "camera", "Notch", "Camera Notch", "A tight halo hugging the camera housing."},
        {AuraSurface::pointer, "cursorarrow.motionlines", "Cursor", "Cursor Ribbon",
         "A ribbon of light that trails your cursor until you click back."},
        {AuraSurface::window, "macwindow", "Window", "Active Window", "A soft outline locked to the active window."},
    }};
    for (const SurfaceWords& words : table)
        if (words.surface == surface) return words;
    // A value without a row gets the screen edge's words, so callers need no null check.
    return table[0];
}

std::string chipHelp(AuraSurface surface, bool isOn, bool isOffInSurfaces,
                     const std::optional<std::string>& helpOverride) {
    // An override wins even when it is an empty string; only nullopt falls through to the built-in
    // texts.
    if (helpOverride) return *helpOverride;
    const std::string name = surfaceWords(surface).name;
    // Tested before `isOn`, since a surface that is in the event but off in Surfaces does not
    // glow, and the click then acts on Surfaces.
    if (isOffInSurfaces) return "Off in Surfaces — click to turn on";
    if (isOn) return name + " glows for this event";
    return "Add " + name + " to this event";
}

std::string chipAccessibilityValue(bool isOn, bool isOffInSurfaces) {
    // "In this event" is said only of a surface that is in the event.
    if (isOffInSurfaces && isOn) return "In this event, off in Surfaces";
    // Reached with `isOffInSurfaces` set only when the surface is not in the event, which reads as
    // plain "Off".
    return isOn ? "On" : "Off";
}

std::string chipAccessibilityHint(bool isOffInSurfaces) {
    return isOffInSurfaces ? "Turns the surface on in Surfaces" : "";
}

ChipLook::Kind chipLook(bool isOn, bool isOffInSurfaces) {
    if (isOffInSurfaces) return ChipLook::OffInSurfaces;
    return isOn ? ChipLook::On : ChipLook::Off;
}

StatusLine statusLine(std::optional<AuraSurface> hovered, const std::set<AuraSurface>& active) {
    StatusLine line;
    if (!hovered) {
        // The other fields keep their defaults: `idle` true, `on` false and empty strings.
        line.idleText = "Click any zone in the picture or a chip below to toggle and preview live.";
        return line;
    }
    const SurfaceWords& words = surfaceWords(*hovered);
    line.idle = false;
    line.name = words.name;
    line.on = active.count(*hovered) > 0;
    line.state = line.on ? "On" : "Off";
    line.description = words.description;
    line.action = line.on ? "Click to turn off" : "Click to turn on and preview";
    return line;
}

std::string pictureHelp(std::optional<AuraSurface> hovered) {
    return hovered ? surfaceWords(*hovered).description : "Click a light to turn it on or off.";
}

bool showsMonitorPicker(int screenCount, const std::set<AuraSurface>& active) {
    // With two screens and only the window surface active this is false: the screen count alone is
    // not enough.
    return screenCount > 1 && (active.count(AuraSurface::bezel) || active.count(AuraSurface::notch));
}

const std::array<DisplayTargetOption, 3>& monitorOptions() {
    static const std::array<DisplayTargetOption, 3> options{{
        {DisplayTarget::all, "All"},
        {DisplayTarget::main, "Active"},
        {DisplayTarget::cursor, "Cursor"},
    }};
    return options;
}

CanvasNotes canvasNotes(bool compact, bool hasNotchedDisplay, const std::set<AuraSurface>& active,
                        bool prefersReducedMotion) {
    CanvasNotes notes;
    // The compact canvas gets no notes, whatever the other arguments say.
    if (compact) return notes;
    notes.noNotch = !hasNotchedDisplay && active.count(AuraSurface::notch) > 0;
    notes.reducedMotion = prefersReducedMotion;
    return notes;
}

bool showsNotchChip(bool hasNotchedDisplay, bool notchInUse) { return hasNotchedDisplay || notchInUse; }

std::vector<AuraSurface> shownChips(bool hasNotchedDisplay, const std::set<AuraSurface>& inUse) {
    std::vector<AuraSurface> shown;
    // With no notched display and nothing in use this gives bezel, window, pointer; once the notch
    // is in use it comes first again.
    for (AuraSurface s : kChipOrder)
        if (s != AuraSurface::notch || showsNotchChip(hasNotchedDisplay, inUse.count(s) > 0)) shown.push_back(s);
    return shown;
}

HapticsSwitchTexts hapticsSwitchTexts(bool available, bool perEvent) {
    // Availability is decided first, so `perEvent` has no effect on the unavailable texts.
    if (!available) return {"Haptic tap (not available on Linux)", "Linux offers no haptic device to play it on."};
    return {"Haptic tap",
            perEvent ? "Play a subtle haptic tap for this event" : "Play a subtle haptic tap on every glow"};
}

} // namespace vo
