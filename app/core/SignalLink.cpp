#include "app/core/SignalLink.h"

#include <array>

namespace vo {

namespace {

// The order here is the order `linkHostList` prints. A new `LinkHost` must be added here as well
// as to `linkHostName`, or `linkHostFromName` will not find it.
constexpr std::array<LinkHost, 5> kHosts = {LinkHost::signal, LinkHost::clear, LinkHost::dismiss, LinkHost::open,
                                            LinkHost::studio};

// Locale-independent on purpose: a link reads the same whatever the user's language.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool isHexDigit(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Bytes outside A-Z pass through unchanged, so non-ASCII text matches only byte for byte.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equalsWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i])) return false;
    return true;
}

// Appends the encoded text to `out`: a link's items are encoded in place, with no string of their own.
void appendPercentEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        // `char` may be signed; without the cast a byte above 127 could be negative and index
        // outside `kHex`. The UTF-8 bytes C3 A9 come out as "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
}

} // namespace

std::string_view linkHostName(LinkHost host) {
    switch (host) {
    case LinkHost::signal: return "signal";
    case LinkHost::clear: return "clear";
    case LinkHost::dismiss: return "dismiss";
    case LinkHost::open: return "open";
    case LinkHost::studio: return "studio";
    }
    return "signal";
}

std::optional<LinkHost> linkHostFromName(std::string_view host) {
    if (host.empty()) return LinkHost::signal;
    for (LinkHost h : kHosts)
        if (equalsWithoutCase(host, linkHostName(h))) return h;
    return std::nullopt;
}

std::string linkHostList() {
    std::string out;
    for (std::size_t i = 0; i < kHosts.size(); ++i) {
        if (i) out += i + 1 == kHosts.size() ? " or " : ", ";
        out += linkHostName(kHosts[i]);
    }
    return out;
}

std::string percentEncoded(std::string_view text) {
    std::string out;
    // Three bytes per input byte is the worst case, so appending never has to reallocate.
    out.reserve(text.size() * 3);
    appendPercentEncoded(out, text);
    return out;
}

LinkBuilder::LinkBuilder(LinkHost host) {
    // Room for the usual link (a hook's, the trigger's) at once.
    text_.reserve(96);
    text_.append(kLinkPrefix).append(linkHostName(host));
    itemsStart_ = text_.size();
}

LinkBuilder& LinkBuilder::verbatimItem(std::string_view name, std::string_view text) {
    text_.push_back(text_.size() == itemsStart_ ? '?' : '&');
    text_.append(name).push_back('=');
    text_.append(text);
    return *this;
}

LinkBuilder& LinkBuilder::item(std::string_view name, std::string_view value) {
    // The empty text writes just the separator and "name="; the encoded value is then appended
    // behind it.
    verbatimItem(name, {});
    appendPercentEncoded(text_, value);
    return *this;
}

LinkBuilder& LinkBuilder::listItem(std::string_view name, const std::vector<std::string>& values) {
    verbatimItem(name, {});
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text_.push_back(',');
        appendPercentEncoded(text_, values[i]);
    }
    return *this;
}

LinkBuilder& LinkBuilder::builtItems(std::string_view itemsText) {
    if (itemsText.empty()) return *this;
    text_.push_back(text_.size() == itemsStart_ ? '?' : '&');
    // Drops the leading "&" that `itemsText` put there, as this link has just written its own
    // separator.
    text_.append(itemsText.substr(1));
    return *this;
}

std::string LinkBuilder::itemsText() const {
    if (text_.size() == itemsStart_) return {};
    // The stored "?" is skipped and "&" put in its place: "?a=1&b=2" is handed on as "&a=1&b=2".
    return "&" + text_.substr(itemsStart_ + 1);
}

LinkBuilder signalLink(std::string_view agent, std::string_view event) {
    LinkBuilder link(LinkHost::signal);
    link.item("agent", agent).item("event", event);
    return link;
}

bool isBuiltLink(std::string_view link) {
    if (link.substr(0, kLinkPrefix.size()) != kLinkPrefix) return false;
    const std::string_view rest = link.substr(kLinkPrefix.size());
    const std::string_view host = rest.substr(0, rest.find('?'));
    // The last comparison is exact, so "Signal" is refused here although `linkHostFromName`
    // accepts it.
    if (host.empty() || !linkHostFromName(host) || host != linkHostName(*linkHostFromName(host))) return false;
    if (host.size() == rest.size()) return true;
    for (std::size_t i = host.size() + 1; i < rest.size(); ++i) {
        const auto c = static_cast<unsigned char>(rest[i]);
        if (c == '%') {
            // An escape needs two digits after the "%": in "a=%4" the text ends too soon and the
            // link is refused before anything past its end is read.
            if (i + 2 >= rest.size() || !isHexDigit(static_cast<unsigned char>(rest[i + 1])) ||
                !isHexDigit(static_cast<unsigned char>(rest[i + 2])))
                return false;
            i += 2;
        } else if (!(isUnreserved(c) || c == '=' || c == '&' || c == ',')) {
            return false;
        }
    }
    return true;
}

} // namespace vo
