#include "app/ui/kit/CadenceCardLook.h"

namespace vo {

CadenceCardMetrics cadenceCardMetrics(bool compact) {
    if (compact) return {7, 10, 138, 26, 11};
    return {};
}

QString CadenceCardLook::nameOf(const QString& cadence) {
    if (cadence == QLatin1String("lively")) return tr("Lively");
    if (cadence == QLatin1String("focusQuiet")) return tr("Quiet");
    return tr("Calm");
}

QString CadenceCardLook::symbolOf(const QString& cadence) {
    if (cadence == QLatin1String("lively")) return QStringLiteral("waveform.path.ecg");
    if (cadence == QLatin1String("focusQuiet")) return QStringLiteral("hourglass");
    return QStringLiteral("moon.stars");
}

QString CadenceCardLook::blurbOf(const QString& cadence) {
    if (cadence == QLatin1String("lively"))
        return tr("Every signal glows the instant it arrives — helpers included, with no cooldown. For when you "
                  "like to watch the work unfold.");
    if (cadence == QLatin1String("focusQuiet"))
        return tr("Holds glows while a meeting app (Zoom, Teams, Jitsi Meet, Webex) is frontmost or a presentation "
                  "fills your screen, then shows the latest signal once you're free.");
    return tr("One calm glow, then a beat. Delegated helper finishes and quick Done repeats stay silent. Approvals "
              "and errors always come through.");
}

void CadenceCardLook::setCadence(const QString& value) {
    if (cadence_ == value) return;
    cadence_ = value;
    emit changed();
}

void CadenceCardLook::setCompact(bool value) {
    if (compact_ == value) return;
    compact_ = value;
    emit changed();
}

void CadenceCardLook::setSelected(bool value) {
    if (selected_ == value) return;
    selected_ = value;
    emit changed();
}

} // namespace vo
