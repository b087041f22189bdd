/*
 * Announces changed answers one by one by comparing a fresh reading with the stored one.
 */
#include "app/core/AgentAnswers.h"

#include <utility>

namespace vo {

// read_ must stay declared before announced_: members are initialised in declaration order, and
// announced_ is filled by calling read_.
AgentAnswers::AgentAnswers(std::function<AgentAnswerValues()> read, QObject* parent)
    : QObject(parent), read_(std::move(read)), announced_(read_()) {}

void AgentAnswers::refresh() {
    AgentAnswerValues before = std::exchange(announced_, read_());
    if (before.connectedCount != announced_.connectedCount) emit connectedCountChanged();
    if (before.setupProgress != announced_.setupProgress) emit setupProgressChanged();
    if (before.showsChecklist != announced_.showsChecklist) emit showsChecklistChanged();
    if (before.liveCustomAgents != announced_.liveCustomAgents) emit liveCustomAgentsChanged();
}

} // namespace vo
