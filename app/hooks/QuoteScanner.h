#pragma once
// Which characters of a TOML or YAML text are code and which sit inside a quoted string or a comment, for the text
// editors that must find brackets, keys and comments without being fooled by the same characters in a string.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vo::hooktext {

enum class QuoteDialect {
    // "…" with backslash escapes, '…' literal, """…""" and '''…''' spanning lines; "#" starts a comment anywhere.
    toml,
    // "…" with backslash escapes, '…' with '' standing for one quote; "#" starts a comment only at the start of
    // the text or after a blank or a tab.
    yaml,
};

// Scans line after line, carrying a multi-line string over to the next line; a one-line string still open at the
// end of its line ends there (anything else is not valid in either format).
class QuoteScanner {
public:
    explicit QuoteScanner(QuoteDialect dialect) : dialect_(dialect) {}

    // Calls `code(index, character)` for every character of `line` outside strings and comments. Answers where a
    // comment starts, or npos.
    std::size_t scanLine(std::string_view line, const std::function<void(std::size_t, char)>& code = {});

    // Inside a multi-line string that an earlier line opened.
    bool insideString() const { return state_ != State::code; }

private:
    enum class State { code, basic, literal, multiBasic, multiLiteral };
    QuoteDialect dialect_;
    State state_ = State::code;
};

// The text up to a YAML comment ("# …" outside quotes), unchanged when it has none.
std::string strippingYamlComment(std::string_view text);

} // namespace vo::hooktext
