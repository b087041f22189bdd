/*
 * Converts signal packets and control frames between JSON text and structs, and derives display
 * texts and times from them. Decoding parses the text, then hands the value to readers that throw
 * Unreadable at the first bad field; the public decoders catch this, so a caller gets none and not
 * a half-filled message. decodeFrame chooses between the two readers by looking at "kind".
 * Encoding refuses a malformed UUID or a time that is not finite, as the readers would.
 */
#include "shared/CompanionWire.h"


#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace vo {

namespace {

using json = nlohmann::json;

// A field read that failed: the whole message is unreadable.
struct Unreadable {
    std::string reason;
};

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string ss(const QString& s) { return s.toStdString(); }

// Absent, empty and all-whitespace text all give none, so callers need only test for presence.
std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const QString trimmed = qs(*text).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return ss(trimmed);
}

// Parses strictly: malformed JSON or invalid UTF-8 give a discarded value, never an exception.
json parse(std::string_view text) { return json::parse(text.begin(), text.end(), nullptr, false); }

// Compact text; none for text that is not UTF-8.
std::optional<std::string> dump(const json& j) {
    try {
        return j.dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// --- readers: each throws Unreadable on a missing required key or a value of the wrong type ---

const json* member(const json& o, const char* key) {
    // An explicit null counts as an absent key: an optional field becomes none and a required one
    // is reported missing.
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string readString(const json& v, const char* key) {
    if (!v.is_string()) throw Unreadable{std::string("\"") + key + "\" is not a string"};
    return v.get<std::string>();
}

std::int64_t readInteger(const json& v, const char* key) {
    // The parser keeps non-negative integers as unsigned, so the upper limit must be checked
    // before the cast: 9223372036854775807 passes, 9223372036854775808 is refused. A value written
    // as 5.0 is a floating-point number to the parser and is refused as well.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            throw Unreadable{std::string("\"") + key + "\" is out of range"};
        return std::int64_t(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    throw Unreadable{std::string("\"") + key + "\" is not an integer"};
}

double readNumber(const json& v, const char* key) {
    if (!v.is_number()) throw Unreadable{std::string("\"") + key + "\" is not a number"};
    // A number too large for a double reads as infinity, which could never be written back.
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw Unreadable{std::string("\"") + key + "\" is out of range"};
    return d;
}

bool readBool(const json& v, const char* key) {
    if (!v.is_boolean()) throw Unreadable{std::string("\"") + key + "\" is not a boolean"};
    return v.get<bool>();
}

std::vector<std::string> readStrings(const json& v, const char* key) {
    if (!v.is_array()) throw Unreadable{std::string("\"") + key + "\" is not an array"};
    std::vector<std::string> out;
    out.reserve(v.size());
    // One wrong element fails the whole array; the error names the array's key, not the position.
    for (const auto& e : v) out.push_back(readString(e, key));
    return out;
}

// The result is in upper case, so ids that differ only in letter case compare equal once read.
std::string readUUID(const json& v, const char* key) {
    auto id = canonicalUUID(readString(v, key));
    if (!id) throw Unreadable{std::string("\"") + key + "\" is not a UUID"};
    return *id;
}

// The reference points into the given object, which must outlive its use.
const json& required(const json& o, const char* key) {
    const json* v = member(o, key);
    if (!v) throw Unreadable{std::string("missing \"") + key + "\""};
    return *v;
}

// Only an absent or null value gives none. A value of the wrong type still throws from the reader,
// so a bad optional field makes the whole message unreadable.
template <class T, class Read> std::optional<T> optional(const json& o, const char* key, Read read) {
    const json* v = member(o, key);
    if (!v) return std::nullopt;
    return read(*v, key);
}

// Keys not asked for here are ignored. The duration is kept exactly as sent; clampedDurationMs
// applies the limits later.
CompanionSignalPacket readPacket(const json& o) {
    if (!o.is_object()) throw Unreadable{"not an object"};
    CompanionSignalPacket p;
    p.id = readUUID(required(o, "id"), "id");
    p.agent = readString(required(o, "agent"), "agent");
    p.event = readString(required(o, "event"), "event");
    p.paletteID = readString(required(o, "paletteID"), "paletteID");
    p.colors = readStrings(required(o, "colors"), "colors");
    p.durationMs = readInteger(required(o, "durationMs"), "durationMs");
    p.sentAtEpoch = readNumber(required(o, "sentAtEpoch"), "sentAtEpoch");
    p.senderMacName = readString(required(o, "senderMacName"), "senderMacName");
    p.session = optional<std::string>(o, "session", readString);
    p.persistent = optional<bool>(o, "persistent", readBool);
    return p;
}

CompanionControlFrame readControl(const json& o) {
    if (!o.is_object()) throw Unreadable{"not an object"};
    CompanionControlFrame f;
    f.v = optional<std::int64_t>(o, "v", readInteger).value_or(1);
    const std::string kind = readString(required(o, "kind"), "kind");
    auto parsed = companionControlKind(kind);
    // An unknown kind rejects the frame whatever its other fields hold, and the reason reaches the
    // caller through the error text of decoded.
    if (!parsed) throw Unreadable{"Unknown companion control kind: " + kind};
    f.kind = *parsed;
    f.macID = optional<std::string>(o, "macID", readString);
    f.macName = optional<std::string>(o, "macName", readString);
    f.agents = optional<std::int64_t>(o, "agents", readInteger);
    f.surfaces = optional<std::vector<std::string>>(o, "surfaces", readStrings);
    f.phoneID = optional<std::string>(o, "phoneID", readString);
    f.phoneName = optional<std::string>(o, "phoneName", readString);
    f.appVersion = optional<std::string>(o, "appVersion", readString);
    f.build = optional<std::string>(o, "build", readString);
    f.nonce = optional<std::string>(o, "nonce", readString);
    f.ids = optional<std::vector<std::string>>(o, "ids", [](const json& v, const char* key) {
        if (!v.is_array()) throw Unreadable{"\"ids\" is not an array"};
        std::vector<std::string> ids;
        for (const auto& e : v) ids.push_back(readUUID(e, key));
        return ids;
    });
    f.sentAtEpoch = optional<double>(o, "sentAtEpoch", readNumber).value_or(0.0);
    return f;
}

// An absent value leaves the key out altogether; no null is written.
template <class T> void put(json& o, const char* key, const std::optional<T>& value) {
    if (value) o[key] = *value;
}

} // namespace

// Accepts only the hyphenated 8-4-4-4-12 form and returns it with the letters a to f in upper
// case. The digits are checked, but not the version or variant they encode.
std::optional<std::string> canonicalUUID(std::string_view text) {
    static constexpr int kGroups[] = {8, 4, 4, 4, 12};
    // 32 digits and 4 hyphens make exactly 36 characters, so this check keeps each index below
    // within the text.
    if (text.size() != 36) return std::nullopt;
    std::string out;
    out.reserve(36);
    std::size_t i = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (text[i] != '-') return std::nullopt;
            out.push_back('-');
            ++i;
        }
        for (int n = 0; n < kGroups[g]; ++n, ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9')
                out.push_back(c);
            else if (c >= 'a' && c <= 'f')
                out.push_back(char(c - 'a' + 'A'));
            else if (c >= 'A' && c <= 'F')
                out.push_back(c);
            else
                return std::nullopt;
        }
    }
    return out;
}

std::string_view rawValue(CompanionControlKind kind) {
    switch (kind) {
    case CompanionControlKind::hello: return "hello";
    case CompanionControlKind::helloAck: return "helloAck";
    case CompanionControlKind::ping: return "ping";
    case CompanionControlKind::pong: return "pong";
    case CompanionControlKind::ack: return "ack";
    case CompanionControlKind::bye: return "bye";
    }
    // Reached only with a value outside the enumeration. The switch has no default, so compilers
    // that check enumerations can warn when a new kind lacks a case.
    return "hello";
}

std::optional<CompanionControlKind> companionControlKind(std::string_view raw) {
    // Searching through rawValue keeps the spellings in one place. A new kind must also join this
    // list, or frames carrying it are rejected as unknown. The match is case-sensitive.
    for (auto kind : {CompanionControlKind::hello, CompanionControlKind::helloAck, CompanionControlKind::ping,
                      CompanionControlKind::pong, CompanionControlKind::ack, CompanionControlKind::bye}) {
        if (rawValue(kind) == raw) return kind;
    }
    return std::nullopt;
}

// --- signal packet ---

std::chrono::system_clock::time_point CompanionSignalPacket::sentAt() const {
    // The count is in seconds with fractions, so 1.5 means one and a half seconds after the
    // clock's epoch; the cast drops anything finer than the clock's tick.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(sentAtEpoch)));
}

std::int64_t CompanionSignalPacket::clampedDurationMs() const {
    // A duration of 100 becomes 300, 20000 becomes 15000, and 5000 stays as it is.
    return std::clamp<std::int64_t>(durationMs, 300, 15000);
}

std::string CompanionSignalPacket::agentDisplayName() const {
    static const std::pair<const char*, const char*> kNames[] = {
        {"hermes", "Hermes"}, {"antigravity", "Antigravity"}, {"agy", "Antigravity"},
        {"claude", "Claude"}, {"claude-code", "Claude"},      {"codex", "Codex"},
        {"openai", "Codex"},  {"cursor", "Cursor"},           {"grok", "Grok"},
        {"gemini", "Gemini"}, {"opencode", "OpenCode"},
    };
    // The table holds lower-case keys, so the lookup ignores the case of the agent name. Several
    // keys may share one display name.
    const QString key = qs(agent).toLower();
    QString name;
    for (const auto& [lower, display] : kNames) {
        if (key == QLatin1String(lower)) {
            name = QString::fromLatin1(display);
            break;
        }
    }
    // Still null means that no table entry matched.
    if (name.isNull()) {
        // Capitalised word by word: words are separated by spaces, tabs or line breaks, which stay as they are.
        name = qs(agent).toLower();
        bool wordStart = true;
        // Only the first character after a separator is raised, so "my-agent TWO" becomes
        // "My-agent Two".
        for (qsizetype i = 0; i < name.size(); ++i) {
            const QChar c = name.at(i);
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                wordStart = true;
            } else if (wordStart) {
                // A character beyond U+FFFF takes two UTF-16 units and has to be upper-cased as a
                // pair; a single half has no upper case.
                if (c.isHighSurrogate() && i + 1 < name.size()) {
                    const QString upper = name.mid(i, 2).toUpper();
                    name.replace(i, 2, upper);
                    i += upper.size() - 1;
                } else {
                    const QString upper = QString(c).toUpper();
                    name.replace(i, 1, upper);
                    // Upper-casing can lengthen the text, as when a sharp s becomes SS. The index
                    // moves to the last replaced unit and the loop steps past it.
                    i += upper.size() - 1;
                }
                wordStart = false;
            }
        }
    }
    // A blank session is left out; any other is appended untrimmed, so agent "claude-code" with
    // session "api" gives "Claude · api".
    if (session && !qs(*session).trimmed().isEmpty()) return ss(name) + " \u00B7 " + *session;
    return ss(name);
}

