#pragma once
#include "app/core/AgentAnswers.h"
#include "app/core/AgentRegistry.h"
#include "app/core/CoalescingFileWriter.h"
#include "app/core/CompanionLink.h"
#include "app/core/CompanionPort.h"
#include "app/core/GlowHold.h"
#include "app/core/HeldSignals.h"
#include "app/core/LastSignalRecord.h"
#include "app/core/OpenAtLogin.h"
#include "app/core/PaletteActions.h"
#include "app/core/SignalIntake.h"
#include "app/core/SetupProgress.h"
#include "app/core/SignalRoad.h"
#include "app/core/StoreModel.h"
#include "app/core/StorePorts.h"
#include "app/core/StudioRoom.h"
#include "app/core/ToastNotice.h"
#include "app/core/PreferencesKeeper.h"
#include "app/core/PreferencesObject.h"
#include "app/core/PreviewPlayer.h"
#include "app/core/ScreenFacts.h"
#include "app/core/SettingsActions.h"
#include "app/core/StudioRequests.h"
#include "app/core/StudioTestGlows.h"
#include "app/core/StoreListModels.h"
#include "app/core/UpdaterManager.h"
#include "platform/DesktopOpener.h"
#include "platform/LoginItem.h"
#include "platform/Environment.h"
#include "platform/MediaClock.h"
#include "platform/ScreenEvents.h"
#include "app/core/BatchedPlayback.h"
#include "platform/TaskGroup.h"
#include "platform/TaskScheduler.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vo {

// Everything the store is wired to. The application passes the real objects; tests pass fakes.
struct ProStoreDeps {
    GlowPlaybackPort* playback = nullptr;
    CompanionBroadcasterPort* companion = nullptr;
    CloudMirrorPort* cloudMirror = nullptr;
    UpdaterPort* updater = nullptr;
    DesktopPort* desktop = nullptr;
    HookBridgePort* hooks = nullptr;
    LoginItemService* loginItem = nullptr; // default: the XDG autostart entry of this program
    DesktopOpener* opener = nullptr;       // opens pages in the browser; default: the desktop's opener
    TaskScheduler* scheduler = nullptr;
    const MediaClock* clock = nullptr;        // monotonic: every interval of the store
    std::function<double()> wallClock;        // seconds since 1970, for recorded dates and packets
    std::function<Environment()> environment; // the process environment (its switches); default: this process
    AppInfo info;
    std::uint32_t ownProcessID = 0;
    // Screens added, removed, moved, resized or rescaled; default: the system's.
    ScreenEvents* screenEvents = nullptr;
};

