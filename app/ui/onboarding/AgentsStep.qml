import QtQuick
import VivadOzuv.Onboarding

// The agents step's content (the third step: "Connect your coding agents."), placed by the overlay under the
// step's title and subtitle, stretched to the card's inner width (576 pt); its height is its implicitHeight.
//
// What the overlay hands it: `overlay`, the overlay's shared state (OnboardingOverlay), which the step reads and
// writes directly:
//   overlay.selectedTool      the selected tile: an agent's raw value ("claude", ...) or "custom"; writable,
//                             set by a tile tap, connect-all or a custom prompt naming a built-in tool; the
//                             overlay picks the first one when it appears
//   overlay.copiedTool        the selection whose prompt was copied last while its confirmation shows, or "";
//   overlay.flashCopied(sel)  shows that confirmation and clears it 1.8 s after the latest copy
//   overlay.customName, overlay.customPaletteID, overlay.customColor1, overlay.customColor2
//                             the custom harness inputs (writable), kept while the overlay is shown
// The step reads the store itself (`import VivadOzuv.Store`) and runs the hook bridge's flows through
// `AgentActions` (`import VivadOzuv.Agents`). It runs its own appear action (detection) in Component.onCompleted:
// the overlay creates it afresh each time step 2 is shown. Every control carries its accessible name and handles
// Accessible.onPressAction.
Item {
    id: step
    required property OnboardingOverlay overlay

    implicitHeight: 0
}
