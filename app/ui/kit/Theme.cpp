/*
 * Fills in the design tokens that need computing, colours and fonts, once in the constructor; the
 * plain sizes have their defaults in the class. Fonts all pass through makeFont, which converts
 * design points with logicalDpi, and designSize does the reverse. The properties are CONSTANT, so
 * QML does not watch them for changes, and the remaining methods derive new values without
 * altering a token.
 */
#include "app/ui/kit/Theme.h"

#include "app/ui/kit/ColorText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vo {

namespace {

// Channels and alpha run from 0 to 1, not 0 to 255.
QColor rgb(double r, double g, double b, double a = 1.0) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

QColor whiteOpacity(double opacity) { return rgb(1, 1, 1, opacity); }

// The desktop's fixed-pitch family, for code and keys.
QString monospaceFamily() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return fixed.family().isEmpty() ? QStringLiteral("monospace") : fixed.family();
}

} // namespace

// At 96 dpi, 12 design points become 12 * 72 / 96 = 9 QFont points, which Qt draws at 12 logical
// pixels.
QFont Theme::makeFont(const QString& family, qreal points, QFont::Weight weight) {
    QFont font(family);
    // QFont measures points at the screen's logical resolution; the design's points are logical pixels.
    font.setPointSizeF(points * 72.0 / logicalDpi());
    font.setWeight(weight);
    return font;
}

// May be called before or without a GUI application: the cast then gives null, no screen is asked
// for, and 96 is used.
qreal Theme::logicalDpi() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen())
            if (screen->logicalDotsPerInch() > 0) return screen->logicalDotsPerInch();
    return 96.0;
}

// Holds only for fonts sized in points, since pointSizeF() is -1 for one sized in pixels. It uses
// the resolution at the time of the call, while the tokens keep the one they were built with.
qreal Theme::designSize(const QFont& font) const { return font.pointSizeF() * logicalDpi() / 72.0; }

Theme::Theme(QObject* parent) : QObject(parent) {
    brandSky = colorFromHex("#38BDF8");
    brandIce = colorFromHex("#BAE6FD");
    brandBlue = colorFromHex("#0A84FF");
    brandAmber = colorFromHex("#FFD60A");
    brandGreen = colorFromHex("#34D399");
    brandRed = colorFromHex("#E01E37");

    textPrimary = whiteOpacity(0.94);
    textSecondary = whiteOpacity(0.64);
    textTertiary = whiteOpacity(0.44);
    textMuted = whiteOpacity(0.55);
    cardFill = whiteOpacity(0.075);
    cardStroke = whiteOpacity(0.14);

    fontFamily = QStringLiteral("Inter");
    // Both families must be set before the makeFont calls below, which read them.
    monoFamily = monospaceFamily();
    caption9 = makeFont(fontFamily, 9.5, QFont::Normal);
    caption10 = makeFont(fontFamily, 10.5, QFont::Normal);
    body12 = makeFont(fontFamily, 12, QFont::Normal);
    title13 = makeFont(fontFamily, 13, QFont::DemiBold);
    title16 = makeFont(fontFamily, 16, QFont::DemiBold);
    mono10 = makeFont(monoFamily, 10.5, QFont::Normal);
    mono11 = makeFont(monoFamily, 11, QFont::Medium);

    backdropTop = rgb(0.055, 0.062, 0.082, 0.92);
    backdropMiddle = rgb(0.027, 0.031, 0.043, 0.95);
    backdropBottom = rgb(0.016, 0.018, 0.026, 0.97);
    backdropViolet = rgb(0.36, 0.22, 0.62, 0.07);
    lidLight = rgb(0.145, 0.155, 0.18);
    lidMiddle = rgb(0.05, 0.054, 0.066);
    lidDark = rgb(0.022, 0.024, 0.03);
    notchOff = rgb(0.012, 0.013, 0.017);
    lensLight = rgb(0.1, 0.16, 0.22);
    lensDark = rgb(0.01, 0.02, 0.03);
    primaryText = rgb(0.02, 0.06, 0.1);
    goldText = rgb(0.11, 0.08, 0.02);
    goldLight = colorFromHex("#FBF1D2");
    goldMiddle = colorFromHex("#E7C97E");
    goldDark = colorFromHex("#C6A052");
    goldShadow = colorFromHex("#D8B664");
    material = rgb(0.11, 0.12, 0.15, 0.72);
    // The material as it looks over the window's backdrop, and the backdrop's middle tone, both without alpha.
    materialOpaque = rgb(0.093, 0.1, 0.123);
    popoverFill = rgb(0.027, 0.031, 0.043);
    // Copies the value, so `brandSky` has to be assigned first.
    focusRing = brandSky;
    menuFill = rgb(0.09, 0.1, 0.125);
    menuHighlight = whiteOpacity(0.09);
    destructive = colorFromHex("#FF453A");
}

namespace {

// Undoes the sRGB transfer curve per channel, then weights the linear values; the weights add up
// to 1, so white gives 1 and black 0. Alpha is ignored.
qreal relativeLuminance(const QColor& c) {
    auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

// The order of the arguments does not matter. White against black gives (1 + 0.05) / (0 + 0.05) =
// 21, and equal colours give 1.
qreal Theme::contrastRatio(const QColor& a, const QColor& b) {
    const qreal la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Theme::color(const QString& hex) const { return colorFromHex(hex); }

// The `vo::` is needed: inside this method the plain name finds the member and hides the free
// function.
QString Theme::hexString(const QColor& colour) const { return QString::fromStdString(vo::hexString(colour)); }

QColor Theme::whiteAt(qreal opacity) const { return whiteOpacity(opacity); }

// Replaces the alpha rather than multiplying it: a colour at 0.5 given 0.3 ends at 0.3.
QColor Theme::withOpacity(const QColor& colour, qreal opacity) const {
    QColor c = colour;
    c.setAlphaF(float(opacity));
    return c;
}

// Works on a copy, so the family and size carry over and the shared token keeps its weight.
QFont Theme::weighted(const QFont& token, int weight) const {
    QFont font = token;
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont Theme::systemFont(qreal points, int weight) const { return makeFont(fontFamily, points, QFont::Weight(weight)); }

} // namespace vo
