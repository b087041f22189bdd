/*
 * Checks how text, numbers and JSON become the surfaces, shapes, display targets and motion styles
 * of a glow, and how a target then picks screens. Strict parsing takes exact raw text, while the
 * loose parsers trim and fold case first. Surface lists keep first-seen order without duplicates
 * through parsing, resolving and the replacement of a missing notch. Screen selection runs on
 * pointers to a local struct, on platform screens and on bare frames answered by index. The
 * pointer position decides for cursor and window, with the main screen and then the first screen
 * as fallbacks.
 */
#include "engine/Surfaces.h"
#include "platform/fakes/FakeScreenSource.h"

#include <gtest/gtest.h>

#include <string>

namespace vo {
namespace {

using S = AuraSurface;

// Raw parsing neither trims nor folds case, so "Bezel" and " bezel" both fail. "window" is a
// surface but not a shape, so the shape parser rejects it.
TEST(Surfaces, RawValuesAreExactAndRoundTrip) {
    for (auto v : kAllAuraSurfaces) EXPECT_EQ(auraSurfaceFromRaw(rawValue(v)), v);
    for (auto v : kAllAuraShapes) EXPECT_EQ(auraShapeFromRaw(rawValue(v)), v);
    for (auto v : kAllDisplayTargets) EXPECT_EQ(displayTargetFromRaw(rawValue(v)), v);
    EXPECT_EQ(auraSurfaceFromRaw("Bezel"), std::nullopt);
    EXPECT_EQ(auraSurfaceFromRaw(" bezel"), std::nullopt);
    EXPECT_EQ(auraShapeFromRaw("window"), std::nullopt);
    EXPECT_EQ(displayTargetFromRaw("ALL"), std::nullopt);

    // Motion styles use the integers 0 to 3 as raw values; 4 and -1 below are the nearest values
    // outside. The assertion ends the test before an empty optional could be dereferenced.
    for (std::int32_t i = 0; i <= 3; ++i) {
        ASSERT_TRUE(auraMotionStyleFromRaw(i));
        EXPECT_EQ(rawValue(*auraMotionStyleFromRaw(i)), i);
    }
    EXPECT_EQ(auraMotionStyleFromRaw(4), std::nullopt);
    EXPECT_EQ(auraMotionStyleFromRaw(-1), std::nullopt);
    // Shapes convert to the surface with the same ordinal.
    EXPECT_EQ(surfaceForShape(AuraShape::bezel), S::bezel);
    EXPECT_EQ(surfaceForShape(AuraShape::notch), S::notch);
    EXPECT_EQ(surfaceForShape(AuraShape::pointer), S::pointer);
}

// The surface and shape parsers share most synonyms but not all: "edge", "cursor", "window", "app"
// and "task" name a surface and give no shape. The whole trimmed text has to be one known word, so
// "bezels" and "bezel notch" match nothing.
TEST(Surfaces, LooseWords) {
    struct Case {
        const char* word;
        std::optional<AuraSurface> surface;
        std::optional<AuraShape> shape;
    } const cases[] = {
        {"bezel", S::bezel, AuraShape::bezel},    {" Frame\n", S::bezel, AuraShape::bezel},
        {"SCREEN", S::bezel, AuraShape::bezel},   {"full", S::bezel, AuraShape::bezel},
        {"edge", S::bezel, std::nullopt},         {"notch", S::notch, AuraShape::notch},
        {"Camera", S::notch, AuraShape::notch},   {"pointer", S::pointer, AuraShape::pointer},
        {"pool", S::pointer, AuraShape::pointer}, {"cursor", S::pointer, std::nullopt},
        {"window", S::window, std::nullopt},      {"app", S::window, std::nullopt},
        {"task", S::window, std::nullopt},        {"", std::nullopt, std::nullopt},
        {"bezels", std::nullopt, std::nullopt},   {"bezel notch", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(auraSurfaceFromLoose(c.word), c.surface);
        EXPECT_EQ(auraShapeFromLoose(c.word), c.shape);
    }
    // Display targets have their own vocabulary: "cursor" is a target here, while "pointer" is
    // not.
    EXPECT_EQ(displayTargetFromLoose(" Cursor\t"), DisplayTarget::cursor);
    EXPECT_EQ(displayTargetFromLoose("MAIN"), DisplayTarget::main);
    EXPECT_EQ(displayTargetFromLoose("pointer"), std::nullopt);
    EXPECT_EQ(displayTargetFromLoose(""), std::nullopt);
}

// Blank items between commas are skipped, but one unknown word rejects the whole list, and a list
// with nothing left gives no value rather than an empty one. Synonyms are mapped before duplicates
// are dropped: in "pointer,bezel,cursor,edge" the last two become pointer and bezel again, so two
// surfaces remain.
TEST(Surfaces, ParsesListsWholeOrNotAtAll) {
    struct Case {
        const char* text;
        std::optional<SurfaceList> parsed;
    } const cases[] = {
        {" Bezel , CAMERA,, pool ", SurfaceList{S::bezel, S::notch, S::pointer}},
        {"window,app,task", SurfaceList{S::window}},
        {"pointer,bezel,cursor,edge", SurfaceList{S::pointer, S::bezel}},
        {"notch", SurfaceList{S::notch}},
        {"bezel,glitter", std::nullopt},
        {"bezel;notch", std::nullopt}, // the comma is the only separator
        {"", std::nullopt},
        {",", std::nullopt},
        {" , ,\n, ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSurfaceList(c.text), c.parsed);
    }
    EXPECT_EQ(defaultSurfaces(), (SurfaceList{S::bezel, S::notch, S::pointer, S::window}));
}

// A list with entries wins over both display and shape, and only loses its duplicates. Without
// one, the window display gives the window surface whatever the shape is, and the other displays
// give the surface of the shape. The first case shows an empty list being passed over in the same
// way as an absent one.
TEST(Surfaces, ResolvesTheSurfacesOfOneGlow) {
    struct Case {
        std::optional<SurfaceList> list;
        DisplayTarget display;
        AuraShape shape;
        SurfaceList resolved;
    } const cases[] = {
        {SurfaceList{}, DisplayTarget::window, AuraShape::notch, {S::window}},
        {std::nullopt, DisplayTarget::all, AuraShape::pointer, {S::pointer}},
        {std::nullopt, DisplayTarget::cursor, AuraShape::notch, {S::notch}},
        {std::nullopt, DisplayTarget::main, AuraShape::bezel, {S::bezel}},
        {SurfaceList{S::notch, S::notch, S::bezel}, DisplayTarget::all, AuraShape::pointer, {S::notch, S::bezel}},
        {SurfaceList{S::notch, S::notch, S::bezel}, DisplayTarget::window, AuraShape::pointer, {S::notch, S::bezel}},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveSurfaces(c.list, c.display, c.shape), c.resolved);
}

// Without a notch, each notch entry becomes bezel in its place, and duplicates are dropped
// afterwards. So notch, pointer, bezel turns into bezel, pointer, bezel and ends as bezel,
// pointer: the edge takes the notch's earlier position. With a notch only the duplicates go.
TEST(Surfaces, ShaderSurfacesFallBackToTheEdgeWithoutANotch) {
    struct Case {
        SurfaceList in;
        bool notch;
        SurfaceList out;
    } const cases[] = {
        {{S::notch, S::pointer, S::bezel}, false, {S::bezel, S::pointer}},
        {{S::notch, S::pointer, S::bezel}, true, {S::notch, S::pointer, S::bezel}},
        {{S::notch}, false, {S::bezel}},
        {{S::window, S::bezel, S::notch, S::bezel}, false, {S::window, S::bezel}},
        {{S::pointer, S::pointer, S::window}, true, {S::pointer, S::window}},
        {{}, true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(shaderSurfaces(c.in, c.notch), c.out);
}

// The flag turns "done" from completion into approval but leaves "error" as it is. The word is
// trimmed and case-folded first.
TEST(Surfaces, MotionStyleFromEventWord) {
    EXPECT_EQ(auraMotionStyleFromEvent("done", false), AuraMotionStyle::completion);
    EXPECT_EQ(auraMotionStyleFromEvent("done", true), AuraMotionStyle::approval);
    EXPECT_EQ(auraMotionStyleFromEvent(" Waiting ", false), AuraMotionStyle::approval);
    EXPECT_EQ(auraMotionStyleFromEvent("ERROR", false), AuraMotionStyle::error);
    EXPECT_EQ(auraMotionStyleFromEvent("error", true), AuraMotionStyle::error);
    EXPECT_EQ(auraMotionStyleFromEvent("greenlight", false), AuraMotionStyle::completion);
}

// JSON reading is as strict as raw parsing: "Bezel" and "edge" throw although the loose surface
// parser takes both. One bad element fails the whole list, and a number in place of text throws
// too. The library's base exception type is expected, so the kind of error is left open.
TEST(Surfaces, JsonCodingUsesRawTextAndRejectsOthers) {
    nlohmann::json j = SurfaceList{S::bezel, S::window};
    EXPECT_EQ(j.dump(), R"(["bezel","window"])");
    EXPECT_EQ(nlohmann::json(DisplayTarget::cursor).dump(), R"("cursor")");
    EXPECT_EQ(nlohmann::json(AuraShape::notch).dump(), R"("notch")");
    EXPECT_EQ(nlohmann::json::parse(R"(["pointer","notch"])").get<SurfaceList>(), (SurfaceList{S::pointer, S::notch}));
    EXPECT_EQ(nlohmann::json::parse(R"("main")").get<DisplayTarget>(), DisplayTarget::main);
    EXPECT_THROW(nlohmann::json::parse(R"(["pointer","Bezel"])").get<SurfaceList>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(R"("edge")").get<AuraShape>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse("1").get<DisplayTarget>(), nlohmann::json::exception);
}

// Two screens side by side: a 1440x900 main screen at the origin and a 1920x1080 screen to its right.
class ScreensForTarget : public ::testing::Test {
protected:
    // A minimal screen type: the selection template gets its geometry from a function passed in,
    // so the type needs no particular interface.
    struct Screen {
        std::string name;
        QRectF frame;
    };
    Screen left{"left", QRectF(0, 0, 1440, 900)};
    Screen right{"right", QRectF(1440, 0, 1920, 1080)};
    // Kept out of the list below, to stand for a main screen that is no longer among the
    // candidates.
    Screen stray{"stray", QRectF(0, 0, 10, 10)};
    std::vector<const Screen*> both{&left, &right};

    // Runs the selection on pointers, with a function that reads each frame, and returns names so
    // that a failed comparison shows which screens were picked and in what order.
    std::vector<std::string> pick(const std::vector<const Screen*>& screens, DisplayTarget target,
                                  std::optional<const Screen*> main, QPointF pointer) {
        std::vector<std::string> names;
        for (const Screen* s :
             screensForTarget(screens, target, main, pointer, [](const Screen* s) { return s->frame; }))
            names.push_back(s->name);
        return names;
    }
    using Names = std::vector<std::string>;
};

// In the first cursor and window cases the main screen is the left one while the pointer is on the
// right, so the result can only come from the pointer.
TEST_F(ScreensForTarget, SelectsByTarget) {
    const QPointF onRight(2000, 500);
    EXPECT_EQ(pick(both, DisplayTarget::all, &right, onRight), (Names{"left", "right"}));
    EXPECT_EQ(pick(both, DisplayTarget::main, &right, onRight), (Names{"right"}));
    EXPECT_EQ(pick(both, DisplayTarget::cursor, &left, onRight), (Names{"right"}));
    EXPECT_EQ(pick(both, DisplayTarget::window, &left, onRight), (Names{"right"}));
    EXPECT_EQ(pick(both, DisplayTarget::cursor, &right, QPointF(10, 10)), (Names{"left"}));
}

TEST_F(ScreensForTarget, EdgesAndFallbacks) {
    // The shared edge belongs to the screen on the right (minimum edges are inside, maximum edges are not).
    EXPECT_EQ(pick(both, DisplayTarget::cursor, &left, QPointF(1440, 100)), (Names{"right"}));
    // The far right and top edges are found through the grown frames.
    EXPECT_EQ(pick(both, DisplayTarget::cursor, &left, QPointF(3360, 1080)), (Names{"right"}));
    // y = 900 is the left screen's maximum edge, so its exact frame excludes the point. The main
    // screen is the right one, which shows that the grown frame matched before the fallback
    // applied.
    EXPECT_EQ(pick(both, DisplayTarget::cursor, &right, QPointF(100, 900)), (Names{"left"}));
    // Outside every screen: the main rule.
    EXPECT_EQ(pick(both, DisplayTarget::cursor, &right, QPointF(-50, -50)), (Names{"right"}));
    // With no main screen given, the first in the list is taken.
    EXPECT_EQ(pick(both, DisplayTarget::cursor, std::nullopt, QPointF(-50, -50)), (Names{"left"}));
    // A main screen that is not in the list counts as absent.
    EXPECT_EQ(pick(both, DisplayTarget::main, &stray, QPointF()), (Names{"left"}));
    // An empty list gives an empty result for each target, even with a main screen supplied: a
    // fallback never adds a screen from outside the list.
    for (auto target : kAllDisplayTargets) EXPECT_TRUE(pick({}, target, &left, QPointF()).empty());
}

// The main screen is matched by its identity number, so a copy with another name still selects the
// listed screen. The second pick has no main screen and relies on x = 1300 lying within the frame
// that starts at 1280.
TEST(ScreensForTargetOnPlatformScreens, MatchTheMainScreenByIdentity) {
    const auto a = FakeScreenSource::screen(11, QRectF(0, 0, 1280, 800));
    const auto b = FakeScreenSource::screen(22, QRectF(1280, 0, 1280, 800));
    auto mainCopy = b;
    mainCopy.name = "renamed"; // another reading of the same screen
    const auto picked = screensForTarget({a, b}, DisplayTarget::main, mainCopy, QPointF());
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].identity, 22u);
    const auto underPointer = screensForTarget({a, b}, DisplayTarget::cursor, std::nullopt, QPointF(1300, 10));
    ASSERT_EQ(underPointer.size(), 1u);
    EXPECT_EQ(underPointer[0].identity, 22u);
    EXPECT_TRUE(screensForTarget({}, DisplayTarget::all, a, QPointF()).empty());
}

// Here the main screen is an index. An index past the end, such as 7 for two frames, falls back to
// 0, and a missing pointer position makes cursor use the main index.
TEST(ScreenIndicesForTarget, FrameOnlyRules) {
    const std::vector<QRectF> frames{QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 100)};
    using I = std::vector<std::size_t>;
    EXPECT_EQ(screenIndicesForTarget(frames, DisplayTarget::all, std::nullopt, std::nullopt), (I{0, 1}));
    EXPECT_EQ(screenIndicesForTarget(frames, DisplayTarget::main, std::nullopt, 1), (I{1}));
    EXPECT_EQ(screenIndicesForTarget(frames, DisplayTarget::main, std::nullopt, 7), (I{0}));
    EXPECT_EQ(screenIndicesForTarget(frames, DisplayTarget::cursor, std::nullopt, 1), (I{1}));
    EXPECT_EQ(screenIndicesForTarget(frames, DisplayTarget::cursor, QPointF(150, 50), 0), (I{1}));
    // The right edge is at 200. A pointer 0.4 beyond it still finds the second frame through the
    // growth, while 0.6 beyond misses and falls back to main index 0.
    EXPECT_EQ(screenIndicesForTarget(frames, DisplayTarget::window, QPointF(200.4, 50), 0), (I{1}));
    EXPECT_EQ(screenIndicesForTarget(frames, DisplayTarget::window, QPointF(200.6, 50), 0), (I{0}));
    EXPECT_EQ(screenIndicesForTarget({}, DisplayTarget::main, std::nullopt, 0), I{});
}

} // namespace
} // namespace vo
