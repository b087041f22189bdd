#pragma once
#include <string>
#include <string_view>

namespace vo {

// Removes white space and line breaks (every Unicode separator, the ASCII controls 0x09-0x0D and U+0085) from
// both ends of UTF-8 text. Inner characters and bytes that are not valid UTF-8 are kept as they are.
std::string trimmedWhitespace(std::string_view text);

// Lower-cases UTF-8 text with the Unicode case mapping (ASCII text stays byte for byte the same length).
std::string lowercased(std::string_view text);

// The two above, trimming first: the normal form of every loose word the engine accepts.
std::string trimmedLowercased(std::string_view text);

} // namespace vo
