#pragma once
#include "app/core/Model.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// What a built-in tool's colour popover shows: the palette the tool glows in (its override, else its own), whether
// that is the tool's own palette, and that own palette's name. QML reads it as the value type `agentPaletteState`.
struct AgentPaletteState {
    Q_GADGET
    QML_VALUE_TYPE(agentPaletteState)
    Q_PROPERTY(QString override MEMBER paletteOverride)
    Q_PROPERTY(bool isDefault MEMBER isDefault)
    Q_PROPERTY(QString ownName MEMBER ownName)

public:
    QString paletteOverride;
    bool isDefault = false;
    QString ownName;

    bool operator==(const AgentPaletteState&) const = default;
};

// The state of a built-in tool's colour popover under these preferences.
AgentPaletteState agentPaletteState(const ProPreferences& prefs, StudioAgent agent);

} // namespace vo
