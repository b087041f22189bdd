#include "engine/Text.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cstdint>

namespace vo {
namespace {

// Decodes one UTF-8 sequence starting at `i`; gives its length and code point, or length 1 and an impossible
// code point for a byte that does not start a valid sequence.
struct Decoded {
    std::size_t length;
    char32_t codePoint;
};

Decoded decodeAt(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {1, b0};
    std::size_t len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else
        return {1, 0xFFFFFFFF};
    if (i + len > s.size()) return {1, 0xFFFFFFFF};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {1, 0xFFFFFFFF};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {len, cp};
}

bool isWhitespaceOrNewline(char32_t cp) {
    if (cp > 0x10FFFF) return false;
    return QChar::isSpace(static_cast<char32_t>(cp));
}

} // namespace

std::string trimmedWhitespace(std::string_view text) {
    // Forward: skip leading separators.
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto d = decodeAt(text, begin);
        if (!isWhitespaceOrNewline(d.codePoint)) break;
        begin += d.length;
    }
    // Walk the remainder once, remembering where the last non-separator ends.
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        const auto d = decodeAt(text, i);
        i += d.length;
        if (!isWhitespaceOrNewline(d.codePoint)) end = i;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string lowercased(std::string_view text) {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    const QByteArray lowered = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toUtf8();
    return std::string(lowered.constData(), static_cast<std::size_t>(lowered.size()));
}

std::string trimmedLowercased(std::string_view text) { return lowercased(trimmedWhitespace(text)); }

} // namespace vo