// The application's single observable store: it turns signal URLs into delivered, deferred, muted or refused
// glows, records each outcome, and publishes the state the studio shows. Lives on the main thread. It is the façade
// the views and the delegate see: the preferences (PreferencesKeeper), the previews (PreviewPlayer), the held glow
// (GlowHold), the agents (AgentRegistry), the signal road (SignalRoad), the last signal's record
// (LastSignalRecord), the phone link (CompanionLink), Open at Login (OpenAtLogin), the notice on screen
// (ToastNotice), the studio's requests (StudioRequests) and the screens (ScreenFacts) own their state; the settings
// and palette controls (SettingsActions, PaletteActions) and the test glows (StudioTestGlows) act on them. The
// store forwards to them and turns their values into the forms the views read.
class ProStore : public QObject {
    Q_OBJECT
    // The preferences, one property per field (the same object as `preferences`).
    Q_PROPERTY(vo::PreferencesObject* prefs READ preferences CONSTANT)
    // A LastSignal, or nothing before the first signal.
    Q_PROPERTY(QVariant lastSignal READ lastSignalValue NOTIFY lastSignalChanged)
    // A StudioRoomRequest, or nothing while no room is asked for.
    Q_PROPERTY(QVariant roomRequest READ roomRequestValue NOTIFY roomRequestChanged)
    Q_PROPERTY(QString toast READ toastText NOTIFY toastChanged)
    // Said in the studio while the latest signal's glow could not show (empty otherwise), so that a user without a
    // compositing manager learns why signals do not glow, also when the studio was closed as they came.
    Q_PROPERTY(QString glowUnavailableNotice READ glowUnavailableNotice NOTIFY glowUnavailableNoticeChanged)
    Q_PROPERTY(bool isHoldingSignal READ isHoldingSignal NOTIFY isHoldingSignalChanged)
    Q_PROPERTY(bool launchedByURL READ launchedByURL WRITE setLaunchedByURL NOTIFY launchedByURLChanged)
    Q_PROPERTY(bool launchAtLoginEnabled READ launchAtLoginEnabled WRITE setLaunchAtLoginEnabled NOTIFY
                   launchAtLoginEnabledChanged)
    Q_PROPERTY(bool showLoginVictoryNudge READ showLoginVictoryNudge NOTIFY showLoginVictoryNudgeChanged)
    Q_PROPERTY(bool isDemoHolding READ isDemoHolding NOTIFY isDemoHoldingChanged)
    Q_PROPERTY(bool isViewingCompanionRoom READ isViewingCompanionRoom WRITE setViewingCompanionRoom NOTIFY
                   isViewingCompanionRoomChanged)
    Q_PROPERTY(int screenCount READ screenCount NOTIFY screenCountChanged)
    Q_PROPERTY(bool hasNotchedDisplay READ hasNotchedDisplay NOTIFY hasNotchedDisplayChanged)
    // Whether the haptic switches can do anything here; without a haptic device they show unavailable.
    Q_PROPERTY(bool hapticsAvailable READ hapticsAvailable CONSTANT)
    // Typed views of the published state.
    Q_PROPERTY(vo::PreferencesObject* preferences READ preferences CONSTANT)
    Q_PROPERTY(vo::AgentListModel* agents READ agents CONSTANT)
    Q_PROPERTY(vo::CustomAgentListModel* customAgents READ customAgents CONSTANT)
    Q_PROPERTY(vo::PaletteListModel* palettes READ palettes CONSTANT)
    Q_PROPERTY(vo::UpdaterManager* updater READ updater CONSTANT)
    Q_PROPERTY(QString surfaceSummary READ surfaceSummary NOTIFY prefsChanged)
    // Each announced only when its own value changed.
    Q_PROPERTY(int connectedAgentCount READ connectedAgentCount NOTIFY connectedAgentCountChanged)
    Q_PROPERTY(int setupProgress READ setupProgress NOTIFY setupProgressChanged)
    Q_PROPERTY(int setupStepsDone READ setupProgress NOTIFY setupProgressChanged)
    Q_PROPERTY(bool showsSetupChecklist READ showsSetupChecklist NOTIFY showsSetupChecklistChanged)
    Q_PROPERTY(bool shouldShowSetupChecklist READ showsSetupChecklist NOTIFY showsSetupChecklistChanged)

public:
    // Reads the preferences file (else the legacy copy, else first-run values) and "last-signal.json" beside it.
    ProStore(ProStoreDeps deps, std::filesystem::path prefsURL, std::optional<std::filesystem::path> legacyURL,
             QObject* parent = nullptr);
    // The same with the two locations under the application's data folder.
    ProStore(ProStoreDeps deps, const std::filesystem::path& baseFolder, QObject* parent = nullptr);
    ~ProStore() override;

