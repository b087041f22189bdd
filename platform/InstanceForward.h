#pragma once
#include <string>

namespace vo {

// One running instance per user. Later launches hand their URL or action to it over a Unix socket that only
// this user can reach, then exit without starting a GUI.
//
// Wire format: one message line per connection, "url <text>", "action <name>" or "reopen". The server answers
// "ok" once the line is handed over to be acted on, "busy" when too many lines already wait to be acted on (or the
// instance ended before acting on it), "too-long" for a line longer than kMaxLineBytes, and then closes the
// connection.
namespace instance {

inline constexpr long kMaxLineBytes = 16 * 1024;
// Connections served at once; further ones wait in the listen queue until a place frees up.
inline constexpr int kMaxConnections = 32;
// The whole life of a connection: one line must arrive within it, whatever else is sent, so that senders that
// never finish a line cannot hold places for good.
inline constexpr int kLineDeadlineMs = 1000;
// Lines taken in but not yet acted on by the application. Beyond this a flood is refused ("busy") rather than
// queued without bound (at most 4 MB of lines). Room for a burst of every hook of a busy day at once: a sender
// told "busy" waits and asks again, and its line then comes in a turn of its own, after the glow the first turn
// set up.
inline constexpr int kMaxPendingLines = 256;
// How long a sender waits in all (connecting, sending and the answer, busy answers retried) by default. The
// answer comes from the instance's event loop, which a busy machine can keep away for several seconds (a first
// glow or the studio set up on software OpenGL while builds run); a sender that gives up first loses its line.
// Hooks send from the background, so a long wait holds up no agent.
inline constexpr int kForwardTimeoutMs = 30000;

// Where the socket lives: $XDG_RUNTIME_DIR/vivad-ozuv; without that variable, the same folder under this user's
// /run/user/<uid> when that exists and is private; else ~/.cache/vivad-ozuv, in a home no other user can write
// to (a shared folder like /tmp lets another user take the name first). The folder is created 0700 and must be a
// real folder owned by this user.
struct RuntimeFolder {
    std::string path;    // empty when it cannot be used
    std::string problem; // what is wrong then, for the user: names the folder
};
struct RuntimeFolderInputs {
    std::string runtimeDir; // $XDG_RUNTIME_DIR, may be empty
    std::string userRunDir; // /run/user/<uid>
    std::string home;       // $HOME, else the user database's home
    unsigned uid = 0;
};
RuntimeFolder resolveRuntimeFolder(const RuntimeFolderInputs& inputs);
// The inputs of this process.
RuntimeFolderInputs processRuntimeFolderInputs();
RuntimeFolder runtimeFolder();
// Empty when the folder cannot be used.
std::string socketPath();

enum class ForwardResult { delivered, noInstance, busy, tooLong, failed };

// Sends one message line to the running instance and waits for its "ok". The whole hand-over, connecting
// included, takes at most `timeoutMs`: a full listen queue and "busy" answers are retried within that time, never
// waited on without limit. A line longer than kMaxLineBytes is not sent at all (tooLong). Plain POSIX, no Qt
// application needed, so the forwarding process stays small and quick.
ForwardResult forward(const std::string& socketPath, const std::string& line, int timeoutMs = kForwardTimeoutMs);

// What the user is told when `forward` of `line` ended in `result` (not delivered): one line, without the
// program's name in front.
std::string forwardFailureText(ForwardResult result, const std::string& line);

// Like `forward`, but also when no instance listens yet it keeps trying until `timeoutMs` has passed: for a
// launch that lost the race to become the instance and hands its line to the winner once that one listens.
ForwardResult forwardWhenListening(const std::string& socketPath, const std::string& line, int timeoutMs);

} // namespace instance

} // namespace vo
