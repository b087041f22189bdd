/*
 * Cleans, cuts and rewrites UTF-8 text, and normalises colours. Text work converts to QString and
 * back, so three measures meet here: positions in UTF-16 units, limits in grapheme clusters, and
 * sizes in UTF-8 bytes. Mixing them up would cut characters apart. Colour helpers all pass through
 * normalizedHexColor first and can then rely on a "#" followed by six digits.
 */
#include "app/core/StringHelpers.h"

#include "engine/Text.h"

#include <QChar>

#include <QList>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vo {
namespace {

// The length is passed explicitly so that a NUL inside the text does not end it.
QString toQ(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string fromQ(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Position (in UTF-16 units) after the first `count` grapheme clusters of `text`.
qsizetype graphemePrefixEnd(const QString& text, std::size_t count) {
    // Needed because the loop counts before it compares: a count of 0 would never match and the
    // whole text would be returned.
    if (count == 0) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::size_t seen = 0;
    for (qsizetype pos = finder.toNextBoundary(); pos != -1; pos = finder.toNextBoundary()) {
        if (++seen == count) return pos;
    }
    return text.size();
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Expects a character that isHexDigit accepts; anything else falls into the last line and gives a
// meaningless number. 'B' gives 11.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - 'a' + 10;
}

// "--ab-c-" becomes "ab-c": inner dashes stay. A text of nothing but dashes becomes empty.
void trimDashes(std::string& s) {
    const auto first = s.find_first_not_of('-');
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    const auto last = s.find_last_not_of('-');
    s = s.substr(first, last - first + 1);
}

} // namespace

std::string joinedText(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

std::string uppercasedText(const std::string& text) { return fromQ(toQ(text).toUpper()); }

std::size_t characterCount(const std::string& text) {
    const QString q = toQ(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, q);
    std::size_t count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

std::string prefixCharacters(const std::string& text, std::size_t count) {
    const QString q = toQ(text);
    return fromQ(q.left(graphemePrefixEnd(q, count)));
}

std::string withoutControlCharacters(const std::string& text) {
    const QString q = toQ(text); // invalid sequences become U+FFFD
    QString kept;
    kept.reserve(q.size());
    // Goes by code point, because a character beyond U+FFFF takes two QChars whose categories say
    // nothing about it.
    for (uint scalar : q.toUcs4()) {
        const char32_t u = scalar;
        const auto category = QChar::category(u);
        // A U+FFFD that was in the text from the start is dropped along with those that stand for
        // invalid bytes. The zero-width joiner is a format character, so an emoji joined from
        // several falls apart into its pieces.
        if (category == QChar::Other_Control || category == QChar::Other_Format || u == 0xFFFD) continue;
        kept += QString::fromUcs4(&u, 1);
    }
    return fromQ(kept);
}

std::string boundedText(const std::string& text, std::size_t maxCharacters, std::size_t maxBytes) {
    const QString q = toQ(text);
    qsizetype end = graphemePrefixEnd(q, maxCharacters);
    // Here the character limit alone is enough. The slower search below runs just for texts that
    // are still too long in bytes.
    if (std::size_t(q.left(end).toUtf8().size()) <= maxBytes) return fromQ(q.left(end));
    // Too many bytes: the longest run of whole characters that fits.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, q);
    qsizetype fits = 0;
    // Grows the prefix one cluster at a time and remembers the last that fitted. For "ééé" with
    // limits of 3 characters and 5 bytes, the sizes are 2, 4 and 6, so the result is "éé".
    for (qsizetype pos = finder.toNextBoundary(); pos != -1 && pos <= end; pos = finder.toNextBoundary()) {
        if (std::size_t(q.left(pos).toUtf8().size()) > maxBytes) break;
        fits = pos;
    }
    if (fits > 0) return fromQ(q.left(fits));
    // Not even one character fits: whole code points.
    std::string out;
    // Adding whole code points keeps the output valid UTF-8. If the first one is already too
    // large, the result is empty.
    for (uint scalar : q.left(end).toUcs4()) {
        const char32_t u = scalar;
        const QByteArray piece = QString::fromUcs4(&u, 1).toUtf8();
        if (out.size() + std::size_t(piece.size()) > maxBytes) break;
        out.append(piece.constData(), std::size_t(piece.size()));
    }
    return out;
}

std::string quotedPrefix(const std::string& text) {
    constexpr std::size_t kCharacters = 40;
    constexpr std::size_t kBytes = 160;
    // Cleaning comes before trimming, since removing a control character can expose blanks at the
    // ends, and before cutting, so that invisible characters use up none of the limit.
    const std::string clean = trimmedWhitespace(withoutControlCharacters(text));
    const std::string cut = boundedText(clean, kCharacters, kBytes);
    // The cut is a prefix of the cleaned text, so a smaller size means something was left out. The
    // mark is added on top of the limit: its 3 bytes can bring the result to 163.
    return cut.size() < clean.size() ? cut + "…" : cut;
}

std::string agentSlug(const std::string& text) {
    // Walk by Unicode scalar after lower-casing: a precomposed accented letter is dropped whole, while a base
    // letter followed by a combining accent keeps the letter.
    const QList<uint> scalars = toQ(text).toLower().toUcs4();
    std::string slug;
    slug.reserve(static_cast<std::size_t>(scalars.size()));
    for (uint u : scalars) {
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            slug.push_back(static_cast<char>(u));
        } else if (u == ' ' || u == '-' || u == '_') {
            // A run of blanks, dashes and underscores gives one dash, while other characters
            // vanish without leaving one: "My  Agent_2!" becomes "my-agent-2", and "a.b" becomes
            // "ab".
            if (slug.empty() || slug.back() != '-') slug.push_back('-');
        }
    }
    trimDashes(slug);
    if (slug.size() > 32) {
        // Cutting by bytes is fine because the slug is pure ASCII by now. The cut can land just
        // after a dash, as with 31 letters followed by "-x", so the ends are trimmed again.
        slug.resize(32);
        trimDashes(slug);
    }
    return slug;
}

std::string displayNameFromSlug(const std::string& slug) {
    const QString q = toQ(slug);
    QString result;
    QString piece;
    auto flush = [&] {
        if (piece.isEmpty()) return;
        // The whole first cluster is upper-cased, so a letter keeps its combining accent. The rest
        // keeps its case: "myAPI-two__3" becomes "MyAPI Two 3".
        const qsizetype firstEnd = graphemePrefixEnd(piece, 1);
        if (!result.isEmpty()) result += QLatin1Char(' ');
        result += piece.left(firstEnd).toUpper();
        result += piece.mid(firstEnd);
        piece.clear();
    };
    for (QChar c : q) {
        if (c == QLatin1Char('-') || c == QLatin1Char('_')) {
            flush();
        } else {
            piece += c;
        }
    }
    // The last piece has no separator after it to trigger the flush.
    flush();
    return fromQ(result);
}

std::optional<std::string> normalizedHexColor(const std::string& text) {
    std::string s = uppercasedText(trimmedWhitespace(text));
    if (s.empty()) return std::nullopt;
    // Removes one "#" at most, so "##fff" is left with four characters and is rejected.
    if (s.front() == '#') s.erase(0, 1);
    if (s.size() != 3 && s.size() != 6) return std::nullopt;
    if (!std::all_of(s.begin(), s.end(), isHexDigit)) return std::nullopt;
    // Each short digit is doubled: "3BF" becomes "33BBFF".
    if (s.size() == 3) s = std::string{s[0], s[0], s[1], s[1], s[2], s[2]};
    return "#" + s;
}

std::vector<std::string> normalizedHexColors(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const auto& text : texts) {
        if (auto colour = normalizedHexColor(text)) out.push_back(*colour);
    }
    return out;
}

std::optional<std::string> lightenedHexColor(const std::string& hex, double amount) {
    const auto normalized = normalizedHexColor(hex);
    if (!normalized) return std::nullopt;
    // NaN is caught first because std::clamp would hand it through, and turning it into an int
    // below is undefined.
    const double t = std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0);
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the "#", so channel i has its digits at 1 + 2i and 2 + 2i; green, for i = 1,
        // is read from 3 and 4.
        const int c = hexValue((*normalized)[1 + 2 * i]) * 16 + hexValue((*normalized)[2 + 2 * i]);
        // Moves the channel by a share of its distance to 255: 0 with an amount of 0.5 gives
        // 127.5, rounded to 128, so "#000000" becomes "#808080". The result stays within 0 to 255,
        // which the two-digit format and the 8-byte buffer rely on.
        channels[i] = static_cast<int>(std::round(c + (255 - c) * t)); // std::round: halves away from zero
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", channels[0], channels[1], channels[2]);
    return std::string(buffer);
}

std::string isolated(const std::string& text) {
    if (text.empty()) return text;
    return "\xE2\x81\xA8" + text + "\xE2\x81\xA9";
}

} // namespace vo