    // Published state.
    const ProPreferences& prefs() const { return prefsKeeper_->value(); }
    const std::optional<LastSignal>& lastSignal() const { return lastSignalRecord_->value(); }
    const std::set<std::string>& pulsingAgents() const { return agents_->pulsingAgents(); }
    // The same published values as the studio's views read them.
    QVariant lastSignalValue() const;
    QVariant roomRequestValue() const;
    bool launchAtLoginEnabled() const { return login_->isEnabled(); }
    void setLaunchAtLoginEnabled(bool enabled) { login_->setEnabled(enabled); }
    const std::optional<std::string>& toast() const { return toast_->text(); }
    QString toastText() const { return toast() ? QString::fromStdString(*toast()) : QString(); }
    QString glowUnavailableNotice() const;
    bool isHoldingSignal() const { return hold_->isHolding(); }
    bool launchedByURL() const { return requests_->launchedByURL(); }
    void setLaunchedByURL(bool value) { requests_->setLaunchedByURL(value); }
    bool showLoginVictoryNudge() const { return login_->showsNudge(); }
    const std::optional<StudioRoomRequest>& roomRequest() const { return requests_->roomRequest(); }
    // The studio window took the request.
    void clearRoomRequest() { requests_->clearRoomRequest(); }
    CompanionBroadcasterPort* companion() const { return deps_.companion; }
    CloudMirrorPort* cloudMirror() const { return deps_.cloudMirror; }
    bool isDemoHolding() const { return previews_->isDemoHolding(); }
    bool isViewingCompanionRoom() const { return link_->isViewingRoom(); }
    void setViewingCompanionRoom(bool value) { link_->setViewingRoom(value); }
    const std::map<std::string, std::string>& connectedPaths() const { return agents_->connectedPaths(); }
    const std::vector<StudioAgent>& detectedAgents() const { return agents_->detectedAgents(); }
    int screenCount() const { return screens_->count(); }
    bool hasNotchedDisplay() const { return screens_->hasNotch(); }
    bool hapticsAvailable() const { return deps_.desktop->hasHapticDevice(); }

    PreferencesObject* preferences() const { return preferencesObject_; }
    AgentListModel* agents() const { return agentModel_; }
    CustomAgentListModel* customAgents() const { return customAgentModel_; }
    PaletteListModel* palettes() const { return paletteModel_; }
    UpdaterManager* updater() const { return updater_; }

    // State the lifecycle and the tests read.
    const std::filesystem::path& prefsURL() const { return prefsKeeper_->file(); }
    const std::filesystem::path& lastSignalURL() const { return lastSignalRecord_->file(); }
    // Waits until the record of the last signal and the preferences handed to the disk are written (both are
    // written off the event loop).
    void settleFileWrites() {
        lastSignalRecord_->settle();
        prefsKeeper_->settle();
    }
    const std::optional<PendingSignal>& pendingSignal() const { return road_->pending(); }
    const HeldSignals<PendingSignal>& sleepDeferredSignals() const { return road_->sleepDeferred(); }
    bool hasFocusTimer() const { return road_->hasFocusTimer(); }
    bool isSystemAsleepOrLocked() const { return road_->isAsleepOrLocked(); }
    const std::optional<HoldSignature>& activeHoldSignature() const { return hold_->signature(); }
    const std::optional<std::string>& holdPacketID() const { return hold_->packetID(); }
    bool isAckPollRunning() const { return hold_->isAckPollRunning(); }
    std::optional<double> lastiPhoneAckAt() const { return hold_->lastAckAt(); }

    // Signal intake: a signal is delivered, a clear withdraws glows, anything else is not the store's.
    void handleSignalURL(const SignalURL& url);
    // The same for a URL not read yet.
    void handleSignalURL(const QUrl& url);
    void handleSignalURL(const std::string& url);
    // Requests that arrived together, in order, each through the whole road (recorded, mirrored); of the glows
    // they ask for only the last one lights.
    void handleSignalURLs(const std::vector<SignalURL>& urls);

    // The delivery policy and the play step.
    void deliverSignal(const SignalDelivery& delivery) { road_->deliver(delivery); }
    void playGlow(const PendingSignal& signal) { road_->play(signal); }

