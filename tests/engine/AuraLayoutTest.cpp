// The uniform block and pointer trail: a binary format shared with the shader, so offsets are pinned here.
#include "engine/render/AuraLayout.h"

#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <limits>

using namespace vo;
using namespace vo::AuraLayout;

// The shader reads this block by byte position, so a field moved on the C++ side alone would make
// it read its neighbour. The table lists the fields in memory order: notchRect takes the 16 bytes
// from 32 to 48, and colors fills the last 128, from 64 up to the total of 192.
TEST(AuraLayout, UniformBlockOffsetsMatchTheShaderLayout) {
    EXPECT_EQ(sizeof(Uniforms), 192u);
    EXPECT_EQ(uniformsByteCount, 192u);
    struct Field {
        const char* name;
        std::size_t offset;
        std::size_t expected;
    };
    const Field fields[] = {
        {"resolution", offsetof(Uniforms, resolution), 0},
        {"time", offsetof(Uniforms, time), 8},
        {"duration", offsetof(Uniforms, duration), 12},
        {"colorCount", offsetof(Uniforms, colorCount), 16},
        {"reduceMotion", offsetof(Uniforms, reduceMotion), 20},
        {"edrHeadroom", offsetof(Uniforms, edrHeadroom), 24},
        {"cornerRadius", offsetof(Uniforms, cornerRadius), 28},
        {"notchRect", offsetof(Uniforms, notchRect), 32},
        {"motionStyle", offsetof(Uniforms, motionStyle), 48},
        {"lightMode", offsetof(Uniforms, lightMode), 52},
        {"greenlightTime", offsetof(Uniforms, greenlightTime), 56},
        {"notchScale", offsetof(Uniforms, notchScale), 60},
        {"colors", offsetof(Uniforms, colors), 64},
    };
    for (const auto& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
    EXPECT_EQ(notchRectOffset, 32u);
    EXPECT_EQ(notchScaleOffset, 60u);
}

TEST(AuraLayout, PointerTrailOffsetsMatchTheShaderLayout) {
    // The total is a 32-byte header plus the points: slots 0 to 23, at 16 bytes each, give 32 + 24
    // × 16 = 416. A change of capacity therefore changes this number and the shader's declaration
    // together.
    EXPECT_EQ(sizeof(PointerTrailBuffer), 416u);
    EXPECT_EQ(pointerTrailByteCount, 416u);
    EXPECT_EQ(offsetof(PointerTrailBuffer, count), 0u);
    EXPECT_EQ(offsetof(PointerTrailBuffer, maxAge), 4u);
    EXPECT_EQ(offsetof(PointerTrailBuffer, restAmount), 8u);
    EXPECT_EQ(offsetof(PointerTrailBuffer, speedNorm), 12u);
    EXPECT_EQ(offsetof(PointerTrailBuffer, boundsMin), 16u);
    EXPECT_EQ(offsetof(PointerTrailBuffer, boundsMax), 24u);
    EXPECT_EQ(offsetof(PointerTrailBuffer, points), 32u);
}

TEST(AuraLayout, EmptyTrailAndSlotBounds) {
    PointerTrailBuffer trail;
    EXPECT_EQ(trail.count, 0);
    EXPECT_FLOAT_EQ(trail.maxAge, 0.44f);
    for (int i = 0; i < PointerTrailBuffer::capacity; ++i) EXPECT_EQ(trail.pointAt(i), (Float4{0, 0, 0, 0}));

    trail.setPoint(23, {1, 2, 3, 4});
    EXPECT_EQ(trail.pointAt(23), (Float4{1, 2, 3, 4}));
    // The whole buffer is copied and compared, so a stray write that lands in another slot or in
    // the header also fails the test. Slot 23 is the last valid one; writes to 24 and -1 are
    // dropped, and reading 24 gives zeros.
    const PointerTrailBuffer before = trail;
    trail.setPoint(24, {9, 9, 9, 9});
    trail.setPoint(-1, {9, 9, 9, 9});
    EXPECT_EQ(trail, before);
    EXPECT_EQ(trail.pointAt(24), (Float4{0, 0, 0, 0}));
}

TEST(AuraLayout, KindFromNotchScale) {
    struct Case {
        float notchScale;
        UniformMode mode;
    };
    const Case cases[] = {{-100.0f, UniformMode::window}, {-102.0f, UniformMode::window},
                          {-99.5f, UniformMode::pointer}, {-2.0f, UniformMode::pointer},
                          {0.0f, UniformMode::bezel},     {0.5f, UniformMode::notch},
                          {2.0f, UniformMode::notch}};
    // One float selects the mode by range: -100 and below is a window, the negative values above
    // that tried here are the pointer, exactly 0 is the bezel and positive values are the notch.
    for (const auto& c : cases) EXPECT_EQ(uniformMode(c.notchScale), c.mode) << c.notchScale;
    EXPECT_STREQ(uniformModeName(UniformMode::window), "window");
}

TEST(AuraLayout, WindowScaleEncoding) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The backing scale is stored as -100 minus the scale, so 2 becomes -102. A scale below 1 or
    // one that is not finite counts as 1, which gives -101 and keeps the result inside the window
    // range.
    EXPECT_FLOAT_EQ(windowNotchScale(2), -102.0f);
    EXPECT_FLOAT_EQ(windowNotchScale(0.5), -101.0f);
    EXPECT_FLOAT_EQ(windowNotchScale(nan), -101.0f);
    EXPECT_FLOAT_EQ(windowNotchScale(inf), -101.0f);
    EXPECT_FLOAT_EQ(windowBackingScale(-102.0f), 2.0f);
    EXPECT_FLOAT_EQ(windowBackingScale(-50.0f), 1.0f);
    // Decoding has the same floor: -100 would mean a scale of 0 and is raised to 1. A value
    // outside the window range, such as -50, also gives 1.
    EXPECT_FLOAT_EQ(windowBackingScale(-100.0f), 1.0f);
}

TEST(AuraLayout, FadingWindowHaloHeadroomCode) {
    // Below full strength the two arguments share one negative number: 0.5 with headroom 2 gives
    // -(0.5 + 1), and with headroom 1 gives -0.5.
    EXPECT_FLOAT_EQ(windowHaloHeadroomCode(0.5f, 2.0f), -1.5f);
    EXPECT_FLOAT_EQ(windowHaloHeadroomCode(0.5f, 1.0f), -0.5f);
    // Zero strength is stored as 0.001, so the code stays negative and cannot be mistaken for a
    // plain headroom. From 0.999 up the headroom is passed on unchanged, and NaN counts as zero
    // strength.
    EXPECT_FLOAT_EQ(windowHaloHeadroomCode(0.0f, 2.0f), -1.001f);
    EXPECT_FLOAT_EQ(windowHaloHeadroomCode(0.0f, 1.0f), -0.001f);
    EXPECT_FLOAT_EQ(windowHaloHeadroomCode(0.999f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(windowHaloHeadroomCode(1.0f, 1.6f), 1.6f);
    EXPECT_FLOAT_EQ(windowHaloHeadroomCode(std::nanf(""), 1.0f), -0.001f);
}
