#include "app/ui/kit/SymbolIcons.h"

#include <QHash>

namespace vo {

QString symbolIconPath(const QString& symbol)
{
    // Each symbol of the design drawn by a Breeze icon copied into icons/ (see icons/README.md); the file is named
    // after the symbol.
    static const QStringList known = {
        QStringLiteral("sparkle"),
        QStringLiteral("camera"),
        QStringLiteral("rectangle.inset.filled"),
        QStringLiteral("cursorarrow"),
        QStringLiteral("cursorarrow.motionlines"),
        QStringLiteral("cursorarrow.rays"),
        QStringLiteral("macwindow"),
        QStringLiteral("display"),
        QStringLiteral("moon.stars"),
        QStringLiteral("app.dashed"),
        QStringLiteral("circle.hexagongrid"),
        QStringLiteral("bolt"),
        QStringLiteral("asterisk"),
        QStringLiteral("chevron.left.forwardslash.chevron.right"),
        QStringLiteral("terminal"),
        QStringLiteral("checkmark.circle.fill"),
        QStringLiteral("waveform.path.ecg"),
        QStringLiteral("hourglass"),
        QStringLiteral("hourglass.badge.plus"),
        QStringLiteral("checkmark"),
        QStringLiteral("hand.raised"),
        QStringLiteral("exclamationmark.triangle"),
        QStringLiteral("chevron.down"),
        QStringLiteral("plus"),
        QStringLiteral("minus.circle"),
        QStringLiteral("sparkles"),
        QStringLiteral("power"),
    };
    if (!known.contains(symbol))
        return {};
    return QStringLiteral(":/qt-project.org/imports/VivadOzuv/Kit/icons/%1.svg").arg(symbol);
}

} // namespace vo
