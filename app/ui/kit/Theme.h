#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vo {

// The studio's design tokens: brand colours, translucent whites, the type scale, and the few named colours,
// radii and durations the kit's controls share. Views take every colour and font from here; none writes its own.
// Type sizes are the design's points, drawn at that many logical pixels (the unit of every other measure).
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Brand colours.
    Q_PROPERTY(QColor brandSky MEMBER brandSky CONSTANT)
    Q_PROPERTY(QColor brandIce MEMBER brandIce CONSTANT)
    Q_PROPERTY(QColor brandBlue MEMBER brandBlue CONSTANT)
    Q_PROPERTY(QColor brandAmber MEMBER brandAmber CONSTANT)
    Q_PROPERTY(QColor brandGreen MEMBER brandGreen CONSTANT)
    Q_PROPERTY(QColor brandRed MEMBER brandRed CONSTANT)
    // White at fixed opacities.
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textTertiary MEMBER textTertiary CONSTANT)
    Q_PROPERTY(QColor textMuted MEMBER textMuted CONSTANT)
    Q_PROPERTY(QColor cardFill MEMBER cardFill CONSTANT)
    Q_PROPERTY(QColor cardStroke MEMBER cardStroke CONSTANT)
    // Type.
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
    Q_PROPERTY(QString monoFamily MEMBER monoFamily CONSTANT)
    Q_PROPERTY(QFont caption9 MEMBER caption9 CONSTANT)
    Q_PROPERTY(QFont caption10 MEMBER caption10 CONSTANT)
    Q_PROPERTY(QFont body12 MEMBER body12 CONSTANT)
    Q_PROPERTY(QFont title13 MEMBER title13 CONSTANT)
    Q_PROPERTY(QFont title16 MEMBER title16 CONSTANT)
    Q_PROPERTY(QFont mono10 MEMBER mono10 CONSTANT)
    Q_PROPERTY(QFont mono11 MEMBER mono11 CONSTANT)
    // Named colours of the kit's drawings (backdrop, device picture, buttons).
    Q_PROPERTY(QColor backdropTop MEMBER backdropTop CONSTANT)
    Q_PROPERTY(QColor backdropMiddle MEMBER backdropMiddle CONSTANT)
    Q_PROPERTY(QColor backdropBottom MEMBER backdropBottom CONSTANT)
    Q_PROPERTY(QColor backdropViolet MEMBER backdropViolet CONSTANT)
    Q_PROPERTY(QColor lidLight MEMBER lidLight CONSTANT)
    Q_PROPERTY(QColor lidMiddle MEMBER lidMiddle CONSTANT)
    Q_PROPERTY(QColor lidDark MEMBER lidDark CONSTANT)
    Q_PROPERTY(QColor notchOff MEMBER notchOff CONSTANT)
    Q_PROPERTY(QColor lensLight MEMBER lensLight CONSTANT)
    Q_PROPERTY(QColor lensDark MEMBER lensDark CONSTANT)
    Q_PROPERTY(QColor primaryText MEMBER primaryText CONSTANT)
    Q_PROPERTY(QColor goldText MEMBER goldText CONSTANT)
    Q_PROPERTY(QColor goldLight MEMBER goldLight CONSTANT)
    Q_PROPERTY(QColor goldMiddle MEMBER goldMiddle CONSTANT)
    Q_PROPERTY(QColor goldDark MEMBER goldDark CONSTANT)
    Q_PROPERTY(QColor goldShadow MEMBER goldShadow CONSTANT)
    // The translucent fill standing in for the platform's ultra-thin material (no blur behind on Linux).
    Q_PROPERTY(QColor material MEMBER material CONSTANT)
    // The same material made opaque, for layers over other content (sheets, popovers, the first-run card): a
    // translucent fill there would show the words beneath unblurred.
    Q_PROPERTY(QColor materialOpaque MEMBER materialOpaque CONSTANT)
    Q_PROPERTY(QColor popoverFill MEMBER popoverFill CONSTANT)
    Q_PROPERTY(QColor black MEMBER black CONSTANT)
    Q_PROPERTY(QColor white MEMBER white CONSTANT)
    // Radii and durations shared by several controls (milliseconds).
    Q_PROPERTY(qreal cardRadius MEMBER cardRadius CONSTANT)
    Q_PROPERTY(qreal hairline MEMBER hairline CONSTANT)
    Q_PROPERTY(int pressDuration MEMBER pressDuration CONSTANT)
    Q_PROPERTY(int hoverDuration MEMBER hoverDuration CONSTANT)
    Q_PROPERTY(int dotDuration MEMBER dotDuration CONSTANT)
    Q_PROPERTY(int springDuration MEMBER springDuration CONSTANT)
    Q_PROPERTY(int shimmerDuration MEMBER shimmerDuration CONSTANT)
    Q_PROPERTY(int roomSwitchDuration MEMBER roomSwitchDuration CONSTANT)
    Q_PROPERTY(int toastDuration MEMBER toastDuration CONSTANT)
    // Stacking in the popups' layer: a dialog opened from a popover goes above it, the toast above everything.
    Q_PROPERTY(int dialogLayer MEMBER dialogLayer CONSTANT)
    Q_PROPERTY(int toastLayer MEMBER toastLayer CONSTANT)
    // Keyboard focus: a solid ring outside the focused control, at least 2 px wide and far from the backdrop
    // in contrast, so it reads on every card.
    Q_PROPERTY(QColor focusRing MEMBER focusRing CONSTANT)
    Q_PROPERTY(qreal focusRingWidth MEMBER focusRingWidth CONSTANT)
    Q_PROPERTY(qreal focusRingGap MEMBER focusRingGap CONSTANT)
    // Menus and tooltips: an opaque raised fill (nothing beneath shows through), the destructive item's red.
    Q_PROPERTY(QColor menuFill MEMBER menuFill CONSTANT)
    Q_PROPERTY(QColor menuHighlight MEMBER menuHighlight CONSTANT)
    Q_PROPERTY(QColor destructive MEMBER destructive CONSTANT)
    Q_PROPERTY(qreal menuRadius MEMBER menuRadius CONSTANT)
    // How much larger than its nominal size a symbol's icon is drawn: the icons leave a margin around their glyph
    // that a symbol set at a type size does not have.
    Q_PROPERTY(qreal symbolScale MEMBER symbolScale CONSTANT)
    // The size scale: spacing steps every layout takes its gaps, margins and paddings from, and the corner radii of
    // rounded shapes, named by their size in design points at the standard scale. All of them follow `sizeScale`.
    Q_PROPERTY(qreal space1 MEMBER space1 CONSTANT)
    Q_PROPERTY(qreal space2 MEMBER space2 CONSTANT)
    Q_PROPERTY(qreal space3 MEMBER space3 CONSTANT)
    Q_PROPERTY(qreal space4 MEMBER space4 CONSTANT)
    Q_PROPERTY(qreal space5 MEMBER space5 CONSTANT)
    Q_PROPERTY(qreal space6 MEMBER space6 CONSTANT)
    Q_PROPERTY(qreal space7 MEMBER space7 CONSTANT)
    Q_PROPERTY(qreal space8 MEMBER space8 CONSTANT)
    Q_PROPERTY(qreal space9 MEMBER space9 CONSTANT)
    Q_PROPERTY(qreal space10 MEMBER space10 CONSTANT)
    Q_PROPERTY(qreal space11 MEMBER space11 CONSTANT)
    Q_PROPERTY(qreal space12 MEMBER space12 CONSTANT)
    Q_PROPERTY(qreal space14 MEMBER space14 CONSTANT)
    Q_PROPERTY(qreal space16 MEMBER space16 CONSTANT)
    Q_PROPERTY(qreal space18 MEMBER space18 CONSTANT)
    Q_PROPERTY(qreal space20 MEMBER space20 CONSTANT)
    Q_PROPERTY(qreal radius3 MEMBER radius3 CONSTANT)
    Q_PROPERTY(qreal radius4 MEMBER radius4 CONSTANT)
    Q_PROPERTY(qreal radius5 MEMBER radius5 CONSTANT)
    Q_PROPERTY(qreal radius6 MEMBER radius6 CONSTANT)
    Q_PROPERTY(qreal radius7 MEMBER radius7 CONSTANT)
    Q_PROPERTY(qreal radius8 MEMBER radius8 CONSTANT)
    Q_PROPERTY(qreal radius9 MEMBER radius9 CONSTANT)
    Q_PROPERTY(qreal radius10 MEMBER radius10 CONSTANT)
    Q_PROPERTY(qreal radius12 MEMBER radius12 CONSTANT)
    Q_PROPERTY(qreal radius14 MEMBER radius14 CONSTANT)
    // Symbol sizes, named by the type size in design points they stand beside (symbol9_5: 9.5 pt).
    Q_PROPERTY(qreal symbol7 MEMBER symbol7 CONSTANT)
    Q_PROPERTY(qreal symbol7_5 MEMBER symbol7_5 CONSTANT)
    Q_PROPERTY(qreal symbol8 MEMBER symbol8 CONSTANT)
    Q_PROPERTY(qreal symbol9 MEMBER symbol9 CONSTANT)
    Q_PROPERTY(qreal symbol9_5 MEMBER symbol9_5 CONSTANT)
    Q_PROPERTY(qreal symbol10 MEMBER symbol10 CONSTANT)
    Q_PROPERTY(qreal symbol10_5 MEMBER symbol10_5 CONSTANT)
    Q_PROPERTY(qreal symbol11 MEMBER symbol11 CONSTANT)
    Q_PROPERTY(qreal symbol11_5 MEMBER symbol11_5 CONSTANT)
    Q_PROPERTY(qreal symbol12 MEMBER symbol12 CONSTANT)
    Q_PROPERTY(qreal symbol13 MEMBER symbol13 CONSTANT)
    // Sizes of recurring parts: the cards' popovers and the add sheet, the colour dots beside words, the
    // checklist's close button, the rules' duration slider and the palette bars of the choice tiles.
    Q_PROPERTY(qreal popoverWidth MEMBER popoverWidth CONSTANT)
    Q_PROPERTY(qreal widePopoverWidth MEMBER widePopoverWidth CONSTANT)
    Q_PROPERTY(qreal sheetWidth MEMBER sheetWidth CONSTANT)
    Q_PROPERTY(qreal dotSize MEMBER dotSize CONSTANT)
    Q_PROPERTY(qreal smallButtonSize MEMBER smallButtonSize CONSTANT)
    Q_PROPERTY(qreal sliderWidth MEMBER sliderWidth CONSTANT)
    Q_PROPERTY(qreal sliderHandle MEMBER sliderHandle CONSTANT)
    Q_PROPERTY(qreal sliderTrack MEMBER sliderTrack CONSTANT)
    Q_PROPERTY(qreal tileBarHeight MEMBER tileBarHeight CONSTANT)
    // The studio's frame (the rail's width, the header's height) and the kit's controls: the agent swatch (its
    // hit frame and dot), the mini switch, and the menus (least width, item height).
    Q_PROPERTY(qreal railWidth MEMBER railWidth CONSTANT)
    Q_PROPERTY(qreal headerHeight MEMBER headerHeight CONSTANT)
    Q_PROPERTY(qreal swatchFrame MEMBER swatchFrame CONSTANT)
    Q_PROPERTY(qreal swatchDot MEMBER swatchDot CONSTANT)
    Q_PROPERTY(qreal switchWidth MEMBER switchWidth CONSTANT)
    Q_PROPERTY(qreal switchHeight MEMBER switchHeight CONSTANT)
    Q_PROPERTY(qreal menuWidth MEMBER menuWidth CONSTANT)
    Q_PROPERTY(qreal menuItemHeight MEMBER menuItemHeight CONSTANT)
    // Outline widths: the faint border of a card or tile, and the border of a selected one. Lines stay this
    // wide at every scale.
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(qreal selectedBorderWidth MEMBER selectedBorderWidth CONSTANT)
    // Glyphs and icon tiles: a tool's glyph tile, the smaller ones in the detected-tools banner, the rail's mark,
    // the welcome hero, the login offer's icon, an icon finish, the square icon tiles beside a section's title.
    Q_PROPERTY(qreal glyphSize MEMBER glyphSize CONSTANT)
    Q_PROPERTY(qreal smallGlyphSize MEMBER smallGlyphSize CONSTANT)
    Q_PROPERTY(qreal appMarkSize MEMBER appMarkSize CONSTANT)
    Q_PROPERTY(qreal heroIconSize MEMBER heroIconSize CONSTANT)
    Q_PROPERTY(qreal offerIconSize MEMBER offerIconSize CONSTANT)
    Q_PROPERTY(qreal finishGlyphSize MEMBER finishGlyphSize CONSTANT)
    Q_PROPERTY(qreal iconTileSize MEMBER iconTileSize CONSTANT)
    Q_PROPERTY(qreal badgeTileSize MEMBER badgeTileSize CONSTANT)
    Q_PROPERTY(qreal ruleIconSize MEMBER ruleIconSize CONSTANT)
    // Marks and dots: a check or step mark, a status dot and its smaller kinds, a badge on a tile, the amber
    // warning ring, a palette's dot and the ring round a chosen one, the glow behind a swatch's dot.
    Q_PROPERTY(qreal checkSize MEMBER checkSize CONSTANT)
    Q_PROPERTY(qreal statusDotSize MEMBER statusDotSize CONSTANT)
    Q_PROPERTY(qreal pulseDotSize MEMBER pulseDotSize CONSTANT)
    Q_PROPERTY(qreal badgeDotSize MEMBER badgeDotSize CONSTANT)
    Q_PROPERTY(qreal smallDotSize MEMBER smallDotSize CONSTANT)
    Q_PROPERTY(qreal stepDotWidth MEMBER stepDotWidth CONSTANT)
    Q_PROPERTY(qreal tileBadgeSize MEMBER tileBadgeSize CONSTANT)
    Q_PROPERTY(qreal warningRingSize MEMBER warningRingSize CONSTANT)
    Q_PROPERTY(qreal paletteDotSize MEMBER paletteDotSize CONSTANT)
    Q_PROPERTY(qreal paletteRingSize MEMBER paletteRingSize CONSTANT)
    Q_PROPERTY(qreal swatchGlowSize MEMBER swatchGlowSize CONSTANT)
    // Controls: colour wells (standard, in popovers, in the onboarding's panel), the check box, the busy spinner,
    // the card's ⋮ button, the small switch, the monitors picker, the prompt buttons' least width, one-line rows,
    // the rail footer's and pause pill's height.
    Q_PROPERTY(qreal wellWidth MEMBER wellWidth CONSTANT)
    Q_PROPERTY(qreal wellHeight MEMBER wellHeight CONSTANT)
    Q_PROPERTY(qreal narrowWellWidth MEMBER narrowWellWidth CONSTANT)
    // The colour dialog's saturation and brightness square, its hue strip and its hex field.
    Q_PROPERTY(qreal colorSquareSize MEMBER colorSquareSize CONSTANT)
    Q_PROPERTY(qreal hueStripHeight MEMBER hueStripHeight CONSTANT)
    Q_PROPERTY(qreal hexFieldWidth MEMBER hexFieldWidth CONSTANT)
    Q_PROPERTY(qreal compactWellWidth MEMBER compactWellWidth CONSTANT)
    Q_PROPERTY(qreal checkBoxSize MEMBER checkBoxSize CONSTANT)
    Q_PROPERTY(qreal spinnerSize MEMBER spinnerSize CONSTANT)
    Q_PROPERTY(qreal moreButtonWidth MEMBER moreButtonWidth CONSTANT)
    Q_PROPERTY(qreal moreButtonHeight MEMBER moreButtonHeight CONSTANT)
    Q_PROPERTY(qreal smallSwitchWidth MEMBER smallSwitchWidth CONSTANT)
    Q_PROPERTY(qreal smallSwitchHeight MEMBER smallSwitchHeight CONSTANT)
    Q_PROPERTY(qreal smallSwitchKnob MEMBER smallSwitchKnob CONSTANT)
    Q_PROPERTY(qreal monitorPickerWidth MEMBER monitorPickerWidth CONSTANT)
    Q_PROPERTY(qreal promptButtonWidth MEMBER promptButtonWidth CONSTANT)
    Q_PROPERTY(qreal rowHeight MEMBER rowHeight CONSTANT)
    Q_PROPERTY(qreal pillHeight MEMBER pillHeight CONSTANT)
    // Columns: a leading symbol's column, the rail's symbol column, an event rule's label and duration columns.
    Q_PROPERTY(qreal symbolColumn MEMBER symbolColumn CONSTANT)
    Q_PROPERTY(qreal railSymbolColumn MEMBER railSymbolColumn CONSTANT)
    Q_PROPERTY(qreal ruleLabelWidth MEMBER ruleLabelWidth CONSTANT)
    Q_PROPERTY(qreal durationWidth MEMBER durationWidth CONSTANT)
    // Cards and windows: the agent cards' and the shortcut card's least heights, a cadence card, a palette
    // card's bar, the onboarding's tool tile, the onboarding card and its text, the login offer card and its
    // text, the folder dialog, a modal card's padding and corners, the studio window's first size.
    Q_PROPERTY(qreal agentCardHeight MEMBER agentCardHeight CONSTANT)
    Q_PROPERTY(qreal shortcutCardHeight MEMBER shortcutCardHeight CONSTANT)
    Q_PROPERTY(qreal cadenceCardWidth MEMBER cadenceCardWidth CONSTANT)
    Q_PROPERTY(qreal paletteBarMinWidth MEMBER paletteBarMinWidth CONSTANT)
    Q_PROPERTY(qreal paletteBarMaxWidth MEMBER paletteBarMaxWidth CONSTANT)
    Q_PROPERTY(qreal toolTileHeight MEMBER toolTileHeight CONSTANT)
    Q_PROPERTY(qreal onboardingWidth MEMBER onboardingWidth CONSTANT)
    Q_PROPERTY(qreal onboardingHeight MEMBER onboardingHeight CONSTANT)
    Q_PROPERTY(qreal onboardingTextWidth MEMBER onboardingTextWidth CONSTANT)
    Q_PROPERTY(qreal offerCardWidth MEMBER offerCardWidth CONSTANT)
    Q_PROPERTY(qreal offerTextWidth MEMBER offerTextWidth CONSTANT)
    Q_PROPERTY(qreal folderDialogWidth MEMBER folderDialogWidth CONSTANT)
    Q_PROPERTY(qreal folderDialogHeight MEMBER folderDialogHeight CONSTANT)
    Q_PROPERTY(qreal modalPadding MEMBER modalPadding CONSTANT)
    Q_PROPERTY(qreal modalRadius MEMBER modalRadius CONSTANT)
    Q_PROPERTY(qreal windowWidth MEMBER windowWidth CONSTANT)
    Q_PROPERTY(qreal windowHeight MEMBER windowHeight CONSTANT)
    // Palette bars (a palette card's, its strip, a preview under colour wells), the symbol tiles (in the add sheet
    // and, smaller, in the appearance popover), a surface chip's least height, the surfaces picture (full and
    // compact), the text of a small confirmation dialog.
    Q_PROPERTY(qreal paletteBarHeight MEMBER paletteBarHeight CONSTANT)
    Q_PROPERTY(qreal paletteStripHeight MEMBER paletteStripHeight CONSTANT)
    Q_PROPERTY(qreal previewBarHeight MEMBER previewBarHeight CONSTANT)
    Q_PROPERTY(qreal symbolTileWidth MEMBER symbolTileWidth CONSTANT)
    Q_PROPERTY(qreal symbolTileHeight MEMBER symbolTileHeight CONSTANT)
    Q_PROPERTY(qreal compactSymbolTileWidth MEMBER compactSymbolTileWidth CONSTANT)
    Q_PROPERTY(qreal compactSymbolTileHeight MEMBER compactSymbolTileHeight CONSTANT)
    Q_PROPERTY(qreal chipHeight MEMBER chipHeight CONSTANT)
    Q_PROPERTY(qreal pictureHeight MEMBER pictureHeight CONSTANT)
    Q_PROPERTY(qreal compactPictureHeight MEMBER compactPictureHeight CONSTANT)
    Q_PROPERTY(qreal dialogTextWidth MEMBER dialogTextWidth CONSTANT)
    // A palette card's least height (in the grid, and the wide custom one) and a toast's greatest width.
    Q_PROPERTY(qreal paletteCardHeight MEMBER paletteCardHeight CONSTANT)
    Q_PROPERTY(qreal widePaletteCardHeight MEMBER widePaletteCardHeight CONSTANT)
    Q_PROPERTY(qreal toastMaxWidth MEMBER toastMaxWidth CONSTANT)
    // The rooms' page: its side margins and the room's distance below the header.
    Q_PROPERTY(qreal pageMargin MEMBER pageMargin CONSTANT)
    Q_PROPERTY(qreal pageTop MEMBER pageTop CONSTANT)
    // Outline widths of a glyph tile and of a small dot.
    Q_PROPERTY(qreal glyphBorderWidth MEMBER glyphBorderWidth CONSTANT)
    Q_PROPERTY(qreal dotBorderWidth MEMBER dotBorderWidth CONSTANT)
