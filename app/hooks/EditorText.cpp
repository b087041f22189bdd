/*
 * Text helpers for editing configuration files line by line without disturbing the user's layout.
 * Text is split into lines that lose their breaks, changed as a list, and joined with plain "\n";
 * keepLineEnds then compares the result with the original and puts the original breaks back.
 * EditedLines records where lines were taken out or put in, so that its tidying touches only the
 * blank runs next to an edit. Trimming works on whole UTF-8 scalars, so Unicode spaces count and
 * no character is cut in half.
 */
#include "app/hooks/EditorText.h"

#include <algorithm>
#include <optional>

namespace vo::hooktext {
namespace {

// Decodes one UTF-8 scalar at `i`; malformed bytes come back as themselves (never a space).
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Gives the six payload bits of the byte k places on, or -1 when the text ends there or the
    // byte is no continuation. The callers ask in order and stop at the first -1.
    auto cont = [&](std::size_t k) -> int {
        if (i + k >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        length = 1;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        const int c1 = cont(1);
        if (c1 >= 0) {
            length = 2;
            return (char32_t(b0 & 0x1F) << 6) | char32_t(c1);
        }
    } else if ((b0 & 0xF0) == 0xE0) {
        const int c1 = cont(1), c2 = c1 >= 0 ? cont(2) : -1;
        if (c2 >= 0) {
            length = 3;
            // For example E3 80 80 gives 3 << 12 with zeros below it, which is U+3000, the
            // ideographic space.
            return (char32_t(b0 & 0x0F) << 12) | (char32_t(c1) << 6) | char32_t(c2);
        }
    } else if ((b0 & 0xF8) == 0xF0) {
        const int c1 = cont(1), c2 = c1 >= 0 ? cont(2) : -1, c3 = c2 >= 0 ? cont(3) : -1;
        if (c3 >= 0) {
            length = 4;
            return (char32_t(b0 & 0x07) << 18) | (char32_t(c1) << 12) | (char32_t(c2) << 6) | char32_t(c3);
        }
    }
    // A byte that starts no complete sequence counts as U+FFFD with length 1. The length lets a
    // scan move on, and as neither space test accepts U+FFFD, trimming stops there.
    length = 1;
    return 0xFFFD;
}

// Length in bytes of the scalar that ends at `end` (exclusive).
std::size_t lastScalarStart(std::string_view s, std::size_t end) {
    // Returns an index, not a length: it steps back over at most three continuation bytes to where
    // the scalar should begin. `end` must be greater than 0.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    return start;
}

template <typename Pred> std::string trimWith(std::string_view text, Pred pred) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t len = 0;
        if (!pred(decodeAt(text, begin, len))) break;
        begin += len;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = lastScalarStart(text, end);
        std::size_t len = 0;
        const char32_t c = decodeAt(text, start, len);
        // The scalar must reach exactly to `end`. With a space followed by a stray 0x80, the step
        // back lands on the space, whose length of 1 falls short; without this test the stray byte
        // would be trimmed along with it.
        if (start + len != end || !pred(c)) break;
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

} // namespace

bool isSpaceScalar(char32_t c) {
    // The range stops at U+200A, so the zero-width space U+200B is not a space here.
    return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isSpaceOrNewlineScalar(char32_t c) {
    return isSpaceScalar(c) || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::string trimSpaces(std::string_view text) { return trimWith(text, isSpaceScalar); }
std::string trimSpacesAndNewlines(std::string_view text) { return trimWith(text, isSpaceOrNewlineScalar); }

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            // A final break does not add an empty line: "a\n" gives one line, while "a\n\n" gives
            // "a" and "".
            if (start < text.size()) lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    for (auto& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    // The result ends in a break whatever the list holds, so even an empty list gives "\n".
    out += '\n';
    return out;
}

// Spaces and tabs count as blank, but a leftover "\r" does not; splitLines has already dropped
// that one.
bool isBlankLine(std::string_view line) { return trimSpaces(line).empty(); }

namespace {

struct EndedLine {
    std::string_view text; // without its break
    std::string_view end;  // "\r\n", "\n" or "" (the last line of a text without a final break)
};

// The views point into `text`, which must outlive them. Unlike splitLines, this remembers each
// break, and a "\r" without a "\n" after it stays in the line's text.
std::vector<EndedLine> endedLines(std::string_view text) {
    std::vector<EndedLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back({text.substr(start), {}});
            break;
        }
        const bool crlf = nl > start && text[nl - 1] == '\r';
        const std::size_t textEnd = crlf ? nl - 1 : nl;
        lines.push_back({text.substr(start, textEnd - start), text.substr(textEnd, nl + 1 - textEnd)});
        start = nl + 1;
    }
    return lines;
}

// For each line of `b`, the index of the line of `a` it is kept from (a longest common subsequence by Myers'
// method: time and memory grow with the number of lines the edit changed, which is a handful), or none for a line
// the edit wrote.
std::vector<std::optional<std::size_t>> keptFrom(const std::vector<EndedLine>& a, const std::vector<EndedLine>& b) {
    // x counts lines of `a`, y lines of `b`, and k = x - y names a diagonal. The offset makes k
    // usable as an index, with room for the neighbours k - 1 and k + 1 at both ends.
    const long n = long(a.size()), m = long(b.size()), offset = n + m + 1;
    std::vector<long> v(std::size_t(2 * offset + 1), 0);
    // trace[d]: the furthest x on every diagonal k in [-d, d] before step d, at index k + d.
    std::vector<std::vector<long>> trace;
    long found = -1;
    for (long d = 0; d <= n + m && found < 0; ++d) {
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
        for (long k = -d; k <= d; k += 2) {
            // Takes the neighbour that got further: from k + 1 a line of `b` is inserted and x
            // stays, from k - 1 a line of `a` is dropped and x grows by one.
            long x = (k == -d || (k != d && v[std::size_t(offset + k - 1)] < v[std::size_t(offset + k + 1)]))
                         ? v[std::size_t(offset + k + 1)]
                         : v[std::size_t(offset + k - 1)] + 1;
            long y = x - k;
            while (x < n && y < m && a[std::size_t(x)].text == b[std::size_t(y)].text) ++x, ++y;
            v[std::size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    std::vector<std::optional<std::size_t>> kept(b.size());
    long x = n, y = m;
    // Walks back from the end, one edit per step; the equal lines passed on the way are the kept
    // ones. For a = A, B and b = A, X, B one edit is found, and the result is 0, none, 1.
    for (long d = found; d > 0; --d) {
        const std::vector<long>& prev = trace[std::size_t(d)];
        auto at = [&](long k) { return prev[std::size_t(k + d)]; };
        const long k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const long prevK = down ? k + 1 : k - 1;
        const long prevX = at(prevK), prevY = prevX - prevK;
        while (x > prevX && y > prevY) kept[std::size_t(--y)] = std::size_t(--x);
        x = prevX, y = prevY;
    }
    while (x > 0 && y > 0) kept[std::size_t(--y)] = std::size_t(--x);
    return kept;
}

} // namespace

// With "a\r\nb\r\nc\n" edited to "a\nx\nb\nc\n", the kept lines get their own breaks back and the
// new x gets the commoner "\r\n", while c keeps its "\n".
std::string keepLineEnds(std::string_view original, std::string_view edited) {
    const std::vector<EndedLine> before = endedLines(original);
    const std::vector<EndedLine> after = endedLines(edited);
    if (after.empty()) return std::string(edited);
    std::size_t crlf = 0, lf = 0;
    for (const EndedLine& line : before) {
        if (line.end == "\r\n") ++crlf;
        if (line.end == "\n") ++lf;
    }
    // A tie, or an original without breaks, falls to "\n".
    const std::string_view usual = crlf > lf ? "\r\n" : "\n";
    const bool finalBreak = before.empty() || !before.back().end.empty();
    const auto kept = keptFrom(before, after);
    std::string out;
    out.reserve(edited.size() + after.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        out += after[i].text;
        // An original whose last line had no break keeps that trait, whichever line is last now.
        if (i + 1 == after.size() && !finalBreak) break;
        // A kept line can lack a break when it was the original's last; with a line after it now,
        // it takes the usual one.
        out += kept[i] && !before[*kept[i]].end.empty() ? before[*kept[i]].end : usual;
    }
    return out;
}

// cutBefore_ is sized from lines_, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so lines_ must be declared first.
EditedLines::EditedLines(std::vector<std::string> lines) : lines_(std::move(lines)), cutBefore_(lines_.size(), false) {}

// cutBefore_[i] marks an edit at the boundary just before line i. The boundary after the last line
// has no such slot, hence the separate flag.
void EditedLines::markCut(std::size_t index) {
    if (index < cutBefore_.size())
        cutBefore_[index] = true;
    else
        cutAtEnd_ = true;
}

void EditedLines::erase(std::size_t index, std::size_t count) {
    if (index >= lines_.size()) return;
    // Clamped by subtraction, so a huge count cannot overflow index + count.
    count = std::min(count, lines_.size() - index);
    lines_.erase(lines_.begin() + index, lines_.begin() + index + count);
    cutBefore_.erase(cutBefore_.begin() + index, cutBefore_.begin() + index + count);
    markCut(index);
}

void EditedLines::insert(std::size_t index, const std::vector<std::string>& newLines) {
    index = std::min(index, lines_.size());
    lines_.insert(lines_.begin() + index, newLines.begin(), newLines.end());
    // Each new line is marked, and markCut then marks the line that follows them, so blanks on
    // both sides of the insertion count as touched.
    cutBefore_.insert(cutBefore_.begin() + index, newLines.size(), true);
    markCut(index + newLines.size());
}

// Erasing X from "a", "", X, "", "b" leaves two blanks with a cut between them, and they become
// one. A touched run at the end of the text is dropped entirely; an untouched run is copied as it
// stands.
void EditedLines::tidyTouchedBlankRuns() {
    std::vector<std::string> out;
    std::vector<bool> outCuts;
    const std::size_t n = lines_.size();
    std::size_t i = 0;
    while (i < n) {
        if (!isBlankLine(lines_[i])) {
            out.push_back(lines_[i]);
            outCuts.push_back(cutBefore_[i]);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && isBlankLine(lines_[end])) ++end;
        // The boundary behind the run counts too, since a line erased right after the blanks
        // leaves its mark there.
        bool touched = end == n ? cutAtEnd_ : cutBefore_[end];
        for (std::size_t k = i; k < end && !touched; ++k) touched = cutBefore_[k];
        if (!touched) {
            for (std::size_t k = i; k < end; ++k) {
                out.push_back(lines_[k]);
                outCuts.push_back(cutBefore_[k]);
            }
        } else if (end != n) {
            out.push_back(lines_[i]);
            outCuts.push_back(true);
        }
        i = end;
    }
    lines_ = std::move(out);
    cutBefore_ = std::move(outCuts);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty `from` matches everywhere, so the loop would not end.
    if (from.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips what was just put in, so `to` may contain `from`: replacing "a" by "aa" in "aba"
        // gives "aabaa".
        pos += to.size();
    }
    return text;
}

} // namespace vo::hooktext
