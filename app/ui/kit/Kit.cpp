/*
 * Gives QML access to the kit's free functions for surface texts, palettes, symbols and shape
 * paths. Each call converts its QML arguments to the engine's types, asks the free function and
 * wraps the answer in strings, lists or value types. The methods are const and work from their
 * arguments alone, so a view must pass in the current state, such as the active surfaces, whenever
 * it changes.
 */
#include "app/ui/kit/Kit.h"

#include "app/ui/kit/LaptopPicture.h"
#include "app/ui/kit/Palettes.h"
#include "app/ui/kit/SurfaceTexts.h"
#include "app/ui/kit/SymbolIcons.h"

#include <QMetaEnum>

#include <algorithm>

namespace vo {

namespace {

// The flag says whether `hovered` means anything, since the enum value alone cannot say "none". A
// value that auraSurfaceOf() does not recognise also ends as no surface.
std::optional<AuraSurface> hoveredSurface(bool hasHovered, Surface::Kind hovered) {
    return hasHovered ? auraSurfaceOf(hovered) : std::nullopt;
}

template <typename Surfaces> QVariantList surfaceValues(const Surfaces& surfaces) {
    QVariantList list;
    for (AuraSurface s : surfaces) list << QVariant::fromValue(surfaceOf(s));
    return list;
}

// The enumerator's name with its first letter in lower case: Surface.Bezel is "bezel", Cadence.FocusQuiet
// "focusQuiet".
template <typename Kind> QString objectKey(Kind value) {
    // valueToKey() gives null for a number that names no enumerator; the empty result then also
    // keeps `key[0]` from touching an empty string. The keys come straight from the enumerators'
    // names, so renaming one changes its key.
    const char* name = QMetaEnum::fromType<Kind>().valueToKey(value);
    if (!name || !*name) return {};
    QString key = QString::fromLatin1(name);
    key[0] = key[0].toLower();
    return key;
}

std::vector<std::string> strings(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list) out.push_back(s.toStdString());
    return out;
}

// These maps have the shape that gradientColorAt() below and BlurredShape's `fill` and `outline`
// read, so the two key names must stay the same in all of them.
QVariantList stopList(const std::vector<GradientStop>& stops) {
    QVariantList list;
    for (const GradientStop& stop : stops)
        list << QVariantMap{{QStringLiteral("position"), stop.position}, {QStringLiteral("color"), stop.color}};
    return list;
}

QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(const char* s) { return QString::fromUtf8(s); }

// One of a surface's words, or an empty string for an unknown surface.
QString wordOf(Surface::Kind surface, const char* const SurfaceWords::*member) {
    // The member pointer picks which word to return, so the four getters that use this share one
    // lookup and one answer for an unknown surface.
    auto s = auraSurfaceOf(surface);
    return s ? q(surfaceWords(*s).*member) : QString();
}

// A rounded rectangle with circular corners, as SVG path data, starting at the top edge.
QString roundedRect(qreal x, qreal y, qreal w, qreal h, qreal r) {
    // Corners may take at most half the shorter side, or neighbouring arcs would overlap: a 100 by
    // 20 box asked for radius 30 gets 10.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    // Each arg() fills the lowest-numbered marker left, everywhere it occurs, so the calls must
    // stay in the order of the numbers. The path runs clockwise: top edge, right, bottom, left,
    // with an arc after each edge. For 100 by 20 at the origin with radius 10 it starts "M 10 0 L
    // 90 0 A 10 10 0 0 1 100 10".
    return QStringLiteral("M %1 %2 L %3 %2 A %5 %5 0 0 1 %4 %6 L %4 %7 A %5 %5 0 0 1 %3 %8 L %1 %8 "
                          "A %5 %5 0 0 1 %9 %7 L %9 %6 A %5 %5 0 0 1 %1 %2 Z")
        .arg(x + r)     // %1
        .arg(y)         // %2
        .arg(x + w - r) // %3
        .arg(x + w)     // %4
        .arg(r)         // %5
        .arg(y + r)     // %6
        .arg(y + h - r) // %7
        .arg(y + h)     // %8
        .arg(x);        // %9
}

} // namespace

