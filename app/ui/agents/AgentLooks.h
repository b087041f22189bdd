#pragma once
#include "app/core/Model.h"
#include "app/ui/kit/AgentTool.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vo {

// An agent tool's tile: its symbol and the palette its accent colour comes from (the agent catalogue's).
struct AgentGlyphLook {
    StudioAgent agent;
    std::string_view symbol;
    std::string_view paletteKey;
};
AgentGlyphLook agentGlyphLook(StudioAgent agent);
// The first colour of the agent's palette (brand sky when the palette has none; white when it does not parse).
QColor agentAccentColor(StudioAgent agent);

// The tiles of the built-in agent tools as QML reads them, by AgentTool; a number naming no tool gives no symbol
// and white.
class AgentLooks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit AgentLooks(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QString symbol(vo::AgentTool::Kind tool) const;
    Q_INVOKABLE QColor accent(vo::AgentTool::Kind tool) const;
    // The tool's raw word ("claude"), which names its views' objects.
    Q_INVOKABLE QString word(vo::AgentTool::Kind tool) const;
};

} // namespace vo
