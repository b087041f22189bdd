#pragma once
#include "app/core/Model.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// An agent tool's tile: its symbol and the palette its accent colour comes from.
struct AgentGlyphLook {
    StudioAgent agent;
    const char* symbol;
    const char* paletteKey;
};
const AgentGlyphLook& agentGlyphLook(StudioAgent agent);
// The first colour of the agent's palette (brand sky when the palette has none; white when it does not parse).
QColor agentAccentColor(StudioAgent agent);

// The tiles of the built-in agent tools as QML reads them, by the tool's raw name ("claude"); an unknown name
// gives no symbol and white.
class AgentLooks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit AgentLooks(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QString symbol(const QString& agent) const;
    Q_INVOKABLE QColor accent(const QString& agent) const;
};

} // namespace vo