public:
    explicit Theme(QObject* parent = nullptr);

    // Colour from a stored hex string (white when it does not parse) and back ("#RRGGBB", opacity dropped).
    Q_INVOKABLE QColor color(const QString& hex) const;
    Q_INVOKABLE QString hexString(const QColor& colour) const;
    // White, or any colour, at an opacity.
    Q_INVOKABLE QColor whiteAt(qreal opacity) const;
    Q_INVOKABLE QColor withOpacity(const QColor& colour, qreal opacity) const;
    // A type token at another weight (QFont::Weight values, as QML's Font.DemiBold).
    Q_INVOKABLE QFont weighted(const QFont& token, int weight) const;
    // A font's size in the design's points (logical pixels), e.g. to size a symbol beside its text.
    Q_INVOKABLE qreal designSize(const QFont& font) const;
    // A font of the system family at a size in the design's points.
    Q_INVOKABLE QFont systemFont(qreal points, int weight) const;

    // The values, also for C++ callers and tests.
    QColor brandSky, brandIce, brandBlue, brandAmber, brandGreen, brandRed;
    QColor textPrimary, textSecondary, textTertiary, textMuted, cardFill, cardStroke;
    QString fontFamily, monoFamily;
    QFont caption9, caption10, body12, title13, title16, mono10, mono11;
    QColor backdropTop, backdropMiddle, backdropBottom, backdropViolet;
    QColor lidLight, lidMiddle, lidDark, notchOff, lensLight, lensDark;
    QColor primaryText, goldText, goldLight, goldMiddle, goldDark, goldShadow;
    QColor material, materialOpaque, popoverFill;
    QColor black = QColor(0, 0, 0), white = QColor(255, 255, 255);
    qreal cardRadius = 12 * sizeScale;
    qreal hairline = 1;
    int pressDuration = 120;
    int hoverDuration = 140;
    int dotDuration = 320;
    int springDuration = 280;
    int shimmerDuration = 900;
    int roomSwitchDuration = 160;
    int toastDuration = 220;
    int dialogLayer = 100;
    int toastLayer = 1000;
    QColor focusRing;
    qreal focusRingWidth = 2;
    qreal focusRingGap = 2;
    QColor menuFill, menuHighlight, destructive;
    qreal menuRadius = 8 * sizeScale;
    qreal symbolScale = 1.3;
    // One edit here scales every spacing, radius, symbol and part size token.
    static constexpr qreal sizeScale = 1;
    qreal space1 = 1 * sizeScale, space2 = 2 * sizeScale, space3 = 3 * sizeScale, space4 = 4 * sizeScale,
          space5 = 5 * sizeScale, space6 = 6 * sizeScale, space7 = 7 * sizeScale, space8 = 8 * sizeScale,
          space9 = 9 * sizeScale, space10 = 10 * sizeScale, space11 = 11 * sizeScale, space12 = 12 * sizeScale,
          space14 = 14 * sizeScale, space16 = 16 * sizeScale, space18 = 18 * sizeScale, space20 = 20 * sizeScale;
    qreal radius3 = 3 * sizeScale, radius4 = 4 * sizeScale, radius5 = 5 * sizeScale, radius6 = 6 * sizeScale,
          radius7 = 7 * sizeScale, radius8 = 8 * sizeScale, radius9 = 9 * sizeScale, radius10 = 10 * sizeScale,
          radius12 = 12 * sizeScale, radius14 = 14 * sizeScale;
    qreal symbol7 = 7 * sizeScale, symbol7_5 = 7.5 * sizeScale, symbol8 = 8 * sizeScale, symbol9 = 9 * sizeScale,
          symbol9_5 = 9.5 * sizeScale, symbol10 = 10 * sizeScale, symbol10_5 = 10.5 * sizeScale,
          symbol11 = 11 * sizeScale, symbol11_5 = 11.5 * sizeScale, symbol12 = 12 * sizeScale,
          symbol13 = 13 * sizeScale;
    qreal popoverWidth = 300 * sizeScale, widePopoverWidth = 320 * sizeScale, sheetWidth = 440 * sizeScale,
          dotSize = 6 * sizeScale, smallButtonSize = 18 * sizeScale, sliderWidth = 104 * sizeScale,
          sliderHandle = 12 * sizeScale, sliderTrack = 3 * sizeScale, tileBarHeight = 6 * sizeScale;
    qreal railWidth = 198 * sizeScale, headerHeight = 58 * sizeScale, swatchFrame = 20 * sizeScale,
          swatchDot = 12 * sizeScale, switchWidth = 32 * sizeScale, switchHeight = 18 * sizeScale,
          menuWidth = 160 * sizeScale, menuItemHeight = 24 * sizeScale;
    qreal borderWidth = 0.8, selectedBorderWidth = 1.2;
    qreal glyphSize = 22 * sizeScale, smallGlyphSize = 20 * sizeScale, appMarkSize = 24 * sizeScale,
          heroIconSize = 60 * sizeScale, offerIconSize = 52 * sizeScale, finishGlyphSize = 50 * sizeScale,
          iconTileSize = 30 * sizeScale, badgeTileSize = 28 * sizeScale, ruleIconSize = 27 * sizeScale;
    qreal checkSize = 13 * sizeScale, statusDotSize = 8 * sizeScale, pulseDotSize = 7 * sizeScale,
          badgeDotSize = 5.5 * sizeScale, smallDotSize = 5 * sizeScale, stepDotWidth = 16 * sizeScale,
          tileBadgeSize = 9.5 * sizeScale, warningRingSize = 9 * sizeScale, paletteDotSize = 11 * sizeScale,
          paletteRingSize = 16 * sizeScale, swatchGlowSize = 18 * sizeScale;
    qreal colorSquareSize = 220 * sizeScale, hueStripHeight = 14 * sizeScale, hexFieldWidth = 84 * sizeScale;
    qreal wellWidth = 34 * sizeScale, wellHeight = 20 * sizeScale, narrowWellWidth = 30 * sizeScale,
          compactWellWidth = 26 * sizeScale, checkBoxSize = 15 * sizeScale, spinnerSize = 12 * sizeScale,
          moreButtonWidth = 24 * sizeScale, moreButtonHeight = 22 * sizeScale, smallSwitchWidth = 26 * sizeScale,
          smallSwitchHeight = 15 * sizeScale, smallSwitchKnob = 11 * sizeScale, monitorPickerWidth = 158 * sizeScale,
          promptButtonWidth = 82 * sizeScale, rowHeight = 26 * sizeScale, pillHeight = 28 * sizeScale;
    qreal symbolColumn = 14 * sizeScale, railSymbolColumn = 16 * sizeScale, ruleLabelWidth = 50 * sizeScale,
          durationWidth = 36 * sizeScale;
    qreal agentCardHeight = 112 * sizeScale, shortcutCardHeight = 116 * sizeScale, cadenceCardWidth = 180 * sizeScale,
          paletteBarMinWidth = 110 * sizeScale, paletteBarMaxWidth = 230 * sizeScale, toolTileHeight = 54 * sizeScale,
          onboardingWidth = 620 * sizeScale, onboardingHeight = 540 * sizeScale, onboardingTextWidth = 520 * sizeScale,
          offerCardWidth = 408 * sizeScale, offerTextWidth = 330 * sizeScale, folderDialogWidth = 520 * sizeScale,
          folderDialogHeight = 480 * sizeScale, modalPadding = 22 * sizeScale, modalRadius = 18 * sizeScale,
          windowWidth = 880 * sizeScale, windowHeight = 620 * sizeScale;
    qreal paletteBarHeight = 12 * sizeScale, paletteStripHeight = 10 * sizeScale, previewBarHeight = 8 * sizeScale,
          symbolTileWidth = 30 * sizeScale, symbolTileHeight = 26 * sizeScale, compactSymbolTileWidth = 26 * sizeScale,
          compactSymbolTileHeight = 24 * sizeScale, chipHeight = 24 * sizeScale, pictureHeight = 276 * sizeScale,
          compactPictureHeight = 210 * sizeScale, dialogTextWidth = 260 * sizeScale;
    qreal paletteCardHeight = 84 * sizeScale, widePaletteCardHeight = 56 * sizeScale, toastMaxWidth = 470 * sizeScale;
    qreal pageMargin = 26 * sizeScale, pageTop = 22 * sizeScale;
    qreal glyphBorderWidth = 0.7, dotBorderWidth = 0.6;

    // WCAG contrast ratio of two opaque colours (1 to 21).
    static qreal contrastRatio(const QColor& a, const QColor& b);

    // A font of `family` whose rendered size is `points` logical pixels.
    static QFont makeFont(const QString& family, qreal points, QFont::Weight weight);
    // The screen's logical resolution that QFont's points are measured at (96 without a screen).
    static qreal logicalDpi();
};

} // namespace vo