std::string CompanionSignalPacket::eventTitle() const {
    const QString word = qs(event).toLower();
    if (word == QLatin1String("approval")) return "Approval";
    if (word == QLatin1String("error")) return "Error";
    // Every other word, including an empty one, ends up here.
    return "Done";
}

std::optional<std::string> CompanionSignalPacket::encoded() const {
    auto uuid = canonicalUUID(id);
    // Checked before writing because the JSON library would turn a non-finite number into null,
    // which readNumber never accepts.
    if (!uuid || !std::isfinite(sentAtEpoch)) return std::nullopt;
    json o = json::object();
    // The library keeps object keys sorted, so the order of these assignments does not affect the
    // text.
    o["id"] = *uuid;
    o["agent"] = agent;
    o["event"] = event;
    o["paletteID"] = paletteID;
    o["colors"] = colors;
    o["durationMs"] = durationMs;
    o["sentAtEpoch"] = sentAtEpoch;
    o["senderMacName"] = senderMacName;
    put(o, "session", session);
    put(o, "persistent", persistent);
    return dump(o);
}

std::optional<CompanionSignalPacket> CompanionSignalPacket::decoded(std::string_view text) {
    const json o = parse(text);
    if (o.is_discarded()) return std::nullopt;
    try {
        return readPacket(o);
    } catch (const Unreadable&) {
        return std::nullopt;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}


// --- control frame ---

std::chrono::system_clock::time_point CompanionControlFrame::sentAt() const {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(sentAtEpoch)));
}

