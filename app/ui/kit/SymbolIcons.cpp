/*
 * Maps a design symbol name to the resource path of its SVG icon, by checking the name against a
 * fixed list and then building the path from it. The list is the only gate: the resource itself is
 * never opened here, so a new symbol needs both an entry in the list and an icon file of the same
 * name.
 */
#include "app/ui/kit/SymbolIcons.h"

#include <QHash>

namespace vo {

// The list is built on the first call and kept for later ones. Lookup is a linear scan with exact,
// case-sensitive matching, so "Wifi" is unknown although "wifi" is listed. Variants are separate
// entries: "bolt" being listed does not make "bolt.fill" known.
QString symbolIconPath(const QString& symbol) {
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
        QStringLiteral("iphone"),
        QStringLiteral("iphone.gen3"),
        QStringLiteral("checkmark.circle"),
        QStringLiteral("checkmark.circle.fill"),
        QStringLiteral("exclamationmark.triangle"),
        QStringLiteral("exclamationmark.triangle.fill"),
        QStringLiteral("antenna.radiowaves.left.and.right"),
        QStringLiteral("wifi"),
        QStringLiteral("icloud"),
        QStringLiteral("info.circle"),
        QStringLiteral("chevron.right"),
        QStringLiteral("paperplane.fill"),
        QStringLiteral("sparkles"),
        QStringLiteral("arrow.triangle.2.circlepath"),
        QStringLiteral("laptopcomputer"),
        QStringLiteral("metronome"),
        QStringLiteral("bell.badge"),
        QStringLiteral("paintpalette"),
        QStringLiteral("point.3.connected.trianglepath.dotted"),
        QStringLiteral("waveform.path.ecg"),
        QStringLiteral("hourglass"),
        QStringLiteral("hourglass.badge.plus"),
        QStringLiteral("checkmark"),
        QStringLiteral("hand.raised"),
        QStringLiteral("chevron.down"),
        QStringLiteral("plus"),
        QStringLiteral("minus.circle"),
        QStringLiteral("power"),
        QStringLiteral("xmark"),
        QStringLiteral("arrow.right"),
        QStringLiteral("circle"),
        QStringLiteral("command"),
        QStringLiteral("cpu"),
        QStringLiteral("cube"),
        QStringLiteral("doc.on.doc"),
        QStringLiteral("ellipsis"),
        QStringLiteral("flame"),
        QStringLiteral("folder"),
        QStringLiteral("folder.badge.gearshape"),
        QStringLiteral("link"),
        QStringLiteral("plus.circle"),
        QStringLiteral("trash"),
        QStringLiteral("wand.and.stars"),
        QStringLiteral("xmark.circle"),
    };
    // Returns a null QString, for which isEmpty() is true, so callers can tell an unknown symbol
    // from a path before loading anything.
    if (!known.contains(symbol)) return {};
    // The leading ":/" makes this a Qt resource path rather than a file on disk. Dots in the name
    // are kept, so "iphone.gen3" ends in "icons/iphone.gen3.svg".
    return QStringLiteral(":/qt-project.org/imports/VivadOzuv/Kit/icons/%1.svg").arg(symbol);
}

} // namespace vo