    // Sleep, lock, wake and unlock. Sleep and lock are separate states: deferred signals and a paused hold come
    // back only when the machine is awake and unlocked.
    void systemWillSleep() { road_->systemWillSleep(); }
    void systemDidWake() { road_->systemDidWake(); }
    void screenDidLock() { road_->screenDidLock(); }
    void screenDidUnlock() { road_->screenDidUnlock(); }
    Q_INVOKABLE void dismissHold() { road_->dismissHold(); }
    void shutdownCompanion() { link_->shutdown(); }
    void stopOnTerminate() { road_->stopOnTerminate(); }

    // Deferral.
    void startFocusTimer() { road_->startFocusTimer(); }
    void focusTick() { road_->focusTick(); }

    // Menu and studio actions.
    Q_INVOKABLE void testGlowFromMenu() { testGlows_->fromMenu(); }
    Q_INVOKABLE void setEnabled(bool enabled) { settings_->setEnabled(enabled); }
    // The setup guide again; the application opens the studio for it.
    Q_INVOKABLE void openSetupGuide() {
        settings_->reopenOnboarding();
        emit openStudioRequested();
    }
    Q_INVOKABLE void resetToFirstRun();
    void openStudioRoom(StudioRoom room) { requests_->requestRoom(room); }
    Q_INVOKABLE void applyIconFinish() { settings_->applyIconFinish(); }
    Q_INVOKABLE void grantPairing() { link_->grantPairing(); }
    Q_INVOKABLE void setMirrorToPhone(bool on) { link_->setMirrorToPhone(on); }
    Q_INVOKABLE int sendLinkTest() { return link_->sendLinkTest(); }
    // The iPhone room's phone test; `done` receives the Wi-Fi and iCloud status lines.
    void companionRoomClosure(std::function<void(std::string, std::string)> done) { link_->phoneTest(std::move(done)); }
    Q_INVOKABLE void iPhoneLinkTestGlow(bool awaitDiscovery) { testGlows_->phoneLink(awaitDiscovery); }
    // Test glows of the studio: the policy with fixed inputs, played at once, never held.
    Q_INVOKABLE void hookTestGlow(vo::StudioAgent agent) { testGlows_->hook(agent); }
    void customAgentTestGlow(const CustomAgent& agent) { testGlows_->customAgent(agent); }
    Q_INVOKABLE void customAgentTestGlow(const QString& customAgentID);
    Q_INVOKABLE void studioTestGlow(const QStringList& colors);
    Q_INVOKABLE void eventRuleTestGlow(vo::VeskEventKind event) { testGlows_->eventRule(event); }

    // Previews and the held preview ("Hold Preview": 15 s after its start or last replay).
    void previewPaletteOnSurfaces(const SurfaceList& surfaces, const std::string& paletteID, std::int64_t durationMs) {
        previews_->previewPaletteOnSurfaces(surfaces, paletteID, durationMs);
    }
    Q_INVOKABLE void previewSurfaces() { previews_->previewSurfaces(); }
    Q_INVOKABLE void stopDemo() { previews_->stopDemo(); }
    void refreshDemoHold() { previews_->refreshDemoHold(); }
    Q_INVOKABLE void previewWelcomeGlow() { previews_->previewWelcomeGlow(); }
    // The onboarding's name for the welcome glow.
    Q_INVOKABLE void previewPalette() { previewWelcomeGlow(); }
    // How many preview glows were handed to the engine (benchmarks and tests).
    int previewsStarted() const { return previews_->previewsStarted(); }

    // Studio-wide settings.
    QString surfaceSummary() const;
    Q_INVOKABLE bool isAgentCardPulsing(vo::StudioAgent agent) const;
    Q_INVOKABLE void setCadence(vo::SignalCadence cadence) { settings_->setCadence(cadence); }
    Q_INVOKABLE void setDisplayTarget(vo::DisplayTarget target) { settings_->setDisplayTarget(target); }
    Q_INVOKABLE void setHapticsEnabled(bool enabled) { settings_->setHapticsEnabled(enabled); }
    Q_INVOKABLE void setSurfaceOnCanvas(vo::AuraSurface surface) { settings_->setSurfaceOnCanvas(surface); }
    Q_INVOKABLE bool setSurfaceEnabled(vo::AuraSurface surface) { return settings_->setSurfaceEnabled(surface); }
    Q_INVOKABLE void setIconFinish(vo::IconFinish finish) { settings_->setIconFinish(finish); }
    Q_INVOKABLE void setCadenceConfigured() { settings_->setCadenceConfigured(); }
    Q_INVOKABLE void dismissSetupChecklist() { settings_->dismissSetupChecklist(); }

