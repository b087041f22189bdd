#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo {

// The one colour type of the system. Outside the renderer colours travel as "#RRGGBB" text; this is the one
// place where such text is parsed, normalised and written back.
//
// Every way of making a value clamps each channel to 0...1 (a channel that is not a number becomes 0), so a
// stored channel is always finite and in range.
class RGB {
public:
    // Black.
    constexpr RGB() = default;

    // Each channel clamped: at or below 0 (or not a number) gives 0, above 1 gives 1.
    static RGB clamped(double r, double g, double b);

    // Parses "#RGB", "#RRGGBB" or "#RRGGBBAA" (alpha ignored), with an optional "#" and then an optional "0x",
    // in any case, with white space around it. Anything else gives no value.
    static std::optional<RGB> fromHex(std::string_view text);

    // Comma-separated colours to their normalised "#RRGGBB" forms, in order; no value when no colour is given
    // or any entry is not a colour.
    static std::optional<std::vector<std::string>> parseColorList(std::string_view text);

    // "#RRGGBB", upper-case, each channel times 255 rounded half away from zero.
    std::string hexString() const;

    // This colour moved toward `other` by `amount` clamped to 0...1 (0 gives this colour, 1 the other).
    RGB mixed(const RGB& other, double amount) const;

    double r() const { return r_; }
    double g() const { return g_; }
    double b() const { return b_; }

    friend bool operator==(const RGB&, const RGB&) = default;

private:
    double r_ = 0.0;
    double g_ = 0.0;
    double b_ = 0.0;
};

// "#RRGGBB (r, g, b)", for diagnostics and test output.
std::ostream& operator<<(std::ostream& out, const RGB& colour);

// The clamp every channel goes through: 0 for values at or below 0 and for NaN, 1 above 1.
double clampUnit(double value);

} // namespace vo
