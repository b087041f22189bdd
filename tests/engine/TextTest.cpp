#include "engine/Text.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

TEST(Text, TrimsUnicodeBlanksAndLineBreaksOnlyAtTheEnds) {
    struct Case {
        std::string in, out;
    } const cases[] = {
        {" \t\r\n a b \v\f", "a b"},
        {"\u00a0\u2003x\u3000", "x"}, // no-break, em and ideographic spaces
        {"\u0085x\u2028\u2029", "x"}, // next line, line and paragraph separators
        {"\u200bx", "\u200bx"},       // a zero-width space is not white space
        {"a\xff ", "a\xff"},          // a stray byte is kept
        {"\xc3", "\xc3"},             // a truncated sequence is kept
        {"", ""},
        {" \n ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(trimmedWhitespace(c.in), c.out) << c.in;
}

TEST(Text, LowerCases) {
    EXPECT_EQ(lowercased("ABC-def_1"), "abc-def_1");
    EXPECT_EQ(lowercased("ÄÖÜ Σ"), "äöü σ");
    EXPECT_EQ(trimmedLowercased("  OFF \n"), "off");
}

} // namespace
} // namespace vo
