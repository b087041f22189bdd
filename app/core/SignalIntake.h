#pragma once
#include "app/core/StoreModel.h"

#include <optional>
#include <string>
#include <vector>

class QUrl;

// The grammar of `vivadozuv://` URLs, read into plain values. Pure: the application's delegate dispatches on the
// kind, and the store decides what a signal or a clear means for its state (delivery, agent bookkeeping, clearing).
namespace vo {

// One "signal" URL.
struct SignalRequest {
    std::string agentKey;               // trimmed, lower-cased; "hermes" when missing or blank
    std::optional<StudioAgent> agent;   // the built-in agent the key names
    std::optional<std::string> session; // sanitised
    bool fromHook = false;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> termProgram;
    // The event; none when the word was not recognised (`rejectedEventWord` then holds the start of the word as a
    // note may quote it: control and format characters removed, a short prefix, never empty).
    std::optional<VeskEventKind> event;
    std::string rejectedEventWord;
    // Requested surfaces; none when missing, or when the item named an unknown surface (then
    // `unknownSurfaceValue` holds the value as a note may quote it).
    std::optional<std::vector<AuraSurface>> surfaces;
    std::optional<std::string> unknownSurfaceValue;
    std::optional<std::vector<std::string>> colors;
    std::optional<std::string> name;
    // The accepted palette identifier (canonical form); none when missing, "agent" or not recognised.
    std::optional<std::string> palette;
    // The palette value, as a note may quote it, when it was not recognised and no colours were given.
    std::optional<std::string> unknownPaletteValue;
    std::optional<int> durationMs;
    bool delegated = false;
};

// One "clear" or "dismiss" URL.
struct ClearRequest {
    bool fromHook = false;
    std::optional<std::string> agent; // the named agent key (built-in raw value, slug, or lower-cased text)
};

// What one URL handed to the application asks for.
struct SignalURL {
    enum class Kind {
        foreign, // not a URL of the scheme (or no URL at all)
        unknown, // the scheme, with a host that names nothing
        open,    // "open": show the studio
        studio,  // "studio": the same
        signal,  // "signal", or no host: `signal` holds the request
        clear,   // "clear" or "dismiss": `clear` holds the request
    };
    Kind kind = Kind::foreign;
    SignalRequest signal;
    ClearRequest clear;

    bool opensStudio() const { return kind == Kind::open || kind == Kind::studio; }
};

// The query items of a URL in order, names and values percent-decoded; an item written without "=" has no value.
std::vector<QueryItem> urlQueryItems(const QUrl& url);

// The one reading of the application's URLs: the scheme and the host are compared without case; only "signal" and
// "clear" read their query.
SignalURL parseSignalURL(const QUrl& url);
SignalURL parseSignalURL(const std::string& text);

// A key's identity for matching a held or deferred glow against a clear request: the built-in agent, else the
// canonical form of its slug (or of the lower-cased text when it has no slug).
std::string agentMatchKey(const std::string& key);

} // namespace vo
