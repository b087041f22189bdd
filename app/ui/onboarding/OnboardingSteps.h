#pragma once
#include "app/core/Model.h"
#include "app/core/StudioRoom.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// What the overlay's body shows for the stored step (QML: OnboardingStep.Welcome, .Surfaces, .Agents, .Cadence).
namespace OnboardingStep {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Welcome, Surfaces, Agents, Cadence };
Q_ENUM_NS(Kind)
} // namespace OnboardingStep

// The onboarding walk's four steps as plain rules: which step the stored index means, the texts of each, which
// navigation buttons show, where each ending leads, and which tool tile starts selected. The overlay object binds
// these to the store; tests read them as tables.
namespace onboarding {

inline constexpr int kStepCount = 4;
inline constexpr int kLastStep = kStepCount - 1;

// The stored step held within 0...3.
int clampedStep(int stored);
// The content picked by the stored step: at most 0 welcome, 1 surfaces, 2 agents, from 3 on cadence.
OnboardingStep::Kind contentFor(int stored);

// Title and subtitle of a step, by the clamped step.
std::string stepTitle(int stored);
std::string stepSubtitle(int stored);
// "STEP n OF 4" of the header.
std::string stepCounter(int stored);
// A step dot's accessibility label: "Step n: <title>".
std::string stepDotLabel(int index);

// The navigation bar for a stored step.
struct Navigation {
    bool showsBack = false;
    bool showsSkip = false;
    std::string mainTitle;
    bool showsHero = false;
};
Navigation navigationFor(int stored);

// Where a step's buttons lead: the stored step to set, or the end of onboarding with the room to show.
struct Move {
    int nextStep = 0;               // the step to store
    bool finishes = false;          // completes onboarding
    bool cadenceConfigured = false; // passed to the store's finish
    std::optional<StudioRoom> route;
};
Move backFrom(int stored);
Move skipFrom(int stored);
// `connectedCount` is read before onboarding finishes: no tool connected sends the user to the Agents room.
Move advanceFrom(int stored, int connectedCount);

// The tile selected when the agents step first shows: a tool that is live or connected, first in case order; else
// the installed application that fits (Antigravity, then Grok Build or Cursor); else the first tool found on this
// computer (`detected`), in case order; else Hermes.
StudioAgent pickInitialTool(const std::function<bool(StudioAgent)>& liveOrConnected,
                            const std::function<bool(const std::string&)>& applicationInstalled,
                            const std::vector<StudioAgent>& detected);

// The cadence step's explanation of a cadence.
std::string cadenceBlurb(SignalCadence cadence);

// Whether the welcome glow plays when the overlay first appears.
bool playsWelcomeGlow(int stored, bool launchedByURL);

} // namespace onboarding
} // namespace vo
