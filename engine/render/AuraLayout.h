#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace vo {

using Float4 = std::array<float, 4>;

// The two blocks of bytes every glow draw hands to the fragment stage. They are a binary format shared by the
// CPU and the shader (std140 uniform blocks): field order, widths and offsets are fixed.
namespace AuraLayout {

// The uniform block, 192 bytes (the shader's `Uniforms` block).
struct Uniforms {
    float resolution[2] = {0, 0}; // drawable size in pixels
    float time = 0;               // seconds since the glow started, pauses excluded
    float duration = 0;           // seconds; negative means held
    std::int32_t colorCount = 1;  // palette entries in use, 1…8
    std::int32_t reduceMotion = 0;
    float edrHeadroom = 1;  // 1 on a standard-range surface; negative codes for a fading window halo
    float cornerRadius = 0; // pixels
    Float4 notchRect{};     // geometry vector, meaning per kind of surface
    std::int32_t motionStyle = 0;
    std::int32_t lightMode = 0;
    float greenlightTime = -1;
    float notchScale = 0; // the kind of surface and its backing scale
    std::array<Float4, 8> colors{};
};

// The kinds of surface, told apart by the sign and size of `notchScale`.
enum class UniformMode { notch, bezel, pointer, window };

// At most −100 is a window halo, above 0 a notch halo, below 0 a pointer ribbon, exactly 0 the bezel wash.
UniformMode uniformMode(float notchScale);
const char* uniformModeName(UniformMode mode);

inline constexpr std::size_t uniformsByteCount = 192;
inline constexpr std::size_t pointerTrailByteCount = 416;
inline constexpr std::size_t notchRectOffset = 32;
inline constexpr std::size_t notchScaleOffset = 60;
inline constexpr float windowScaleSentinel = -100.0f;

// backing scale → −(100 + s), s = the scale when finite and at least 1, else 1.
float windowNotchScale(double backingScale);
// notchScale → max(−100 − notchScale, 1).
float windowBackingScale(float notchScale);

// The edrHeadroom value a window halo at `visibility` sends: the surface's own headroom once visibility reaches
// 0.999, otherwise a negative fade code (−(v + 1) on an extended-range surface, −v on a standard one).
float windowHaloHeadroomCode(float visibility, float itemHeadroom);

} // namespace AuraLayout

// The pointer trail, 416 bytes (the shader's `PointerTrail` block). Points are relative to the item's screen
// centre, Y up, in points: (x, y, age in seconds, width scale), newest first.
struct PointerTrailBuffer {
    static constexpr int capacity = 24;

    std::int32_t count = 0; // 0 means no trail: the shader draws nothing
    float maxAge = 0.44f;
    float restAmount = 0;
    float speedNorm = 0;
    float boundsMin[2] = {0, 0};
    float boundsMax[2] = {0, 0};
    std::array<Float4, capacity> points{};

    // The point vector of a slot; a slot outside 0…23 gives the zero vector.
    Float4 pointAt(int slot) const;
    // Stores a point vector; a slot outside 0…23 is ignored.
    void setPoint(int slot, const Float4& point);

    bool operator==(const PointerTrailBuffer&) const = default;
};

static_assert(sizeof(AuraLayout::Uniforms) == AuraLayout::uniformsByteCount);
static_assert(offsetof(AuraLayout::Uniforms, notchRect) == AuraLayout::notchRectOffset);
static_assert(offsetof(AuraLayout::Uniforms, notchScale) == AuraLayout::notchScaleOffset);
static_assert(offsetof(AuraLayout::Uniforms, colors) == 64);
static_assert(sizeof(PointerTrailBuffer) == AuraLayout::pointerTrailByteCount);
static_assert(offsetof(PointerTrailBuffer, points) == 32);

} // namespace vo
