/*
 * Supplies the texts, symbol and sizes of a cadence card. The setters store the owner's choice and
 * emit the one `changed` signal that all properties share, and the getters then work out their
 * values afresh from the cadence and the compact flag.
 */
#include "app/ui/kit/CadenceCardLook.h"

namespace vo {

CadenceCardMetrics cadenceCardMetrics(bool compact) {
    // The values follow the field order of CadenceCardMetrics: spacing, padding, height, icon
    // side, symbol size. Reordering those fields would change this card without a compile error.
    if (compact) return {7, 10, 138, 26, 11};
    return {};
}

QString CadenceCardLook::nameOf(Cadence::Kind cadence) {
    if (cadence == Cadence::Lively) return tr("Lively");
    if (cadence == Cadence::FocusQuiet) return tr("Quiet");
    return tr("Calm");
}

QString CadenceCardLook::symbolOf(Cadence::Kind cadence) {
    if (cadence == Cadence::Lively) return QStringLiteral("waveform.path.ecg");
    if (cadence == Cadence::FocusQuiet) return QStringLiteral("hourglass");
    return QStringLiteral("moon.stars");
}

QString CadenceCardLook::blurbOf(Cadence::Kind cadence) {
    if (cadence == Cadence::Lively)
        return tr("Every signal glows the instant it arrives — helpers included, with no cooldown. For when you "
                  "like to watch the work unfold.");
    if (cadence == Cadence::FocusQuiet)
        return tr("Holds glows while a meeting app (Zoom, Teams, Jitsi Meet, Webex) is frontmost or a presentation "
                  "fills your screen, then shows the latest signal once you're free.");
    return tr("One calm glow, then a beat. Delegated helper finishes and quick Done repeats stay silent. Approvals "
              "and errors always come through.");
}

// An unchanged value emits nothing, so bindings are not evaluated again for no reason; the other
// setters do the same.
void CadenceCardLook::setCadence(Cadence::Kind value) {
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
