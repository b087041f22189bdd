// The kit's words: surface names, chip texts over their states, the canvas's status line, notes and monitors picker,
// and the words that name the objects showing a value.
#include "app/ui/kit/Kit.h"
#include "app/ui/kit/SurfaceTexts.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

using S = AuraSurface;

// Being off in Surfaces outranks membership in the event: it alone settles the hint and the look,
// and the tooltip too unless an override is given. Membership then still shows in the
// accessibility value.
TEST(SurfaceChipTexts, HelpValueAndHintOverTheChipsStates) {
    struct Case {
        S surface;
        bool on, offInSurfaces;
        // No value and an empty string differ: {} means the standard tooltip, while
        // std::string("") is a real override that leaves the tooltip blank, as the last row
        // expects.
        std::optional<std::string> override;
        const char* help;
        const char* value;
        const char* hint;
        ChipLook::Kind look;
    };
    const Case cases[] = {
        {S::bezel, true, false, {}, "Screen Edge glows for this event", "On", "", ChipLook::On},
        {S::notch, false, false, {}, "Add Camera Notch to this event", "Off", "", ChipLook::Off},
        {S::pointer,
         true,
         true,
         {},
         "Off in Surfaces — click to turn on",
         "In this event, off in Surfaces",
         "Turns the surface on in Surfaces",
         ChipLook::OffInSurfaces},
        // Not in the event: it is not said to be in it.
        {S::window,
         false,
         true,
         {},
         "Off in Surfaces — click to turn on",
         "Off",
         "Turns the surface on in Surfaces",
         ChipLook::OffInSurfaces},
        // An override replaces the tooltip only.
        {S::notch, false, true, std::string("Camera Notch: A tight halo hugging the camera housing."),
         "Camera Notch: A tight halo hugging the camera housing.", "Off", "Turns the surface on in Surfaces",
         ChipLook::OffInSurfaces},
        {S::window, true, false, std::string(""), "", "On", "", ChipLook::On},
    };
    for (const Case& c : cases) {
        // Adds the row's tooltip to the message of a failing check. The pointer and window rows
        // share one tooltip, so tell those two apart by the other expected values.
        SCOPED_TRACE(c.help);
        EXPECT_EQ(chipHelp(c.surface, c.on, c.offInSurfaces, c.override), c.help);
        EXPECT_EQ(chipAccessibilityValue(c.on, c.offInSurfaces), c.value);
        EXPECT_EQ(chipAccessibilityHint(c.offInSurfaces), c.hint);
        EXPECT_EQ(chipLook(c.on, c.offInSurfaces), c.look);
    }
}

TEST(SurfaceChipTexts, WordsOfEachSurface) {
    // Each surface has a symbol, a short text for its chip and a fuller name. The two texts may be
    // equal, as for Screen Edge, or differ, as with Notch and Camera Notch.
    const std::tuple<S, const char*, const char*, const char*> table[] = {
        {S::bezel, "rectangle.inset.filled", "Screen Edge", "Screen Edge"},
        {S::notch, "camera", "Notch", "Camera Notch"},
        {S::pointer, "cursorarrow.motionlines", "Cursor", "Cursor Ribbon"},
        {S::window, "macwindow", "Window", "Active Window"},
    };
    for (const auto& [surface, symbol, chip, name] : table) {
        // These fields are C strings, so EXPECT_STREQ compares their characters; EXPECT_EQ would
        // compare the two pointers.
        EXPECT_STREQ(surfaceWords(surface).symbol, symbol);
        EXPECT_STREQ(surfaceWords(surface).chipText, chip);
        EXPECT_STREQ(surfaceWords(surface).name, name);
    }
    // The event rule card's chips and its "Glows on" tooltip are expected in this same order, so a
    // change here has to be carried over to those tests.
    EXPECT_EQ((std::array<S, 4>{S::notch, S::bezel, S::window, S::pointer}), kChipOrder);
}

TEST(CanvasStatusLine, IdleAndHoveredReadings) {
    // No value stands for nothing hovered. The line is then idle even though a surface is active.
    const StatusLine idle = statusLine(std::nullopt, {S::bezel});
    EXPECT_TRUE(idle.idle);
    EXPECT_EQ(idle.idleText, "Click any zone in the picture or a chip below to toggle and preview live.");

    // On or off depends on whether the hovered surface is in the active set. Window is not in
    // {bezel}, so the state reads Off and the action offers to turn it on; the pointer case below
    // is the reverse.
    const StatusLine off = statusLine(S::window, {S::bezel});
    EXPECT_FALSE(off.idle);
    EXPECT_EQ(off.name, "Active Window");
    EXPECT_FALSE(off.on);
    EXPECT_EQ(off.state, "Off");
    EXPECT_EQ(off.description, "A soft outline locked to the active window.");
    EXPECT_EQ(off.action, "Click to turn on and preview");

    const StatusLine on = statusLine(S::pointer, {S::pointer});
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.state, "On");
    EXPECT_EQ(on.description, "A ribbon of light that trails your cursor until you click back.");
    EXPECT_EQ(on.action, "Click to turn off");

    EXPECT_EQ(pictureHelp(std::nullopt), "Click a light to turn it on or off.");
    EXPECT_EQ(pictureHelp(S::notch), "A tight halo hugging the camera housing.");
}

