/*
 * Runs small TOML and YAML snippets through the quote scanner and compares what it reports with
 * hand-written results. The scan() helper feeds all lines of a case, in order, to one scanner and
 * gathers the code characters, comment position and open-string state per line. Because the
 * scanner keeps its state between lines, a multi-line string opened in one line affects the next.
 * A second table checks the function that cuts a comment off a single YAML value.
 */
#include "app/hooks/QuoteScanner.h"

#include <gtest/gtest.h>

#include <vector>

namespace vo::hooktext {
namespace {

// The characters a scanner reports as code, each line's comment position, and whether a string is still open after
// each line.
struct Scan {
    std::vector<std::string> code;
    std::vector<std::size_t> comments;
    std::vector<bool> open;
    bool operator==(const Scan&) const = default;
};

Scan scan(QuoteDialect dialect, const std::vector<std::string_view>& lines) {
    QuoteScanner scanner(dialect);
    Scan out;
    for (const auto line : lines) {
        std::string code;
        // The callback collects characters while scanLine runs, so code is complete only after
        // this statement and is stored afterwards. The returned value is the comment's index in
        // the line, or npos.
        out.comments.push_back(scanner.scanLine(line, [&](std::size_t, char c) { code += c; }));
        out.code.push_back(code);
        out.open.push_back(scanner.insideString());
    }
    return out;
}

constexpr std::size_t none = std::string_view::npos;

TEST(QuoteScanner, FindsCodeOutsideStringsAndComments) {
    struct Case {
        const char* name;
        QuoteDialect dialect;
        std::vector<std::string_view> lines;
        Scan expected;
    };
    const QuoteDialect toml = QuoteDialect::toml, yaml = QuoteDialect::yaml;
    // In the TOML case with a quoted hash, the quotes sit at 4 and 6 and the comment at 8, while
    // the blanks on both sides of the string remain as code. A closing run may be longer than
    // three quotes: with four or five, the extra ones belong to the string. An escaped quote
    // followed by two more does not close it.
    const Case cases[] = {
        {"plain code", toml, {"a = [1]"}, {{"a = [1]"}, {none}, {false}}},
        {"both quotes hide brackets", toml, {"[\"]\", '[']"}, {{"[, ]"}, {none}, {false}}},
        {"escaped quote stays inside", toml, {"\"a \\\" ]\" ]"}, {{" ]"}, {none}, {false}}},
        {"a backslash is literal in single quotes", toml, {"'a \\' ]"}, {{" ]"}, {none}, {false}}},
        {"comment anywhere in TOML", toml, {"a=1#x ]"}, {{"a=1"}, {3}, {false}}},
        {"hash inside a string is no comment", toml, {"a = \"#\" # c"}, {{"a =  "}, {8}, {false}}},
        {"multi-line basic string spans lines",
         toml,
         {"a = \"\"\"", "[x] \\\"\"\" still", "end \"\"\"\" [y]"},
         {{"a = ", "", " [y]"}, {none, none, none}, {true, true, false}}},
        {"multi-line literal string",
         toml,
         {"b = '''", "'' ]", "''''' ]"},
         {{"b = ", "", " ]"}, {none, none, none}, {true, true, false}}},
        {"a one-line string ends with its line",
         toml,
         {"a = \"open", "[t]"},
         {{"a = ", "[t]"}, {none, none}, {false, false}}},
        {"YAML comment needs a blank before it", yaml, {"url: a#b # note"}, {{"url: a#b "}, {9}, {false}}},
        {"YAML comment at the start", yaml, {"# all comment"}, {{""}, {0}, {false}}},
        {"YAML doubled single quote", yaml, {"k: 'it''s # not' # yes"}, {{"k:  "}, {17}, {false}}},
        {"YAML double quotes escape", yaml, {"k: \"a\\\" # b\" #c"}, {{"k:  "}, {13}, {false}}},
        {"YAML has no triple quotes", yaml, {"k: '''", "x: 1"}, {{"k: ", "x: 1"}, {none, none}, {false, false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(scan(c.dialect, c.lines), c.expected) << c.name;
}

TEST(QuoteScanner, StripsYamlComments) {
    // The blank before the hash is kept, so callers get "/bin/hook" with its quotes and a trailing
    // space. A hash with no blank before it, as in plain#text, is part of the value.
    const std::pair<const char*, const char*> rows[] = {
        {"\"/bin/hook\" # ours", "\"/bin/hook\" "},
        {"'a # b' # c", "'a # b' "},
        {"plain#text", "plain#text"},
        {"", ""},
        {"#", ""},
    };
    for (const auto& [in, out] : rows) EXPECT_EQ(strippingYamlComment(in), out) << in;
}

} // namespace
} // namespace vo::hooktext
