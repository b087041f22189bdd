/*
 * Walks a line character by character through a small state machine that separates code from
 * quoted strings and finds where a comment begins. The state outlives the call, so the lines of
 * one text must be fed in order to one scanner, and a new text needs a new scanner. Only TOML's
 * triple-quoted strings carry over to the next line. The YAML helper treats its text as a single
 * line and cuts it at the position the scan reports.
 */
#include "app/hooks/QuoteScanner.h"

namespace vo::hooktext {

// The callback gets neither the quotes that delimit strings nor the "#" and what follows it. An
// empty callback is allowed and is tested before the call, as calling an empty std::function would
// throw.
std::size_t QuoteScanner::scanLine(std::string_view line, const std::function<void(std::size_t, char)>& code) {
    const bool toml = dialect_ == QuoteDialect::toml;
    auto opensTriple = [&](std::size_t i, const char* quotes) { return toml && line.compare(i, 3, quotes) == 0; };
    // After a closing triple quote, up to two more quotes still belong to the string: answers the last index.
    auto closeTriple = [&](std::size_t i, char quote) {
        while (i + 3 < line.size() && line[i + 3] == quote) ++i;
        // The answer is the index of the last quote, because the loop's own ++i then steps past
        // it. For x""""" with the string closing at index 1, i moves to 3 and the answer is 5.
        state_ = State::code;
        return i + 2;
    };
    std::size_t comment = std::string_view::npos;
    for (std::size_t i = 0; i < line.size() && comment == std::string_view::npos; ++i) {
        const char c = line[i];
        switch (state_) {
        case State::code:
            // In YAML a#b holds no comment, while a #b has one at index 2. In TOML both do.
            if (c == '#' && (toml || i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
                comment = i;
            else if (opensTriple(i, "\"\"\""))
                state_ = State::multiBasic, i += 2;
            else if (opensTriple(i, "'''"))
                state_ = State::multiLiteral, i += 2;
            else if (c == '"')
                state_ = State::basic;
            else if (c == '\'')
                state_ = State::literal;
            else if (code)
                code(i, c);
            break;
        case State::basic:
            // Skipping the escaped character keeps \" from closing the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                state_ = State::code;
            break;
        case State::literal:
            if (c != '\'') break;
            if (!toml && i + 1 < line.size() && line[i + 1] == '\'')
                ++i; // YAML's '' inside single quotes
            else
                state_ = State::code;
            break;
        case State::multiBasic:
            // A backslash at the end of the line moves i past the end, which just stops the loop;
            // the string stays open for the next line.
            if (c == '\\')
                ++i;
            else if (line.compare(i, 3, "\"\"\"") == 0)
                i = closeTriple(i, '"');
            break;
        case State::multiLiteral:
            if (line.compare(i, 3, "'''") == 0) i = closeTriple(i, '\'');
            break;
        }
    }
    // Without this reset a stray quote, such as an apostrophe in plain YAML text, would turn the
    // following lines inside out.
    if (state_ == State::basic || state_ == State::literal) state_ = State::code;
    return comment;
}

std::string strippingYamlComment(std::string_view text) {
    QuoteScanner scanner(QuoteDialect::yaml);
    // With no comment the scan answers npos, and substr then takes the whole text. Blanks before
    // the "#" stay: a: "x # y" # z becomes a: "x # y" with its trailing blank.
    return std::string(text.substr(0, scanner.scanLine(text)));
}

} // namespace vo::hooktext
