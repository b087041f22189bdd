// What is kept of the signals that arrive while the machine sleeps or the screen is locked.
#include "app/core/HeldSignals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vo;

namespace {

// The least a held signal needs here: the queue decides by agent and event.
struct Held {
    std::string agentKey;
    VeskEventKind event = VeskEventKind::done;
};

// "codex:approval" style texts, in queue order.
std::vector<std::string> texts(const HeldSignals<Held>& held) {
    std::vector<std::string> out;
    for (const Held& h : held) out.push_back(h.agentKey + ":" + std::string(rawValue(h.event)));
    return out;
}

// Expects "agent:event" with a colon. Any event other than approval or error becomes a done, so a
// misspelt one would quietly turn into a done.
Held parse(const std::string& text) {
    const auto colon = text.find(':');
    const std::string event = text.substr(colon + 1);
    return {text.substr(0, colon), event == "approval" ? VeskEventKind::approval
                                   : event == "error"  ? VeskEventKind::error
                                                       : VeskEventKind::done};
}

struct Case {
    const char* name;
    std::vector<std::string> arrivals;
    // The most signals the queue may hold. With 16 a row tests replacement alone; with 3 it tests
    // what is dropped when the queue is full.
    std::size_t limit;
    std::vector<std::string> kept;
};

// Two rules work together: a newer signal may replace one from the same agent, and a full queue
// gives up dones before approvals and errors. With a limit of 3, a:approval, b:done and c:error
// fit; d:done pushes out b:done, then e:done pushes out d:done, which leaves a, c and e.
TEST(HeldSignals, KeepsWhatTheUserMustStillSee) {
    const Case cases[] = {
        {"one per agent and event", {"codex:approval", "claude:done"}, 16, {"codex:approval", "claude:done"}},
        {"a later done replaces the agent's earlier done",
         {"claude:done", "codex:done", "claude:done"},
         16,
         {"codex:done", "claude:done"}},
        {"a done never displaces an approval or an error",
         {"codex:approval", "codex:done", "gemini:error", "gemini:done"},
         16,
         {"codex:approval", "codex:done", "gemini:error", "gemini:done"}},
        {"an approval or error takes the place of the agent's earlier done",
         {"codex:done", "claude:done", "codex:error"},
         16,
         {"claude:done", "codex:error"}},
        {"a newer approval replaces the agent's older one and keeps its error",
         {"codex:approval", "codex:error", "codex:approval"},
         16,
         {"codex:error", "codex:approval"}},
        {"other agents are never touched",
         {"hermes:approval", "my-harness:done", "hermes:done"},
         16,
         {"hermes:approval", "my-harness:done", "hermes:done"}},
        {"past the limit the oldest done goes first",
         {"a:approval", "b:done", "c:error", "d:done", "e:done"},
         3,
         {"a:approval", "c:error", "e:done"}},
        {"only approvals and errors left: the oldest goes",
         {"a:approval", "b:error", "c:approval", "d:error"},
         3,
         {"b:error", "c:approval", "d:error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldSignals<Held> held(c.limit);
        // Signals are admitted one at a time, so the limit applies after each arrival and not just
        // to the final list.
        for (const auto& arrival : c.arrivals) held.admit(parse(arrival));
        EXPECT_EQ(texts(held), c.kept);
    }
}

TEST(HeldSignals, TakesInArrivalOrderAndDropsOnRequest) {
    HeldSignals<Held> held;
    for (const char* arrival : {"codex:approval", "claude:done", "gemini:approval"}) held.admit(parse(arrival));
    // Both conditions must match, so the codex approval stays and is still at the front.
    held.dropIf([](const Held& h) { return h.event == VeskEventKind::approval && h.agentKey == "gemini"; });
    // Taking the front also removes it, as the next line shows: only the claude done is left.
    EXPECT_EQ(held.takeFront().agentKey, "codex");
    EXPECT_EQ(texts(held), std::vector<std::string>{"claude:done"});
    held.clear();
    EXPECT_TRUE(held.empty());
}

} // namespace