    // Event rules.
    Q_INVOKABLE vo::EventRule eventRule(vo::VeskEventKind event) const;
    Q_INVOKABLE void setEventRuleEnabled(vo::VeskEventKind event, bool enabled) {
        settings_->setEventRuleEnabled(event, enabled);
    }
    Q_INVOKABLE void setEventRuleHaptics(vo::VeskEventKind event, bool enabled) {
        settings_->setEventRuleHaptics(event, enabled);
    }
    Q_INVOKABLE void setEventRuleHold(vo::VeskEventKind event, bool hold) { settings_->setEventRuleHold(event, hold); }
    Q_INVOKABLE void setEventRuleHoldUntilFocused(vo::VeskEventKind event, bool hold) { setEventRuleHold(event, hold); }
    Q_INVOKABLE void setEventRulePalette(vo::VeskEventKind event, const QString& paletteID) {
        settings_->setEventRulePalette(event, paletteID.toStdString());
    }
    // A slider's value in seconds; published at once, written once the drag settles. Not a number: no change.
    Q_INVOKABLE void setEventRuleDuration(vo::VeskEventKind event, double seconds) {
        settings_->setEventRuleDuration(event, seconds);
    }
    Q_INVOKABLE void toggleEventRuleSurface(vo::VeskEventKind event, vo::AuraSurface surface) {
        settings_->toggleEventRuleSurface(event, surface);
    }

    // Palettes and colours.
    Q_INVOKABLE QString agentPaletteOverride(vo::StudioAgent agent) const;
    Q_INVOKABLE QStringList resolvedAgentColors(vo::StudioAgent agent) const;
    Q_INVOKABLE QStringList resolvedCustomColors(const QString& customAgentID) const;
    Q_INVOKABLE QColor agentAccentColor(vo::StudioAgent agent) const;
    Q_INVOKABLE QColor paletteAccentColor(const QString& customAgentID) const;
    Q_INVOKABLE QColor customAgentAccentColor(const QString& customAgentID) const {
        return paletteAccentColor(customAgentID);
    }
    Q_INVOKABLE void selectPalette(const QString& paletteID) { palettes_->selectPalette(paletteID.toStdString()); }
    Q_INVOKABLE void setSelectedPaletteID(const QString& paletteID) {
        palettes_->setSelectedPaletteID(paletteID.toStdString());
    }
    // A colour well's value; published at once, written once the drag settles, previews at a steady pace.
    Q_INVOKABLE void setCustomColors(int index, const QColor& color) { palettes_->setCustomColor(index, color); }
    Q_INVOKABLE void setCustomColor(int index, const QColor& color) { setCustomColors(index, color); }
    Q_INVOKABLE void addCustomColor() { palettes_->addCustomColor(); }
    Q_INVOKABLE void removeCustomColor(int index) { palettes_->removeCustomColor(index); }
    // No palette: back to the agent's own. No colours: keep them.
    void setAgentPalette(StudioAgent agent, const std::optional<std::string>& paletteID,
                         const std::optional<std::vector<std::string>>& colors) {
        palettes_->setAgentPalette(agent, paletteID, colors);
    }

