#pragma once
#include <string>

namespace vo {

// One running instance per user. Later launches hand their URL or action to it over a Unix socket that only
// this user can reach, then exit without starting a GUI.
//
// Wire format: one message per line, "url <text>", "action <name>" or "reopen"; the server answers "ok" per
// line it accepted. Lines longer than kMaxLineBytes close the connection.
namespace instance {

inline constexpr long kMaxLineBytes = 16 * 1024;
// Connections served at once; further ones wait in the listen queue until a place frees up.
inline constexpr int kMaxConnections = 32;
// A connection that has not delivered its line this long after it was taken in (or after its previous line) is
// closed, so that senders that never speak cannot hold places for good.
inline constexpr int kLineDeadlineMs = 1000;
// How long a sender waits in all (connecting, sending and the answer) by default.
inline constexpr int kForwardTimeoutMs = 5000;

// The per-user runtime folder ($XDG_RUNTIME_DIR/vivad-ozuv, else a private folder under /tmp), created 0700 and
// checked to belong to this user. Empty when no safe folder can be had.
std::string runtimeFolder();
std::string socketPath();

enum class ForwardResult { delivered, noInstance, failed };

// Sends one message line to the running instance and waits for its "ok". The whole hand-over, connecting
// included, takes at most `timeoutMs`: a full listen queue is retried within that time, never waited on without
// limit. Plain POSIX, no Qt application needed, so the forwarding process stays small and quick.
ForwardResult forward(const std::string& socketPath, const std::string& line, int timeoutMs = kForwardTimeoutMs);

// Like `forward`, but also when no instance listens yet it keeps trying until `timeoutMs` has passed: for a
// launch that lost the race to become the instance and hands its line to the winner once that one listens.
ForwardResult forwardWhenListening(const std::string& socketPath, const std::string& line, int timeoutMs);

} // namespace instance

} // namespace vo