Kit::Kit(QObject* parent) : QObject(parent) {}

QVariantList Kit::chipOrder() const { return surfaceValues(kChipOrder); }

QVariantList Kit::shownChips(bool hasNotchedDisplay, const QVariantList& active) const {
    // The `vo::` is needed here and in the similar calls below: inside the class the plain name
    // finds the member function, which hides the free one.
    return surfaceValues(vo::shownChips(hasNotchedDisplay, auraSurfacesOf(active)));
}

bool Kit::isActive(Surface::Kind surface, const QVariantList& active) const {
    const auto s = auraSurfaceOf(surface);
    return s && auraSurfacesOf(active).count(*s) > 0;
}

HapticsSwitchView Kit::hapticsSwitch(bool available, bool perEvent) const {
    const HapticsSwitchTexts texts = hapticsSwitchTexts(available, perEvent);
    return {q(texts.label), q(texts.help)};
}

QVariantList Kit::monitorOptions() const {
    QVariantList list;
    for (const DisplayTargetOption& option : vo::monitorOptions())
        list << QVariant::fromValue(MonitorOptionView{displayOf(option.target), q(option.title)});
    return list;
}

QString Kit::surfaceKey(Surface::Kind surface) const { return objectKey(surface); }
QString Kit::cadenceKey(Cadence::Kind cadence) const { return objectKey(cadence); }
QString Kit::eventKey(EventKind::Kind kind) const { return objectKey(kind); }

QString Kit::surfaceSymbol(Surface::Kind surface) const { return wordOf(surface, &SurfaceWords::symbol); }
QString Kit::chipText(Surface::Kind surface) const { return wordOf(surface, &SurfaceWords::chipText); }
QString Kit::surfaceName(Surface::Kind surface) const { return wordOf(surface, &SurfaceWords::name); }
QString Kit::surfaceDescription(Surface::Kind surface) const { return wordOf(surface, &SurfaceWords::description); }

QString Kit::chipHelp(Surface::Kind surface, bool isOn, bool isOffInSurfaces, const QVariant& helpOverride) const {
    auto s = auraSurfaceOf(surface);
    if (!s) return {};
    std::optional<std::string> override;
    // Undefined and null from QML mean no override. An empty string is still an override and is
    // passed on as one.
    if (helpOverride.isValid() && !helpOverride.isNull()) override = helpOverride.toString().toStdString();
    return q(vo::chipHelp(*s, isOn, isOffInSurfaces, override));
}

QString Kit::chipAccessibilityValue(bool isOn, bool isOffInSurfaces) const {
    return q(vo::chipAccessibilityValue(isOn, isOffInSurfaces));
}

QString Kit::chipAccessibilityHint(bool isOffInSurfaces) const { return q(vo::chipAccessibilityHint(isOffInSurfaces)); }

ChipLook::Kind Kit::chipLook(bool isOn, bool isOffInSurfaces) const { return vo::chipLook(isOn, isOffInSurfaces); }

CanvasStatusView Kit::statusLine(bool hasHovered, Surface::Kind hovered, const QVariantList& active) const {
    const StatusLine line = vo::statusLine(hoveredSurface(hasHovered, hovered), auraSurfacesOf(active));
    // The values fill CanvasStatusView by position. Most are strings, so swapping two of them or
    // reordering the struct's fields would still compile and show the wrong words.
    return {line.idle, q(line.idleText), q(line.name), line.on, q(line.state), q(line.description), q(line.action)};
}

QString Kit::pictureHelp(bool hasHovered, Surface::Kind hovered) const {
    return q(vo::pictureHelp(hoveredSurface(hasHovered, hovered)));
}

