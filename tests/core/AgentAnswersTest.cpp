// The agent answers: each announced only when it moved, after all are stored.
#include "app/core/AgentAnswers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vo;

namespace {

// The id doubles as the display name, so a later rename to "Aider" changes the name and leaves the
// id as it was.
CustomAgent liveHarness(const std::string& id) {
    CustomAgent agent;
    agent.id = id;
    agent.displayName = id;
    agent.isLive = true;
    return agent;
}

// One connected tool, setup progress 2, the checklist shown and one live harness. Each case below
// must differ from these values to be announced.
AgentAnswerValues startingAnswers() { return {1, 2, true, {liveHarness("aider")}}; }

// Counts each change signal from the moment the spies are attached. counts() lists them in the
// same order as the `announced` column of the cases, so the two must be changed together.
struct Spies {
    explicit Spies(AgentAnswers& answers)
        : connected(&answers, &AgentAnswers::connectedCountChanged),
          progress(&answers, &AgentAnswers::setupProgressChanged),
          checklist(&answers, &AgentAnswers::showsChecklistChanged),
          live(&answers, &AgentAnswers::liveCustomAgentsChanged) {}
    QSignalSpy connected, progress, checklist, live;
    std::vector<int> counts() const {
        return {int(connected.count()), int(progress.count()), int(checklist.count()), int(live.count())};
    }
};

TEST(AgentAnswers, TheFirstReadingIsTheStartingPointAndIsNotAnnounced) {
    AgentAnswers answers([] { return startingAnswers(); });
    EXPECT_EQ(answers.announced().connectedCount, 1);
    EXPECT_EQ(answers.announced().setupProgress, 2);
    ASSERT_EQ(answers.announced().liveCustomAgents.size(), 1u);
    Spies spies(answers);
    answers.refresh(); // nothing moved
    EXPECT_EQ(spies.counts(), std::vector<int>({0, 0, 0, 0}));
}

TEST(AgentAnswers, OnlyTheAnswersThatMovedAreAnnounced) {
    struct Case {
        const char* name;
        std::function<void(AgentAnswerValues&)> change;
        std::vector<int> announced; // connected, progress, checklist, live harnesses
    };
    // The rename keeps the number of harnesses and the id, yet must be announced: the list is
    // compared by content, not by size. The last case moves all four answers and expects one
    // signal for each, not one for the whole refresh.
    const std::vector<Case> cases = {
        {"a tool connected", [](auto& v) { v.connectedCount = 2; }, {1, 0, 0, 0}},
        {"a setup step done", [](auto& v) { v.setupProgress = 3; }, {0, 1, 0, 0}},
        {"the checklist hidden", [](auto& v) { v.showsChecklist = false; }, {0, 0, 1, 0}},
        {"a harness went live", [](auto& v) { v.liveCustomAgents.push_back(liveHarness("goose")); }, {0, 0, 0, 1}},
        {"a live harness renamed", [](auto& v) { v.liveCustomAgents[0].displayName = "Aider"; }, {0, 0, 0, 1}},
        {"the last harness gone", [](auto& v) { v.liveCustomAgents.clear(); }, {0, 0, 0, 1}},
        {"all at once",
         [](auto& v) {
             v = {0, 4, false, {}};
         },
         {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `now` is captured by reference and so must outlive `answers`. The change comes after
        // construction, which has already read the starting values, and it goes unnoticed until
        // refresh reads `now` again.
        AgentAnswerValues now = startingAnswers();
        AgentAnswers answers([&now] { return now; });
        Spies spies(answers);
        c.change(now);
        answers.refresh();
        EXPECT_EQ(spies.counts(), c.announced);
        answers.refresh(); // announced once: the same state again says nothing
        EXPECT_EQ(spies.counts(), c.announced);
    }
}

TEST(AgentAnswers, EveryAnswerIsStoredBeforeTheFirstIsAnnounced) {
    AgentAnswerValues now = startingAnswers();
    AgentAnswers answers([&now] { return now; });
    // Both starting values differ from the expected ones, so the test also fails if the slot never
    // runs.
    int progressSeen = -1;
    bool checklistSeen = true;
    // The lambda runs inside the emit, in the middle of refresh. If each answer were stored just
    // before its own signal, it would still see progress 2 and the checklist shown.
    QObject::connect(&answers, &AgentAnswers::connectedCountChanged, [&] {
        progressSeen = answers.announced().setupProgress;
        checklistSeen = answers.announced().showsChecklist;
    });
    // The connected count must move as well, here from 1 to 5, or the signal that the lambda
    // listens to would not be sent.
    now = {5, 4, false, {}};
    answers.refresh();
    EXPECT_EQ(progressSeen, 4);
    EXPECT_FALSE(checklistSeen);
}

} // namespace
