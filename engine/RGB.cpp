/*
 * Turns colour text into channel values and back into one canonical spelling. Parsing normalises
 * the text, checks every digit and expands the short form before any arithmetic, and the results
 * pass through the same clamp as computed colours. Lists reuse the single-colour parser and
 * formatter for each entry, so equal colours written differently come out as equal strings.
 * Failure is reported as an empty optional.
 */
#include "engine/RGB.h"

#include "engine/Text.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace vo {
namespace {

// Upper-case letters give -1, so callers must lower-case the text first, as fromHex does.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int channelByte(double channel) { return static_cast<int>(std::lround(channel * 255.0)); }

} // namespace

double clampUnit(double value) {
    // Written so that NaN fails the "above 0" test and lands on 0: a NaN channel would otherwise survive the
    // clamp and break the formatter.
    if (!(value > 0.0)) return 0.0;
    if (value > 1.0) return 1.0;
    return value;
}

RGB RGB::clamped(double r, double g, double b) {
    RGB c;
    c.r_ = clampUnit(r);
    c.g_ = clampUnit(g);
    c.b_ = clampUnit(b);
    return c;
}

std::optional<RGB> RGB::fromHex(std::string_view text) {
    std::string s = trimmedLowercased(text);
    std::string_view digits = s;
    // The order matters: "#0xff0000" parses, while "0x#ff0000" fails at the digit check because
    // "#" is still there.
    if (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.starts_with("0x")) digits.remove_prefix(2);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (hexDigitValue(c) < 0) return std::nullopt;

    std::string six;
    switch (digits.size()) {
    case 3:
        // Each digit is doubled, so "f80" becomes "ff8800".
        for (char c : digits) six.append(2, c);
        break;
    case 6: six = std::string(digits); break;
    case 8:
        six = std::string(digits.substr(0, 6)); // the alpha byte is ignored
        break;
    default: return std::nullopt;
    }
    // For "ff8800", pair(2) is 8 * 16 + 8 = 136, a green channel of about 0.533.
    auto pair = [&](int i) { return hexDigitValue(six[i]) * 16 + hexDigitValue(six[i + 1]); };
    return clamped(pair(0) / 255.0, pair(2) / 255.0, pair(4) / 255.0);
}

std::string RGB::hexString() const {
    // Exactly "#", six digits and the terminator; this fits because clamped channels never need
    // more than two digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channelByte(r_), channelByte(g_), channelByte(b_));
    return buffer;
}

RGB RGB::mixed(const RGB& other, double amount) const {
    const double t = clampUnit(amount);
    return clamped(r_ + (other.r_ - r_) * t, g_ + (other.g_ - g_) * t, b_ + (other.b_ - b_) * t);
}

std::ostream& operator<<(std::ostream& out, const RGB& colour) {
    return out << colour.hexString() << " (" << colour.r() << ", " << colour.g() << ", " << colour.b() << ")";
}

std::optional<std::vector<std::string>> RGB::parseColorList(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = trimmedWhitespace(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // Empty entries are skipped, so "#f00,,#0f0," yields two colours.
        if (!piece.empty()) pieces.push_back(piece);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (pieces.empty()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(pieces.size());
    for (const auto& piece : pieces) {
        const auto colour = fromHex(piece);
        if (!colour) return std::nullopt;
        out.push_back(colour->hexString());
    }
    return out;
}

} // namespace vo
