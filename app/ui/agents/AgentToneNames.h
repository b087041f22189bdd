#pragma once
#include "app/ui/agents/AgentCardStatus.h"

#include <QColor>
#include <QString>

#include <string>

namespace vo {

// The names the views map to the theme's colours: "green", "sky", "amber", "faint"; "green", "ice", "amber",
// "tertiary".
inline QString toneName(StatusTone tone) {
    switch (tone) {
    case StatusTone::green: return QStringLiteral("green");
    case StatusTone::sky: return QStringLiteral("sky");
    case StatusTone::amber: return QStringLiteral("amber");
    case StatusTone::faint: return QStringLiteral("faint");
    }
    return QStringLiteral("faint");
}

// An accent colour as "#RRGGBB", whichever form the store answers in.
inline QString accentText(const std::string& hex) { return QString::fromStdString(hex); }
inline QString accentText(const QColor& colour) { return colour.name(QColor::HexRgb).toUpper(); }

inline QString toneName(WordTone tone) {
    switch (tone) {
    case WordTone::green: return QStringLiteral("green");
    case WordTone::ice: return QStringLiteral("ice");
    case WordTone::amber: return QStringLiteral("amber");
    case WordTone::tertiary: return QStringLiteral("tertiary");
    }
    return QStringLiteral("tertiary");
}

} // namespace vo