    // Built-in agents.
    Q_INVOKABLE void markAgentConnected(vo::StudioAgent agent, const QString& configPath, bool legacyCLIDetected) {
        agents_->markConnected(agent, configPath.toStdString(), legacyCLIDetected);
    }
    Q_INVOKABLE void markAgentWiredViaAsk(vo::StudioAgent agent) { agents_->markWiredViaAsk(agent); }
    // A hook signal of the agent arrived: it is connected, and no longer waits for a restart or a pasted prompt.
    void noteHookSignal(StudioAgent agent) { agents_->noteHookSignal(agent); }
    void markAgentVerified(StudioAgent agent) { agents_->markVerified(agent); }
    Q_INVOKABLE void clearPendingRestart(vo::StudioAgent agent) { agents_->clearPendingRestart(agent); }
    Q_INVOKABLE void clearLegacyCLIWarning(vo::StudioAgent agent) { agents_->clearLegacyCLIWarning(agent); }
    Q_INVOKABLE void markAgentDisconnected(vo::StudioAgent agent) { agents_->markDisconnected(agent); }
    Q_INVOKABLE void refreshDetectedAgents() { agents_->refreshDetected(); }
    Q_INVOKABLE bool isAgentConnected(vo::StudioAgent agent) const { return agents_->isConnected(agent); }
    Q_INVOKABLE bool isAgentVerified(vo::StudioAgent agent) const { return agents_->isVerified(agent); }
    Q_INVOKABLE bool isAgentPendingRestart(vo::StudioAgent agent) const { return agents_->isPendingRestart(agent); }
    Q_INVOKABLE bool hasLegacyCLIWarning(vo::StudioAgent agent) const { return agents_->hasLegacyCLIWarning(agent); }
    Q_INVOKABLE bool isAgentLive(vo::StudioAgent agent) const { return agents_->isLive(agent); }
    Q_INVOKABLE bool isAgentWiredViaAsk(vo::StudioAgent agent) const { return agents_->isWiredViaAsk(agent); }
    Q_INVOKABLE bool isAgentPromptCopied(vo::StudioAgent agent) const { return isAgentWiredViaAsk(agent); }
    // The written configuration file with the home folder as "~"; empty when not connected or unknown.
    Q_INVOKABLE QString connectedConfigPath(vo::StudioAgent agent) const {
        return QString::fromStdString(agents_->connectedConfigPath(agent));
    }
    Q_INVOKABLE QString displayedConfigPath(vo::StudioAgent agent) const { return connectedConfigPath(agent); }
    int connectedAgentCount() const { return agents_->connectedCount(); }
    int setupProgress() const { return setupStepsDone(prefs(), connectedAgentCount(), lastSignal()); }
    bool showsSetupChecklist() const { return setupChecklistShows(prefs(), setupProgress()); }

    // Custom agents.
    std::optional<CustomAgent> customAgent(const std::string& id) const { return agents_->customAgent(id); }
    bool isCustomAgentLive(const CustomAgent& agent) const { return agents_->isCustomLive(agent); }
    Q_INVOKABLE bool isCustomAgentLive(const QString& customAgentID) const {
        return agents_->isCustomLive(customAgentID.toStdString());
    }
    // The harnesses that count as live now, in stored order (announced by liveCustomAgentsChanged).
    std::vector<CustomAgent> liveCustomAgents() const { return agents_->liveCustomAgents(); }
    void saveCustomAgent(const CustomAgent& agent) { agents_->saveCustom(agent); }
    Q_INVOKABLE void updateCustomAgent(const QString& id, const QString& displayName, const QString& symbolName,
                                       const QString& paletteID, const QStringList& colors);
    Q_INVOKABLE void removeCustomAgent(const QString& id) { agents_->removeCustom(id.toStdString()); }
    Q_INVOKABLE void markCustomAgentPromptCopied(const QString& id) {
        agents_->markCustomPromptCopied(id.toStdString());
    }

