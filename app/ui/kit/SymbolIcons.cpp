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
        QStringLiteral("arrow.right"),
        QStringLiteral("checkmark.circle.fill"),
        QStringLiteral("circle"),
        QStringLiteral("command"),
        QStringLiteral("cpu"),
        QStringLiteral("cube"),
        QStringLiteral("doc.on.doc"),
        QStringLiteral("ellipsis"),
        QStringLiteral("exclamationmark.triangle"),
        QStringLiteral("flame"),
        QStringLiteral("folder"),
        QStringLiteral("folder.badge.gearshape"),
        QStringLiteral("hand.raised"),
        QStringLiteral("link"),
        QStringLiteral("paintpalette"),
        QStringLiteral("plus.circle"),
        QStringLiteral("sparkles"),
        QStringLiteral("trash"),
        QStringLiteral("wand.and.stars"),
        QStringLiteral("xmark"),
        QStringLiteral("xmark.circle"),
    };
    if (!known.contains(symbol))
        return {};
    return QStringLiteral(":/qt-project.org/imports/VivadOzuv/Kit/icons/%1.svg").arg(symbol);
}

} // namespace vo
