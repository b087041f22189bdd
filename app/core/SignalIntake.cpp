#include "app/core/SignalIntake.h"

#include "app/core/SignalLink.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vo {

namespace {

std::string decoded(const QByteArray& bytes) { return QUrl::fromPercentEncoding(bytes).toStdString(); }

// Outside text that may be shown or stored: control and format characters removed, bounded.
std::string cleaned(const std::string& text) {
    constexpr std::size_t kMaxCharacters = 64;
    constexpr std::size_t kMaxBytes = 256;
    return boundedText(trimmedWhitespace(withoutControlCharacters(text)), kMaxCharacters, kMaxBytes);
}

// An offending value as a note quotes it; a value of nothing printable shows as an ellipsis.
std::string quoted(const std::string& raw) {
    const std::string prefix = quotedPrefix(raw);
    return prefix.empty() ? std::string("…") : prefix;
}

std::optional<std::string> trimmedValue(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    std::string trimmed = trimmedWhitespace(*value);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// The whole text as a decimal floating-point number; anything else (surrounding spaces included) is unreadable.
std::optional<double> readSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char first = text.front();
    const char last = text.back();
    if (std::isspace(static_cast<unsigned char>(first)) || std::isspace(static_cast<unsigned char>(last)))
        return std::nullopt;
    // Locale-independent; decimal only (no hexadecimal floats). One leading "+" is allowed.
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-' || *begin == '+') return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small to represent: treat like the nearest representable reading.
        bool negative = *begin == '-';
        bool tiny = false;
        for (const char* c = begin; c < end; ++c) {
            if (*c == 'e' || *c == 'E') {
                tiny = c + 1 < end && c[1] == '-';
                break;
            }
        }
        return tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::vector<QueryItem> urlQueryItems(const QUrl& url) {
    std::vector<QueryItem> items;
    if (!url.isValid() || !url.hasQuery()) return items;
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray& piece : query.split('&')) {
        const int eq = piece.indexOf('=');
        QueryItem item;
        if (eq < 0) {
            item.name = decoded(piece);
        } else {
            item.name = decoded(piece.left(eq));
            item.value = decoded(piece.mid(eq + 1));
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string agentMatchKey(const std::string& key) {
    // The same identity delivery gives a key: only the built-in agents' own forms name them. A custom harness
    // matches by its own slug, never through the engine's aliases (a harness named "OpenAI" is not Codex).
    if (const auto agent = studioAgentForKey(key)) return std::string(rawValue(*agent));
    const std::string slug = agentSlug(key);
    return slug.empty() ? trimmedLowercased(key) : slug;
}

SignalURL parseSignalURL(const std::string& text) { return parseSignalURL(QUrl(QString::fromStdString(text))); }

SignalURL parseSignalURL(const QUrl& url) {
    SignalURL out;
    // A text that does not parse as a URL is no signal (its host would read as missing, that is "signal").
    if (!url.isValid() || url.scheme().toLower().toStdString() != kLinkScheme) return out;
    const std::optional<LinkHost> host = linkHostFromName(url.host().toStdString());
    if (!host) {
        out.kind = SignalURL::Kind::unknown;
        return out;
    }
    if (*host == LinkHost::open || *host == LinkHost::studio) {
        out.kind = *host == LinkHost::open ? SignalURL::Kind::open : SignalURL::Kind::studio;
        return out;
    }
    const std::vector<QueryItem> items = urlQueryItems(url);
    auto value = [&](const char* name) { return queryValue(name, items); };
    const bool fromHook = [&] {
        const auto src = value("src");
        return src && trimmedLowercased(*src) == "hook";
    }();

    if (*host == LinkHost::clear || *host == LinkHost::dismiss) {
        out.kind = SignalURL::Kind::clear;
        out.clear.fromHook = fromHook;
        out.clear.agent = agentQueryItem(items);
        return out;
    }
    out.kind = SignalURL::Kind::signal;
    SignalRequest& s = out.signal;

    // Agent: trimmed, "hermes" when blank, lower-cased.
    {
        std::string key = cleaned(value("agent").value_or(std::string()));
        if (key.empty()) key = kDefaultAgentKey;
        s.agentKey = lowercased(key);
        s.agent = studioAgentForKey(s.agentKey);
    }
    s.session = sanitizedIdentifier(value("session"));
    s.fromHook = fromHook;
    s.bundleIdentifier = trimmedValue(value("bundle"));
    if (s.bundleIdentifier) s.bundleIdentifier = cleaned(*s.bundleIdentifier);
    s.termProgram = trimmedValue(value("term"));
    if (s.termProgram) s.termProgram = cleaned(*s.termProgram);

    // Event: missing or blank is done; an unknown word rejects the signal.
    {
        const std::string word = trimmedWhitespace(value("event").value_or(std::string()));
        if (word.empty()) {
            s.event = VeskEventKind::done;
        } else {
            s.event = parseVeskEventKind(word);
            if (!s.event) s.rejectedEventWord = quoted(word);
        }
    }

    // Surfaces: an unknown word (or no word) disregards the whole list.
    if (const auto raw = trimmedValue(value("surfaces"))) {
        s.surfaces = parseSurfaceList(*raw);
        if (!s.surfaces) s.unknownSurfaceValue = quoted(*raw);
    }

    s.colors = parseColors(value("colors"), value("color"));
    s.name = signalName(value("name"));

    if (const auto raw = trimmedValue(value("palette"))) {
        const std::string canonical = canonicalAgentID(*raw);
        if (canonical == "agent") {
            // The event rule decides.
        } else if (isKnownPaletteID(canonical)) {
            s.palette = canonical;
        } else if (!s.colors) {
            s.unknownPaletteValue = quoted(*raw);
        }
    }

    if (const auto raw = value("duration")) {
        if (const auto seconds = readSeconds(*raw)) s.durationMs = clampedDuration(*seconds);
    }

    // Harnesses spell the helper flag both ways.
    s.delegated = queryFlag("subagent", items) || queryFlag("delegated", items) || queryFlag("delegate", items);
    return out;
}

} // namespace vo
