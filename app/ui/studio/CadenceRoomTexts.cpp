/*
 * Chooses translated texts from the argument alone and keeps no state, so a QML binding gets a new
 * text when the value it passes changes, with no signal needed from this object.
 */
#include "app/ui/studio/CadenceRoomTexts.h"

namespace vo {

QString CadenceRoomTexts::explanation(Cadence::Kind cadence) {
    if (cadence == Cadence::Lively)
        return tr("Every finish glows the instant it arrives — helpers included, no cooldown.");
    if (cadence == Cadence::FocusQuiet)
        return tr("Holds the latest signal while a call or presentation owns the screen, then shows it.");
    return tr("One glow, then a short beat; helpers and repeated finishes stay silent.");
}

QString CadenceRoomTexts::loginSubtitle(bool enabled) {
    return enabled ? tr("Vivad Ozuv starts when you log in.")
                   : tr("Starts quietly in the background after you sign in.");
}

} // namespace vo