TEST(CanvasMonitorsPicker, ShowsWithSeveralScreensWhileTheEdgeOrNotchIsOn) {
    struct Case {
        int screens;
        std::set<S> active;
        bool shows;
    };
    // Two conditions must hold: at least two screens, and the edge or the notch among the active
    // surfaces. Either one will do, so {notch, window} on three screens shows the picker, while
    // {window, pointer} on two does not.
    const Case cases[] = {
        {1, {S::bezel, S::notch}, false},
        {2, {S::bezel}, true},
        {2, {S::notch}, true},
        {2, {S::window, S::pointer}, false},
        {2, {}, false},
        {3, {S::notch, S::window}, true},
        {0, {S::bezel}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(showsMonitorPicker(c.screens, c.active), c.shows) << c.screens << " screens";
    // An ASSERT rather than an EXPECT, because indexing a shorter list below would be undefined
    // behaviour. The order matters as well as the titles, and the target called main is titled
    // "Active".
    ASSERT_EQ(monitorOptions().size(), 3u);
    EXPECT_EQ(monitorOptions()[0].target, DisplayTarget::all);
    EXPECT_STREQ(monitorOptions()[0].title, "All");
    EXPECT_EQ(monitorOptions()[1].target, DisplayTarget::main);
    EXPECT_STREQ(monitorOptions()[1].title, "Active");
    EXPECT_EQ(monitorOptions()[2].target, DisplayTarget::cursor);
    EXPECT_STREQ(monitorOptions()[2].title, "Cursor");
}

TEST(CanvasNotesRule, NotchNoteAndReducedMotionPillOnlyOnTheFullCanvas) {
    // The notch note needs three things at once: a full canvas, no notch on the screen and the
    // notch surface active. The next two checks each remove one of them.
    EXPECT_TRUE(canvasNotes(false, false, {S::notch}, false).noNotch);
    EXPECT_FALSE(canvasNotes(false, true, {S::notch}, false).noNotch);
    EXPECT_FALSE(canvasNotes(false, false, {S::bezel}, false).noNotch);
    EXPECT_TRUE(canvasNotes(false, true, {}, true).reducedMotion);
    // The same inputs that raise both notes on the full canvas raise neither once the first
    // argument is true.
    const CanvasNotes compact = canvasNotes(true, false, {S::notch}, true);
    EXPECT_FALSE(compact.noNotch);
    EXPECT_FALSE(compact.reducedMotion);
}

// Tests find chips and cards by these words; they must stay what the raw values have always been.
TEST(KitObjectKeys, EachValueHasItsWordAndANumberNamingNoneHasNone) {
    const Kit kit;
    // The last two rows cast numbers outside the enums. They must give an empty key, not the word
    // of some real value.
    const std::pair<QString, const char*> cases[] = {
        {kit.surfaceKey(Surface::Bezel), "bezel"},
        {kit.surfaceKey(Surface::Notch), "notch"},
        {kit.surfaceKey(Surface::Pointer), "pointer"},
        {kit.surfaceKey(Surface::Window), "window"},
        {kit.cadenceKey(Cadence::Calm), "calm"},
        {kit.cadenceKey(Cadence::Lively), "lively"},
        {kit.cadenceKey(Cadence::FocusQuiet), "focusQuiet"},
        {kit.eventKey(EventKind::Done), "done"},
        {kit.eventKey(EventKind::Approval), "approval"},
        {kit.eventKey(EventKind::Error), "error"},
        {kit.surfaceKey(static_cast<Surface::Kind>(9)), ""},
        {kit.eventKey(static_cast<EventKind::Kind>(-1)), ""},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(key.toStdString(), expected);
    // Ties the kit's words to the engine's raw values through surfaceOf, so renaming a surface on
    // one side alone fails here.
    for (AuraSurface surface : {AuraSurface::bezel, AuraSurface::notch, AuraSurface::pointer, AuraSurface::window})
        EXPECT_EQ(kit.surfaceKey(surfaceOf(surface)).toStdString(), rawValue(surface));
}

} // namespace
} // namespace vo
