#pragma once
// Independent readers of the three configuration formats, each giving the document as a JSON value so that the
// edit guard can compare documents of any format the same way. They only judge: no editor writes through them.
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace vo::configreaders {

// Deepest nesting of a YAML document that is converted (the parser itself stops far deeper documents).
inline constexpr std::size_t kMaxYamlDepth = 512;

// Leading byte-order marks dropped, white space trimmed, then strict JSON (see hookjson::parseStrict); a blank
// text is an empty object.
std::optional<nlohmann::json> readJson(std::string_view text);

// A TOML document as an object (tables → objects, arrays → arrays; dates and times as tagged strings, so that a
// date never equals a string). None when it does not parse.
std::optional<nlohmann::json> readToml(std::string_view text);

// Every document of a YAML stream, as an array (at least one: an empty stream is one empty mapping). Scalars are
// strings, null stays null. None when it does not parse, repeats a key in one mapping, or is too large once its
// aliases are expanded.
std::optional<nlohmann::json> readYaml(std::string_view text);

} // namespace vo::configreaders
