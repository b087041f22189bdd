#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// A built-in agent tool as views name it (QML: AgentTool.Claude, .Codex …): what the agents room's cards hand
// their actions. Config files, URLs and the phone keep the tools' raw words ("claude"); app/ui/agents/AgentToolOf.h
// converts to and from the store's tool.
namespace AgentTool {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Antigravity, Hermes, Claude, Codex, Cursor, Gemini, Opencode };
Q_ENUM_NS(Kind)
} // namespace AgentTool

} // namespace vo
