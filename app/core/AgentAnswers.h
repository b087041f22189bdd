#pragma once

#include "app/core/Model.h"

#include <QObject>

#include <functional>
#include <vector>

namespace vo {

// The answers about agents that the studio binds to one by one: how many are connected, how far setup has come,
// whether the checklist shows, which harnesses are live.
struct AgentAnswerValues {
    int connectedCount = 0;
    int setupProgress = 0;
    bool showsChecklist = false;
    std::vector<CustomAgent> liveCustomAgents;
};

// Keeps the answers as last announced. Whatever the state under them, a refresh announces only the answers that
// moved, so a binding on one answer is not woken by every change of preferences or agents.
class AgentAnswers : public QObject {
    Q_OBJECT
public:
    // `read` gives the answers as they stand now; the first reading is the starting point, not announced.
    explicit AgentAnswers(std::function<AgentAnswerValues()> read, QObject* parent = nullptr);

    // Reads the answers again and announces each that changed, after all are stored, so that a binding reading
    // several sees them all new.
    void refresh();
    const AgentAnswerValues& announced() const { return announced_; }

signals:
    void connectedCountChanged();
    void setupProgressChanged();
    void showsChecklistChanged();
    void liveCustomAgentsChanged();

private:
    std::function<AgentAnswerValues()> read_;
    AgentAnswerValues announced_;
};

} // namespace vo