    // Onboarding and Open at Login.
    Q_INVOKABLE void finishOnboarding(bool cadenceConfigured) { settings_->finishOnboarding(cadenceConfigured); }
    Q_INVOKABLE void setOnboardingStep(int step) { settings_->setOnboardingStep(step); }
    Q_INVOKABLE void applyOpenAtLogin(bool enable) { login_->apply(enable); }
    Q_INVOKABLE void setOpenAtLogin(bool enable) { login_->choose(enable); }
    void displayParametersChanged() { screens_->refresh(); }
    // Reads the login-item status again (the user may have changed it elsewhere).
    Q_INVOKABLE void refreshLaunchAtLogin() { login_->refresh(); }
    void bringLoginItemUpToDate() {
        if (const auto problem = login_->bringUpToDate()) reportProblem(*problem);
    }
    // Saves the preferences as they are (termination); a failure shows "Could not save settings.".
    bool savePreferences() { return prefsKeeper_->saveAsIs(); }
    // Writes a change still waiting for its burst to settle; true when nothing waited or the write succeeded.
    bool flushPendingSave() { return prefsKeeper_->flushPendingSave(); }
    // How many times the preferences file was written by this store.
    int prefsWriteCount() const { return prefsKeeper_->writeCount(); }
    Q_INVOKABLE void checkForUpdates();
    // Opens a page in the browser; when nothing opens it, a toast in the studio names the address.
    void openPage(const QUrl& url);
    // Starts the updater when one exists (none on Linux builds).
    void startUpdaterIfPresent();

    // Companion.
    Q_INVOKABLE void restartCompanion() { link_->restart(); }
    void publishPresence() { link_->publishPresence(); }
    CompanionControlFrame helloFrame() const { return link_->helloFrame(); }
    void handlePhonePaired(const PairedPhone& phone) { link_->phonePaired(phone); }
    void acknowledgedOnPhone(const std::string& packetID) { hold_->acknowledge(packetID); }
    void startAckPoll(const std::string& packetID) { hold_->startAckPoll(packetID); }
    Q_INVOKABLE QString wifiStatusText() const { return QString::fromStdString(wifiStatus()); }
    Q_INVOKABLE QString iCloudStatusText() const { return QString::fromStdString(iCloudStatus()); }
    std::string wifiStatus() const { return link_->wifiStatus(); }
    std::string iCloudStatus() const { return link_->cloudStatus(); }
    // The iPhone room's link check; answers with sendTestToPhoneFinished.
    Q_INVOKABLE void sendTestToPhone();
    std::string macDisplayName() const { return link_->displayName(); }
    Q_INVOKABLE bool isCompanionEnabled() const { return link_->isEnabled(); }

    // Helpers the studio shares.
    void showToast(const std::string& text) { toast_->show(text); }
    // A problem the user must learn of: on screen now when the studio is, else when it next opens.
    void reportProblem(const std::string& text) { toast_->showWhereSeen(text); }
    // The studio window came on screen or went.
    void setStudioShown(bool shown) { toast_->setOnScreen(shown); }
    void showToast(const char* text) { showToast(std::string(text)); }
    Q_INVOKABLE void showToast(const QString& text) { showToast(text.toStdString()); }
    std::string agentLabel(const std::string& key, std::optional<StudioAgent> agent) const;
    std::string rulePaletteID(VeskEventKind event, std::optional<StudioAgent> agent) const;
    std::optional<std::string> agentForBundle(const std::string& agentKey,
                                              const std::optional<std::string>& bundleIdentifier) const {
        return road_->agentForBundle(agentKey, bundleIdentifier);
    }
    std::optional<std::uint32_t> studioWindowTarget(const std::vector<AuraSurface>& surfaces, SignalOrigin origin,
                                                    const std::optional<std::string>& bundleIdentifier,
                                                    const std::optional<std::string>& termProgram) const {
        return road_->studioWindowTarget(surfaces, origin, bundleIdentifier, termProgram);
    }
    bool isPresentingOrInMeeting() const { return road_->isPresentingOrInMeeting(); }
    void ensureMacID();
    void loadConnectedPaths() { agents_->loadConnectedPaths(); }
    void pulseAgentCard(const std::string& key) { agents_->pulse(key); }
    Q_INVOKABLE void markGlowTested() { settings_->markGlowTested(); }