std::optional<std::string> CompanionControlFrame::trimmedMacName() const { return trimmedNonEmpty(macName); }
std::optional<std::string> CompanionControlFrame::trimmedPhoneName() const { return trimmedNonEmpty(phoneName); }

std::optional<std::string> CompanionControlFrame::pairingIdentity() const {
    // A blank macID counts as missing and the trimmed name stands in for it; the result is none
    // only when both are blank.
    if (auto id = trimmedNonEmpty(macID)) return id;
    return trimmedMacName();
}

std::optional<std::string> CompanionControlFrame::encoded() const {
    if (!std::isfinite(sentAtEpoch)) return std::nullopt;
    json o = json::object();
    o["v"] = v;
    o["kind"] = std::string(rawValue(kind));
    put(o, "macID", macID);
    put(o, "macName", macName);
    put(o, "agents", agents);
    put(o, "surfaces", surfaces);
    put(o, "phoneID", phoneID);
    put(o, "phoneName", phoneName);
    put(o, "appVersion", appVersion);
    put(o, "build", build);
    put(o, "nonce", nonce);
    // An empty list is written as an empty array, while an absent one leaves the key out, and
    // reading keeps that difference. One malformed id refuses the whole frame, so no id is dropped
    // silently.
    if (ids) {
        json list = json::array();
        for (const auto& id : *ids) {
            auto uuid = canonicalUUID(id);
            if (!uuid) return std::nullopt;
            list.push_back(*uuid);
        }
        o["ids"] = std::move(list);
    }
    o["sentAtEpoch"] = sentAtEpoch;
    return dump(o);
}

