/*
 * Answers the studio's colour questions by passing the current preferences to the palette
 * functions in vo and converting the results to Qt types. Several members share their names with
 * those functions, so the vo:: prefix is needed: without it the call would find the member
 * instead.
 */
#include "app/core/ProStore.h"

#include "app/core/AgentPalettes.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/StoreInternal.h"

#include "engine/RGB.h"

#include <QColor>

namespace vo {

using namespace store;

namespace {

QStringList toQStringList(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& text : texts) out << QString::fromStdString(text);
    return out;
}

// A parsed "#RRGGBB" as a display colour; white when it does not parse.
QColor displayColor(const std::string& hex) {
    const auto parsed = RGB::fromHex(hex);
    if (!parsed) return QColor(Qt::white);
    return QColor::fromRgbF(static_cast<float>(parsed->r()), static_cast<float>(parsed->g()),
                            static_cast<float>(parsed->b()), 1.0f);
}

} // namespace

// ---- Reading ----

QString ProStore::agentPaletteOverride(StudioAgent agent) const {
    return QString::fromStdString(vo::agentPaletteOverride(prefs(), agent));
}

QStringList ProStore::resolvedAgentColors(StudioAgent agent) const {
    return toQStringList(vo::resolvedAgentColors(prefs(), agent));
}

QStringList ProStore::resolvedCustomColors(const QString& customAgentID) const {
    const auto custom = customAgent(customAgentID.toStdString());
    // An id with no stored agent gives an empty list.
    return custom ? toQStringList(vo::resolvedCustomColors(prefs(), *custom)) : QStringList();
}

QColor ProStore::agentAccentColor(StudioAgent agent) const {
    return displayColor(accentColor(vo::resolvedAgentColors(prefs(), agent)));
}

QColor ProStore::paletteAccentColor(const QString& customAgentID) const {
    const auto custom = customAgent(customAgentID.toStdString());
    // An unknown id still yields a colour: accentColor is asked with an empty list, and
    // displayColor turns to white if the answer does not parse.
    return displayColor(accentColor(custom ? vo::resolvedCustomColors(prefs(), *custom) : std::vector<std::string>{}));
}

} // namespace vo
