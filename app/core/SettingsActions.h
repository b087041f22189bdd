#pragma once
#include "app/core/Model.h"

#include <functional>
#include <string>

namespace vo {

class DesktopPort;
class PreferencesKeeper;
class PreviewPlayer;

// What the settings actions tell around them.
struct SettingsActionsHost {
    std::function<void(const std::string&)> toast;
    std::function<void(SignalCadence)> cadenceChanged; // the signal road drops or keeps a signal waiting on a meeting
    std::function<void()> glowsOff; // glows were turned off: nothing waits on a meeting, no glow stays held
};

// The studio's settings controls: glows on or off, the cadence, the display target, haptics, the surfaces on the canvas, the event
// rules, the icon finish and the once-only flags of the setup checklist and onboarding. Each changes the published
// preferences and writes them at once, except a rule's duration slider, published at once and written once its
// drag settles. Turning a surface on previews it.
class SettingsActions {
public:
    SettingsActions(PreferencesKeeper& prefs, PreviewPlayer& previews, DesktopPort& desktop, SettingsActionsHost host);

    void setEnabled(bool enabled);
    void setCadence(SignalCadence cadence);
    void setDisplayTarget(DisplayTarget target);
    void setHapticsEnabled(bool enabled);
    // The canvas's toggle: a surface turned on previews alone (the held preview shows the new set instead).
    void setSurfaceOnCanvas(AuraSurface surface);
    // An event card's "enable" of a surface that is off: turns it on, previews it and says so. False when it was on.
    bool setSurfaceEnabled(AuraSurface surface);

    void setEventRuleEnabled(VeskEventKind event, bool enabled);
    void setEventRuleHaptics(VeskEventKind event, bool enabled);
    void setEventRuleHold(VeskEventKind event, bool hold);
    void setEventRulePalette(VeskEventKind event, const std::string& paletteID);
    // A slider's value in seconds. Not a number: no change.
    void setEventRuleDuration(VeskEventKind event, double seconds);
    void toggleEventRuleSurface(VeskEventKind event, AuraSurface surface);

    void setIconFinish(IconFinish finish);
    // Shows the icon of the stored finish.
    void applyIconFinish();

    // Once-only flags: each written the first time only.
    void setCadenceConfigured();
    void dismissSetupChecklist();
    void markGlowTested();

    void finishOnboarding(bool cadenceConfigured);
    void setOnboardingStep(int step);
    // The setup guide again: the onboarding from its first step.
    void reopenOnboarding();

private:
    const ProPreferences& prefs() const;
    bool updateEventRule(VeskEventKind event, const std::function<void(EventRule&)>& change);
    void updateEventRuleFlag(VeskEventKind event, bool value, bool EventRule::*flag);

    PreferencesKeeper& prefs_;
    PreviewPlayer& previews_;
    DesktopPort& desktop_;
    SettingsActionsHost host_;
};

} // namespace vo
