#include "app/ui/studio/DarkAppearance.h"

#include "app/ui/kit/Theme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace vo {

QPalette darkPalette() {
    const QColor window(30, 30, 34);
    const QColor base(20, 20, 24);
    const QColor raised(44, 44, 50);
    const QColor text(236, 236, 240);
    const QColor dimmed(142, 142, 147);
    const QColor accent(10, 132, 255);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, raised);
    p.setColor(QPalette::ToolTipBase, raised);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, dimmed);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, raised);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 69, 58));
    p.setColor(QPalette::Light, QColor(64, 64, 72));
    p.setColor(QPalette::Midlight, QColor(54, 54, 60));
    p.setColor(QPalette::Mid, QColor(36, 36, 40));
    p.setColor(QPalette::Dark, QColor(16, 16, 18));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::Link, QColor(100, 170, 255));
    p.setColor(QPalette::LinkVisited, QColor(170, 140, 255));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(99, 99, 104));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(60, 60, 66));
    return p;
}

QPalette menuPalette() {
    const Theme theme;
    QPalette p = darkPalette();
    // The studio's own menus: their fill, and a white veil over it for the item under the pointer or the keys.
    QColor highlight = theme.menuFill;
    const qreal veil = theme.menuHighlight.alphaF();
    highlight.setRgbF(highlight.redF() + (1 - highlight.redF()) * veil,
                      highlight.greenF() + (1 - highlight.greenF()) * veil,
                      highlight.blueF() + (1 - highlight.blueF()) * veil);
    p.setColor(QPalette::Window, theme.menuFill);
    p.setColor(QPalette::Base, theme.menuFill);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, theme.textPrimary);
    return p;
}

void applyDarkAppearance(QApplication& app) {
    // Fusion draws everything from the palette; a desktop style (or a light GTK theme) would not.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    app.setPalette(darkPalette());
    // The menu bar, its menus and the dialogs in the studio's type and its menus' colours, as the studio's own
    // menus are drawn, rather than in the desktop's font and accent.
    const Theme theme;
    for (const char* widgetClass : {"QMenuBar", "QMenu", "QMessageBox"})
        QApplication::setFont(theme.body12, widgetClass);
    for (const char* widgetClass : {"QMenuBar", "QMenu"}) QApplication::setPalette(menuPalette(), widgetClass);
}

} // namespace vo