bool Kit::showsMonitorPicker(int screenCount, const QVariantList& active) const {
    return vo::showsMonitorPicker(screenCount, auraSurfacesOf(active));
}

CanvasNotesView Kit::canvasNotes(bool compact, bool hasNotchedDisplay, const QVariantList& active,
                                 bool prefersReducedMotion) const {
    const CanvasNotes notes = vo::canvasNotes(compact, hasNotchedDisplay, auraSurfacesOf(active), prefersReducedMotion);
    return {notes.noNotch, notes.reducedMotion};
}

QVariantList Kit::paletteStops(const QStringList& colors) const { return stopList(paletteBarStops(strings(colors))); }

QVariantList Kit::accentStops(const QStringList& hexes) const { return stopList(accentGradientStops(strings(hexes))); }

QColor Kit::firstAccent(const QStringList& hexes) const { return vo::firstAccent(strings(hexes)); }

QUrl Kit::symbolSource(const QString& name) const {
    const QString path = symbolIconPath(name);
    // An unknown name gives an empty URL rather than a bare "qrc". Otherwise the path must be in
    // Qt's resource form, starting with ":/", for the joined text to be a valid "qrc:/" URL.
    return path.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + path);
}

LaptopPicture Kit::laptopPicture(qreal width, qreal height) const { return vo::laptopPicture(width, height); }

QString Kit::notchPathData(qreal width, qreal height, qreal bottomRadius) const {
    return svgPathData(notchPath(QRectF(0, 0, width, height), bottomRadius));
}

QString Kit::ribbonPathData(qreal width, qreal height) const { return svgPathData(ribbonPath(QSizeF(width, height))); }

QVariantList Kit::ribbonPieces(qreal width, qreal height, int count) const {
    QVariantList list;
    for (const RibbonPiece& piece : vo::ribbonPieces(QSizeF(width, height), count))
        list << QVariant::fromValue(RibbonPieceView{svgPathData(piece.path), piece.position});
    return list;
}

// Each stop must be a map. Unlike BlurredShape's `fill`, a plain colour is not accepted here: it
// would read as an invalid colour at position 0.
QColor Kit::gradientColorAt(const QVariantList& stops, qreal position) const {
    std::vector<std::pair<double, QColor>> list;
    for (const QVariant& stop : stops) {
        const QVariantMap map = stop.toMap();
        list.emplace_back(map.value(QStringLiteral("position")).toDouble(),
                          map.value(QStringLiteral("color")).value<QColor>());
    }
    return vo::gradientColorAt(list, position);
}

QString Kit::roundedRectPathData(qreal width, qreal height, qreal radius) const {
    return roundedRect(0, 0, width, height, radius);
}

QString Kit::insetRoundedRectPathData(qreal width, qreal height, qreal radius, qreal inset) const {
    // The radius shrinks by the inset so that both outlines' corners share a centre: 100 by 40
    // with radius 12 and inset 2 gives 96 by 36 at (2, 2) with radius 10. An inset beyond the
    // radius gives square corners.
    return roundedRect(inset, inset, width - 2 * inset, height - 2 * inset, std::max<qreal>(0, radius - inset));
}

QString Kit::insideStrokePathData(qreal width, qreal height, qreal radius, qreal lineWidth) const {
    // The stroke is the area between two outlines in one path, so it lies wholly inside the box:
    // 100 by 40, radius 12 and line width 1 put a 98 by 38 hole with radius 11 at (1, 1). Both
    // outlines run clockwise, so the middle stays empty only under an odd-even fill; a winding
    // fill would paint it.
    return roundedRect(0, 0, width, height, radius) + QLatin1Char(' ') +
           roundedRect(lineWidth, lineWidth, width - 2 * lineWidth, height - 2 * lineWidth,
                       std::max<qreal>(0, radius - lineWidth));
}

} // namespace vo