// The error text is set only on failure; after a success it still holds whatever the caller had in
// it.
std::optional<CompanionControlFrame> CompanionControlFrame::decoded(std::string_view text, std::string& error) {
    const json o = parse(text);
    if (o.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    try {
        return readControl(o);
    } catch (const Unreadable& e) {
        error = e.reason;
    } catch (const json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::optional<CompanionControlFrame> CompanionControlFrame::decoded(std::string_view text) {
    std::string ignored;
    return decoded(text, ignored);
}


// --- the union ---

namespace CompanionWire {

std::optional<CompanionFrame> decodeFrame(std::string_view payload) {
    const json o = parse(payload);
    if (o.is_discarded()) return std::nullopt;
    try {
        // The probe: an object whose "kind", when present and not null, is a string.
        const json* kind = o.is_object() ? member(o, "kind") : nullptr;
        // A string here commits the payload to the control reader: if that fails, it is not tried
        // as a signal packet. Everything else goes to readPacket, which ignores "kind" and refuses
        // values that are not objects.
        if (kind && kind->is_string()) return CompanionFrame{readControl(o)};
        return CompanionFrame{readPacket(o)};
    } catch (const Unreadable&) {
        return std::nullopt;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

bool isControlPayload(std::string_view payload) {
    // The payload is decoded in full, so a control frame with an unreadable field gives false,
    // just as a signal packet does.
    auto frame = decodeFrame(payload);
    return frame && frame->controlFrame();
}

} // namespace CompanionWire

} // namespace vo
