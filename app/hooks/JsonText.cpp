#include "app/hooks/JsonText.h"

#include <set>
#include <vector>

namespace vo::hookjson {
namespace {

using json = nlohmann::json;

// Writing, comparing and freeing a document all recurse into it; a hostile file nested a hundred thousand levels
// deep would overflow the stack there, so such a document is refused while it is read, which does not recurse.
constexpr std::size_t kMaxDepth = 512;

// Builds the document like the library's own DOM builder, and notes repeated keys and integers that the
// library had to read as floating point because they do not fit in 64 bits.
class CheckingSax {
public:
    explicit CheckingSax(json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& lexeme) {
        if (lexeme.find_first_of(".eE") == json::string_t::npos) return refuse();
        return dom_.number_float(v, lexeme);
    }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) {
        if (keys_.size() >= kMaxDepth) return refuse();
        keys_.emplace_back();
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        if (!keys_.back().insert(k).second) return refuse();
        return dom_.key(k);
    }
    bool end_object() {
        keys_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        if (keys_.size() >= kMaxDepth) return refuse();
        keys_.emplace_back();
        return dom_.start_array(n);
    }
    bool end_array() {
        keys_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        failed_ = true;
        return false;
    }

    bool failed() const { return failed_ || dom_.is_errored(); }

private:
    bool refuse() {
        failed_ = true;
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<std::set<std::string>> keys_;
    bool failed_ = false;
};

} // namespace

std::optional<json> parseStrict(std::string_view text) {
    json root;
    CheckingSax sax(root);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!ok || sax.failed() || root.is_discarded()) return std::nullopt;
    return root;
}

std::optional<std::string> canonicalText(const json& value) {
    try {
        return value.dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> prettyText(const json& value) {
    try {
        std::string text = value.dump(2, ' ', false, json::error_handler_t::strict);
        if (text.empty() || text.back() != '\n') text += '\n';
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

nlohmann::json arrayOf(const std::vector<nlohmann::json>& items) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& item : items) array.push_back(item);
    return array;
}

} // namespace vo::hookjson
