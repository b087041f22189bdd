#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The messages the desktop and the phone exchange over the companion link: one mirrored signal (a packet), one
// message of the link's own conversation (a control frame), and the union of the two that a receiver cuts out of
// the byte stream. Each travels as one compact JSON object; reading is strict (every type is checked, unknown
// keys are ignored) and never throws. UUIDs are held as their canonical text: 36 characters, hyphenated, upper
// case; readers accept either case and give upper case.
namespace vo {

// The canonical upper-case form of a UUID written as 8-4-4-4-12 hexadecimal digits in either case; none for
// anything else.
std::optional<std::string> canonicalUUID(std::string_view text);

// The event word a signal carries when nothing else is known.
inline std::string defaultCompanionEvent() { return "done"; }

struct CompanionSignalPacket {
    std::string id; // UUID
    std::string agent;
    std::string event;
    std::string paletteID;
    std::vector<std::string> colors;
    std::int64_t durationMs = 0;
    double sentAtEpoch = 0; // seconds since 1970-01-01 00:00 UTC
    std::string senderMacName;
    std::optional<std::string> session;
    std::optional<bool> persistent;

    bool operator==(const CompanionSignalPacket&) const = default;

    std::chrono::system_clock::time_point sentAt() const;
    // durationMs limited to 300...15,000.
    std::int64_t clampedDurationMs() const;
    // "Claude", "Codex", ... or the key capitalised word by word; " · session" when a session is given.
    std::string agentDisplayName() const;
    // "Approval", "Error", or "Done" for every other word.
    std::string eventTitle() const;

    // The compact JSON text; none when a value cannot be written (a UUID that does not parse, a number that is
    // not finite, text that is not UTF-8).
    std::optional<std::string> encoded() const;
    static std::optional<CompanionSignalPacket> decoded(std::string_view json);
};

enum class CompanionControlKind { hello, helloAck, ping, pong, ack, bye };

std::string_view rawValue(CompanionControlKind kind);
// Exact (case-sensitive) match of the six raw values.
std::optional<CompanionControlKind> companionControlKind(std::string_view raw);

struct CompanionControlFrame {
    using Kind = CompanionControlKind;

    std::int64_t v = 1;
    CompanionControlKind kind = CompanionControlKind::hello;
    std::optional<std::string> macID;
    std::optional<std::string> macName;
    std::optional<std::int64_t> agents;
    std::optional<std::vector<std::string>> surfaces;
    std::optional<std::string> phoneID;
    std::optional<std::string> phoneName;
    std::optional<std::string> appVersion;
    std::optional<std::string> build;
    std::optional<std::string> nonce;
    std::optional<std::vector<std::string>> ids; // UUIDs
    double sentAtEpoch = 0;

    bool operator==(const CompanionControlFrame&) const = default;

    std::chrono::system_clock::time_point sentAt() const;
    // The name trimmed of white space and line breaks; none when absent or empty after trimming.
    std::optional<std::string> trimmedMacName() const;
    std::optional<std::string> trimmedPhoneName() const;
    // The trimmed macID when not empty, else the trimmed macName when not empty, else none.
    std::optional<std::string> pairingIdentity() const;

    std::optional<std::string> encoded() const;
    static std::optional<CompanionControlFrame> decoded(std::string_view json);
    // As decoded(), and on failure the reason in `error` (for an unknown kind: "Unknown companion control kind: "
    // and the value as received).
    static std::optional<CompanionControlFrame> decoded(std::string_view json, std::string& error);
};

// One message cut out of the stream: a signal packet or a control frame. Only ever held in memory.
struct CompanionFrame {
    std::variant<CompanionSignalPacket, CompanionControlFrame> value;

    bool operator==(const CompanionFrame&) const = default;
    const CompanionSignalPacket* signalPacket() const { return std::get_if<CompanionSignalPacket>(&value); }
    const CompanionControlFrame* controlFrame() const { return std::get_if<CompanionControlFrame>(&value); }
};

namespace CompanionWire {

// A payload with a "kind" key holding a string is a control frame and is never tried as a packet; any other
// payload is tried as a packet. None when the chosen reading fails.
std::optional<CompanionFrame> decodeFrame(std::string_view payload);
bool isControlPayload(std::string_view payload);

} // namespace CompanionWire

} // namespace vo
