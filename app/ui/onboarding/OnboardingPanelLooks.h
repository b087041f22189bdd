#pragma once
#include "app/core/Model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

// What the agents step's tool tiles and its two setup panels show, decided from plain values so that the QML
// only lays them out.
namespace vo {

// The badge on a tool tile: green once the tool is live, sky while it is only connected, none otherwise (a copied
// prompt alone earns no badge). QML names the values TileBadge.None, TileBadge.Connected, TileBadge.Live.
namespace TileBadge {
Q_NAMESPACE
QML_ELEMENT
enum Kind { None, Connected, Live };
Q_ENUM_NS(Kind)
} // namespace TileBadge
TileBadge::Kind toolTileBadge(bool live, bool connected);

// The colour of a setup panel's status dot, chip fill and outline (QML: PanelTint.Tertiary, Green, Sky, Amber).
namespace PanelTint {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Tertiary, Green, Sky, Amber };
Q_ENUM_NS(Kind)
} // namespace PanelTint

// The colour of a setup panel's status word (QML: PanelWordTone.Secondary, Green, Ice).
namespace PanelWordTone {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Secondary, Green, Ice };
Q_ENUM_NS(Kind)
} // namespace PanelWordTone

// The store's answers for the selected built-in tool.
struct SetupPanelFacts {
    bool live = false;
    bool connected = false;
    bool promptCopied = false;                // wired by a copied prompt, neither connected nor live
    bool pendingRestart = false;              // read only while connected and not live
    bool backedUp = false;                    // connected: the connect backed the file up before changing it
    std::optional<std::string> connectedPath; // "~"-abbreviated, only while connected
    bool sandboxed = false;
};

struct SetupPanelView {
    std::string statusWord;
    PanelTint::Kind tint = PanelTint::Tertiary;
    PanelWordTone::Kind wordTone = PanelWordTone::Secondary;
    double chipFillOpacity = 0.08;
    bool live = false; // the live row instead of the setup block

    std::string liveTitle; // "Claude Code is live"

    // The connect row.
    std::string connectFirstLine;
    bool connectFirstLineIsPath = false;
    std::string connectSecondLine;
    std::string connectButtonTitle;
    bool connectButtonPrimary = true;
    bool connectButtonTests = false; // the button sends a test signal instead of connecting
    std::string connectAccessibleName;

    // The prompt row.
    std::string promptTitle;
    std::string promptLine;
    bool promptLineStrong = false; // the prompt was copied: the line reads in the primary text colour
    std::string promptAccessibleName;

    bool operator==(const SetupPanelView&) const = default;
};
SetupPanelView setupPanelView(StudioAgent agent, const SetupPanelFacts& facts);

// The custom agent panel: its chip, border and live line follow the live harnesses (display names, stored order).
struct CustomPanelView {
    bool anyLive = false;
    std::string chipWord; // "Live" or "Any AI tool"
    std::string liveLine; // "Alpha, Beta is live — customize anytime in Agents."; empty when none is live
    bool operator==(const CustomPanelView&) const = default;
};
CustomPanelView customPanelView(const std::vector<std::string>& liveHarnessNames);

// The palettes offered as swatches in the custom agent panel, in order.
const std::vector<std::string>& customPanelSwatchPalettes();

} // namespace vo
