#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Text and colour helpers shared by the whole application: the store, the preferences model, the hook bridge and
// the setup prompts all turn free text into stored identifiers and colours through these. All texts are UTF-8.
// Pure functions, safe on any thread.
namespace vo {

// Full Unicode upper-casing of the whole text. (Trimming and lower-casing: engine/Text.h.)
std::string uppercasedText(const std::string& text);

// The number of user-perceived characters (grapheme clusters) of the text.
std::size_t characterCount(const std::string& text);

// The first `count` user-perceived characters of the text (all of it when it is shorter).
std::string prefixCharacters(const std::string& text, std::size_t count);

// The text without control characters (NUL, line breaks, escape, ...) and invisible format characters
// (bidirectional overrides, zero-width marks), wherever they stand; invalid UTF-8 is dropped too. What arrives
// from outside and is later shown in the studio or written to a file goes through this.
std::string withoutControlCharacters(const std::string& text);

// The first `maxCharacters` user-perceived characters of the text, further cut to at most `maxBytes` bytes at a
// character boundary (at a code-point boundary when even the first character is longer, as a letter with
// thousands of combining marks is).
std::string boundedText(const std::string& text, std::size_t maxCharacters, std::size_t maxBytes);

// An outside value as a note may quote it: cleaned, trimmed, and at most a short prefix, marked with "…" when
// cut.
std::string quotedPrefix(const std::string& text);

// Outside text set among our own words: wrapped in a first-strong isolate (U+2068 ... U+2069), so that its
// writing direction neither takes from nor spills into the words around it. Empty text stays empty.
std::string isolated(const std::string& text);

// The identifier of a custom harness made from whatever was typed or sent: lower case a-z, 0-9 and single inner
// dashes, at most 32 characters; empty when the text holds no ASCII letter or digit.
std::string agentSlug(const std::string& text);

// The parts in order with the separator between each two (", " unless given); empty for no parts.
std::string joinedText(const std::vector<std::string>& parts, const std::string& separator = ", ");

// A readable name for a slug: pieces between "-" and "_" (empty ones dropped), each with its first character
// upper-cased, joined with single blanks.
std::string displayNameFromSlug(const std::string& slug);

// "#RRGGBB" with upper-case digits for a colour written as 3 or 6 hexadecimal digits with an optional "#";
// none for anything else.
std::optional<std::string> normalizedHexColor(const std::string& text);

// normalizedHexColor of each entry, invalid entries dropped, order and duplicates kept.
std::vector<std::string> normalizedHexColors(const std::vector<std::string>& texts);

// The colour moved `amount` (clamped to 0...1) of the way to white, "#RRGGBB"; none when the text is no colour.
// An amount that is not a number counts as 0.
std::optional<std::string> lightenedHexColor(const std::string& hex, double amount);

} // namespace vo
