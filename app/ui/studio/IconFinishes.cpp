#include "app/ui/studio/IconFinishes.h"

#include "app/core/LinuxStoreDesktop.h"
#include "app/core/ModelNames.h"

#include <QCoreApplication>

namespace vo {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("IconFinishCard", text); }
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
} // namespace

QString iconFinishName(IconFinish finish) {
    switch (finish) {
    case IconFinish::hermesGlass: return tr("Zedaro Duz");
    case IconFinish::titaniumHermes: return tr("Satin Titanium");
    case IconFinish::titaniumGold: return tr("Solar Gold");
    case IconFinish::antigravityGlass: return tr("Antigravity");
    case IconFinish::claudeGlass: return tr("Claude Warm");
    }
    return {};
}

QString iconFinishDescription(IconFinish finish) {
    switch (finish) {
    case IconFinish::hermesGlass: return tr("Luminous ice. The signature finish.");
    case IconFinish::titaniumHermes: return tr("Satin titanium with an ice core.");
    case IconFinish::titaniumGold: return tr("Solar gold on deep obsidian.");
    case IconFinish::antigravityGlass: return tr("Prismatic glass in the Google spectrum.");
    case IconFinish::claudeGlass: return tr("Terracotta and peach, softly lit.");
    }
    return {};
}

QVariantList IconFinishes::all() {
    QVariantList list;
    for (IconFinish finish : kAllIconFinishes)
        list.append(QVariantMap{{QStringLiteral("finish"), qs(rawValue(finish))},
                                {QStringLiteral("name"), iconFinishName(finish)},
                                {QStringLiteral("description"), iconFinishDescription(finish)}});
    return list;
}

QString IconFinishes::nameOf(const QString& finish) {
    const auto parsed = iconFinishFromRaw(finish.toStdString());
    return parsed ? iconFinishName(*parsed) : QString();
}

QString IconFinishes::descriptionOf(const QString& finish) {
    const auto parsed = iconFinishFromRaw(finish.toStdString());
    return parsed ? iconFinishDescription(*parsed) : QString();
}

} // namespace vo

namespace vo {

QUrl IconFinishes::imageSource(const QString& finish) {
    const auto parsed = iconFinishFromRaw(finish.toStdString());
    if (!parsed) return {};
    // The card shows the icon at 50 pt: the 128-pixel image stays sharp at a device pixel ratio of 2.
    const QString file = LinuxStoreDesktop::iconImageFile(std::string(iconResourceName(*parsed)), 128);
    return file.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + file);
}

} // namespace vo