    // The studio window's number for window-surface glows of studio origin (0 or none when closed).
    void setStudioWindowNumberProvider(std::function<std::optional<std::uint32_t>()> provider) {
        road_->setStudioWindowNumber(std::move(provider));
    }


signals:
    void prefsChanged();
    void lastSignalChanged();
    void pulsingAgentsChanged();
    void launchAtLoginEnabledChanged();
    void toastChanged();
    void glowUnavailableNoticeChanged();
    void isHoldingSignalChanged();
    void launchedByURLChanged();
    void showLoginVictoryNudgeChanged();
    void roomRequestChanged();
    void isDemoHoldingChanged();
    void isViewingCompanionRoomChanged();
    void connectedPathsChanged();
    void detectedAgentsChanged();
    void screenCountChanged();
    void hasNotchedDisplayChanged();
    // The companion's discovered or paired phones, browsing, access or delivery note changed.
    void companionStateChanged();
    // The user asked to walk through setup again: the application opens the studio.
    void openStudioRequested();
    // Any of what the agent questions read changed (preferences, last signal, paths, detection, pulses).
    void agentStateChanged();
    void connectedAgentCountChanged();
    void setupProgressChanged();
    void showsSetupChecklistChanged();
    void liveCustomAgentsChanged();
    void sendTestToPhoneFinished(const QString& wifiStatus, const QString& iCloudStatus);

private:
    void makeSignalRoad();
    // What each row of the studio's lists reads from the store (StoreListRoles.cpp).
    std::vector<StoreListModel::Role> agentListRoles() const;
    std::vector<StoreListModel::Role> customAgentListRoles(const std::vector<std::string>& ids) const;
    std::vector<std::string> customAgentListIDs() const;
    std::vector<StoreListModel::Role> paletteListRoles() const;
    void refreshViews();
    // The phone acknowledged the held glow: it goes, with a word on screen.
    void heldGlowAcknowledged(const std::string& packetID);
    double now() const { return deps_.clock->now(); }
    double wallNow() const;

    ProStoreDeps deps_;
    // Every delayed step of the store; what is still pending is cancelled with the store.
    TaskGroup tasks_;
    // The playback the store plays through (`deps_.playback` points at it): a burst of signals lights once.
    std::unique_ptr<BatchedPlayback> batchedPlayback_;

    // The parts the store is made of (the notice first: the others' failures end in one).
    std::unique_ptr<ToastNotice> toast_;
    // The latest signal's glow could not show (read as glowUnavailableNotice).
    bool glowUnavailable_ = false;
    std::unique_ptr<PreferencesKeeper> prefsKeeper_;
    std::unique_ptr<PreviewPlayer> previews_;
    std::unique_ptr<SettingsActions> settings_;
    std::unique_ptr<PaletteActions> palettes_;
    std::unique_ptr<GlowHold> hold_;
    std::unique_ptr<AgentRegistry> agents_;
    std::unique_ptr<SignalRoad> road_;
    std::unique_ptr<LastSignalRecord> lastSignalRecord_;
    std::unique_ptr<CompanionLink> link_;
    std::unique_ptr<OpenAtLogin> login_;
    std::unique_ptr<StudioRequests> requests_;
    std::unique_ptr<ScreenFacts> screens_;
    std::unique_ptr<StudioTestGlows> testGlows_;
    std::unique_ptr<AgentAnswers> agentAnswers_;

    // Private.
    std::unique_ptr<LoginItemService> ownLoginItem_;
    std::unique_ptr<DesktopOpener> ownOpener_;
    PreferencesObject* preferencesObject_ = nullptr;
    AgentListModel* agentModel_ = nullptr;
    CustomAgentListModel* customAgentModel_ = nullptr;
    PaletteListModel* paletteModel_ = nullptr;
    UpdaterManager* updater_ = nullptr;
};

} // namespace vo
