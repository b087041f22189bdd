/*
 * Turns an icon finish into what the Palettes room shows for it: a translated name and
 * description, a key and an image address. The free functions work on the store's own finish type.
 * The class methods take the number QML passes, convert it with iconFinishOf and give an empty
 * answer when that yields nothing. No state is kept, so every answer is worked out at the call.
 */
#include "app/ui/studio/IconFinishes.h"

#include "app/core/LinuxStoreDesktop.h"
#include "app/core/ModelNames.h"

#include <QCoreApplication>

namespace vo {

namespace {
// Texts of the IconFinishCard, translated in its own context.
QString iconFinishText(const char* text) { return QCoreApplication::translate("IconFinishCard", text); }
} // namespace

QString iconFinishName(IconFinish finish) {
    switch (finish) {
    case IconFinish::hermesGlass: return iconFinishText("Zedaro Duz");
    case IconFinish::titaniumHermes: return iconFinishText("Satin Titanium");
    case IconFinish::titaniumGold: return iconFinishText("Solar Gold");
    case IconFinish::antigravityGlass: return iconFinishText("Antigravity");
    case IconFinish::claudeGlass: return iconFinishText("Claude Warm");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new finish lacks its text.
    return {};
}

QString iconFinishDescription(IconFinish finish) {
    switch (finish) {
    case IconFinish::hermesGlass: return iconFinishText("Luminous ice. The signature finish.");
    case IconFinish::titaniumHermes: return iconFinishText("Satin titanium with an ice core.");
    case IconFinish::titaniumGold: return iconFinishText("Solar gold on deep obsidian.");
    case IconFinish::antigravityGlass: return iconFinishText("Prismatic glass in the Google spectrum.");
    case IconFinish::claudeGlass: return iconFinishText("Terracotta and peach, softly lit.");
    }
    return {};
}

QVariantList IconFinishes::all() {
    QVariantList list;
    // The row's order is that of kAllIconFinishes.
    for (IconFinish finish : kAllIconFinishes)
        list.append(QVariant::fromValue(
            IconFinishView{finishOf(finish), iconFinishName(finish), iconFinishDescription(finish)}));
    return list;
}

QString IconFinishes::nameOf(Finish::Kind finish) {
    const auto parsed = iconFinishOf(finish);
    return parsed ? iconFinishName(*parsed) : QString();
}

QString IconFinishes::descriptionOf(Finish::Kind finish) {
    const auto parsed = iconFinishOf(finish);
    return parsed ? iconFinishDescription(*parsed) : QString();
}

QString IconFinishes::keyOf(Finish::Kind finish) {
    const auto parsed = iconFinishOf(finish);
    // Only the pointer reaches fromLatin1, which reads up to a terminating zero, so the raw word
    // must be zero-terminated.
    return parsed ? QString::fromLatin1(rawValue(*parsed).data()) : QString();
}

} // namespace vo

namespace vo {

QUrl IconFinishes::imageSource(Finish::Kind finish) {
    const auto parsed = iconFinishOf(finish);
    if (!parsed) return {};
    // The card shows the icon at 50 pt: the 128-pixel image stays sharp at a device pixel ratio of 2.
    const QString file = LinuxStoreDesktop::iconImageFile(std::string(iconResourceName(*parsed)), 128);
    // The file must come in resource form with its leading colon: ":/a.png" becomes "qrc:/a.png".
    // An empty file stays an empty address instead of a bare "qrc".
    return file.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + file);
}

} // namespace vo
