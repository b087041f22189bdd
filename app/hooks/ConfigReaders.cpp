/*
 * Turns JSON, TOML and YAML text into one kind of JSON tree. JSON text goes to the shared strict
 * parser once its edges are trimmed; TOML and YAML are parsed by their libraries, then rebuilt
 * node by node by a recursive converter. A failure at any depth travels up as an empty optional,
 * so a caller gets the whole document or nothing. Values that JSON cannot hold, such as dates or
 * infinities, become tagged strings. Exceptions thrown while TOML or YAML is read end inside its
 * reader and also become an empty optional.
 */
#include "app/hooks/ConfigReaders.h"

#include "app/hooks/EditorText.h"
#include "app/hooks/JsonText.h"

#include <toml++/toml.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <sstream>
#include <string>

namespace vo::configreaders {
namespace {

using json = nlohmann::json;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

template <typename T> std::string streamed(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Tags keep values of different kinds apart once they are all strings.
json tagged(std::string_view kind, const std::string& text) {
    // The \x01 in front sets the value apart from ordinary text: the TOML date 2024-01-02 becomes
    // "\x01date:2024-01-02", which the quoted string "2024-01-02" does not equal.
    std::string value(1, '\x01');
    value.append(kind).append(1, ':').append(text);
    return json(std::move(value));
}

std::optional<json> fromToml(const toml::node& node) {
    switch (node.type()) {
    case toml::node_type::table: {
        json object = json::object();
        for (auto&& [key, value] : *node.as_table()) {
            auto converted = fromToml(value);
            // One value that cannot be converted fails the whole table; skipping it would hide a
            // difference from the comparison.
            if (!converted) return std::nullopt;
            object[std::string(key.str())] = std::move(*converted);
        }
        return object;
    }
    case toml::node_type::array: {
        json array = json::array();
        for (const auto& element : *node.as_array()) {
            auto converted = fromToml(element);
            if (!converted) return std::nullopt;
            array.push_back(std::move(*converted));
        }
        return array;
    }
    case toml::node_type::string: return json(node.as_string()->get());
    case toml::node_type::integer: return json(node.as_integer()->get());
    case toml::node_type::floating_point: {
        const double value = node.as_floating_point()->get();
        // NaN never equals itself; infinities have no JSON number.
        if (!std::isfinite(value)) return tagged("float", std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf");
        return json(value);
    }
    case toml::node_type::boolean: return json(node.as_boolean()->get());
    case toml::node_type::date: return tagged("date", streamed(*node.as_date()));
    case toml::node_type::time: return tagged("time", streamed(*node.as_time()));
    case toml::node_type::date_time: return tagged("datetime", streamed(*node.as_date_time()));
    case toml::node_type::none: break;
    }
    return std::nullopt;
}

// Converts with a budget: aliases can make a small text stand for an enormous tree.
struct YamlConverter {
    // Nodes still allowed, counted over all documents of a stream because readYaml uses one
    // converter. An aliased node is paid for at each use: a list of ten uses of one ten-item list
    // costs 1 + 10 * 11 = 111.
    std::size_t budget = 200000;

    std::optional<json> convert(const YAML::Node& node, std::size_t depth) {
        // Tested before the node is counted, so exactly 200000 nodes pass. A document's root has
        // depth 0, and a node at depth 512 is still converted.
        if (budget == 0 || depth > kMaxYamlDepth) return std::nullopt;
        --budget;
        switch (node.Type()) {
        case YAML::NodeType::Undefined:
        case YAML::NodeType::Null: return json(nullptr);
        case YAML::NodeType::Scalar: return json(node.Scalar());
        case YAML::NodeType::Sequence: {
            json array = json::array();
            for (const auto& element : node) {
                auto converted = convert(element, depth + 1);
                if (!converted) return std::nullopt;
                array.push_back(std::move(*converted));
            }
            return array;
        }
        case YAML::NodeType::Map: {
            json object = json::object();
            for (const auto& pair : node) {
                auto key = convert(pair.first, depth + 1);
                // A failed key leaves the value empty too, so the one test below covers both.
                auto value = key ? convert(pair.second, depth + 1) : std::nullopt;
                if (!value) return std::nullopt;
                // A key given twice: readers disagree on which one counts.
                const std::string name =
                    key->is_string() ? key->get<std::string>() : tagged("key", key->dump()).get<std::string>();
                // Names are compared after conversion. A null key becomes "\x01key:null" and so
                // does not clash with the string key "null".
                if (object.contains(name)) return std::nullopt;
                object[name] = std::move(*value);
            }
            return object;
        }
        }
        return std::nullopt;
    }
};

} // namespace

std::optional<json> readJson(std::string_view text) {
    while (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    // Trimming comes after the marks are dropped, since a mark is not white space and would shield
    // the blanks behind it.
    const std::string body = hooktext::trimSpacesAndNewlines(text);
    if (body.empty()) return json::object();
    return hookjson::parseStrict(body);
}

std::optional<json> readToml(std::string_view text) {
    try {
        const toml::table table = toml::parse(text);
        // The root is a table, so a successful result is an object, empty for an empty text.
        return fromToml(table);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<json> readYaml(std::string_view text) {
    try {
        const std::vector<YAML::Node> documents = YAML::LoadAll(std::string(text));
        json all = json::array();
        YamlConverter converter;
        for (const auto& document : documents) {
            auto converted = converter.convert(document, 0);
            if (!converted) return std::nullopt;
            // An empty document converts to null and is stored as an empty mapping, so it equals a
            // document written as {}.
            all.push_back(converted->is_null() ? json::object() : std::move(*converted));
        }
        if (all.empty()) all.push_back(json::object());
        return all;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vo::configreaders
