/*
 * Wires the store's parts together and forwards between them. The constructor builds the parts in
 * dependency order, gives them callbacks into one another, and relays their change signals as the
 * store's own. Once the views exist, five of those signals also run refreshViews(), which pushes
 * the current values into the preferences object and the list models and then re-evaluates the
 * agent answers. The callbacks look up members when they run, not when they are made, so some name
 * parts that are built later. The remaining methods are small steps on those parts, with
 * openPage() and sendTestToPhone() answering through callbacks.
 */
#include "app/core/ProStore.h"

#include "app/core/CommandLine.h"
#include "app/core/StoreInternal.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"
#include "app/core/StudioSettings.h"

#include <QCoreApplication>
#include <QPointer>

#include <chrono>

namespace vo {

using namespace store;

// ---- Creation ----

ProStore::ProStore(ProStoreDeps deps, const std::filesystem::path& baseFolder, QObject* parent)
    : ProStore(std::move(deps), ProPreferences::fileURL(baseFolder), ProPreferences::legacyFileURL(baseFolder),
               parent) {}

// The scheduler, clock, playback, desktop, companion, cloud mirror and hooks are dereferenced
// here, so they must not be null. The updater is passed on as a pointer, and the screen events,
// login item and opener get defaults when null. prefsURL is copied into the keeper and not moved,
// because its folder is needed again for the last-signal record.
ProStore::ProStore(ProStoreDeps deps, std::filesystem::path prefsURL, std::optional<std::filesystem::path> legacyURL,
                   QObject* parent)
    : QObject(parent), deps_(std::move(deps)), tasks_(*deps_.scheduler),
      batchedPlayback_(std::make_unique<BatchedPlayback>(*deps_.playback, *deps_.scheduler)) {
    // The wrapper was built in the initializer list around the caller's port. Swapping the pointer
    // before any other part is made lets everything below that reads deps_.playback go through the
    // batching.
    deps_.playback = batchedPlayback_.get();
    requests_ = std::make_unique<StudioRequests>();
    connect(requests_.get(), &StudioRequests::roomRequestChanged, this, &ProStore::roomRequestChanged);
    connect(requests_.get(), &StudioRequests::launchedByURLChanged, this, &ProStore::launchedByURLChanged);
    // Screens attached, detached, rearranged, resized or rescaled: the studio's picture of the machine follows.
    if (!deps_.screenEvents) deps_.screenEvents = &ScreenEvents::system();
    screens_ = std::make_unique<ScreenFacts>(*deps_.desktop, *deps_.screenEvents);
    connect(screens_.get(), &ScreenFacts::countChanged, this, &ProStore::screenCountChanged);
    connect(screens_.get(), &ScreenFacts::hasNotchChanged, this, &ProStore::hasNotchedDisplayChanged);
    // The notice is made before the keeper and declared before it, so it is also destroyed later
    // and can still take a failure text from it.
    toast_ = std::make_unique<ToastNotice>(*deps_.scheduler);
    connect(toast_.get(), &ToastNotice::changed, this, &ProStore::toastChanged);

    // Preferences: the current file, else the legacy copy, else the first-run values. Nothing is written here.
    prefsKeeper_ =
        std::make_unique<PreferencesKeeper>(PreferencesKeeper::load(prefsURL, legacyURL), prefsURL, *deps_.scheduler);
    connect(prefsKeeper_.get(), &PreferencesKeeper::changed, this, &ProStore::prefsChanged);
    // A save can fail with the studio closed, so this takes reportProblem(), which waits for the
    // studio, and not showToast().
    connect(prefsKeeper_.get(), &PreferencesKeeper::saveFailed, this,
            [this] { reportProblem(prefsKeeper_->lastFailureText()); });
    previews_ = std::make_unique<PreviewPlayer>(
        *prefsKeeper_, *deps_.scheduler, *deps_.clock,
        PreviewPlayerHost{
            .play = [this](const GlowOptions& options) { return road_->playPreview(options); },
            .dismiss = [this] { deps_.playback->dismissActive(true); },
            .windowTarget =
                [this](const SurfaceList& surfaces) {
                    return studioWindowTarget(surfaces, SignalOrigin::studio, std::nullopt, std::nullopt);
                },
            .shown = [this] { settings_->markGlowTested(); },
            .demoPlayed =
                [this](const SurfaceList& surfaces, const std::string& paletteID) {
                    // A played preview is recorded like a delivered "done" signal labelled
                    // "Preview Glow". lastSignal() can therefore hold a preview, and whatever is
                    // worked out from it, such as the setup progress, sees it too.
                    lastSignalRecord_->record(lastSignalRecord(
                        std::nullopt, "Preview Glow", VeskEventKind::done, paletteDisplayName(paletteID), surfaces,
                        DeliveryOutcome::delivered, std::nullopt, std::nullopt, wallNow()));
                },
            .toast = [this](const std::string& text) { showToast(text); },
            .anyScreenHasNotch = [this] { return deps_.desktop->anyScreenHasNotch(); },
        });
    settings_ = std::make_unique<SettingsActions>(
        *prefsKeeper_, *previews_, *deps_.desktop,
        SettingsActionsHost{
            .toast = [this](const std::string& text) { showToast(text); },
            .cadenceChanged = [this](SignalCadence cadence) { road_->cadenceChanged(cadence); },
            .glowsOff =
                [this] {
                    road_->dropMeetingWait();
                    dismissHold();
                },
        });
    palettes_ = std::make_unique<PaletteActions>(*prefsKeeper_, *previews_);
    link_ = std::make_unique<CompanionLink>(
        *prefsKeeper_, *deps_.companion, *deps_.cloudMirror, *deps_.desktop, deps_.info, *deps_.scheduler, *deps_.clock,
        CompanionLinkHost{
            .toast = [this](const std::string& text) { showToast(text); },
            .withdrawToast = [this](const std::string& text) { toast_->withdrawContaining(text); },
            .testGlow = [this](bool awaitDiscovery) { iPhoneLinkTestGlow(awaitDiscovery); },
            .wallNow = [this] { return wallNow(); },
        });
    connect(link_.get(), &CompanionLink::stateChanged, this, &ProStore::companionStateChanged);
    connect(link_.get(), &CompanionLink::viewingRoomChanged, this, &ProStore::isViewingCompanionRoomChanged);
    // The condition is asked each time it is called, so a changed companion setting counts at
    // once; both the setting and the entitlement are required. It reads link_, which is declared
    // after hold_ and destroyed first, so it must not be called while hold_ is being destroyed.
    hold_ = std::make_unique<GlowHold>(*deps_.scheduler, *deps_.clock, *deps_.cloudMirror,
                                       [this] { return isCompanionEnabled() && deps_.info.cloudEntitled; });
    connect(hold_.get(), &GlowHold::holdingChanged, this, &ProStore::isHoldingSignalChanged);
    connect(hold_.get(), &GlowHold::acknowledged, this, &ProStore::heldGlowAcknowledged);
    // The link only passes on a packet ID. hold_ takes it in acknowledge(), and the word on screen
    // hangs on hold_'s own signal, not on the link's.
    connect(link_.get(), &CompanionLink::acknowledged, this, &ProStore::acknowledgedOnPhone);
    connect(previews_.get(), &PreviewPlayer::demoHoldingChanged, this, &ProStore::isDemoHoldingChanged);
    // Last signal: an unreadable file means none; one that does not decode is moved aside.
    lastSignalRecord_ = std::make_unique<LastSignalRecord>(prefsURL.parent_path() / "last-signal.json",
                                                           wallNow() - kReferenceDateOffset);
    connect(lastSignalRecord_.get(), &LastSignalRecord::changed, this, &ProStore::lastSignalChanged);

    // deps_ holds plain pointers and owns nothing. A default made here is kept alive by
    // ownLoginItem_, while an object passed in stays the caller's.
    if (!deps_.loginItem) {
        // The login entry starts the program in the background: no studio at every sign-in.
        ownLoginItem_ = std::make_unique<XdgAutostartLoginItem>(std::filesystem::path(),
                                                                QCoreApplication::applicationFilePath().toStdString(),
                                                                std::vector<std::string>{kBackgroundArgument});
        deps_.loginItem = ownLoginItem_.get();
    }
    // openPage() uses the opener without a null check and relies on this default.
    if (!deps_.opener) {
        ownOpener_ = makeDesktopOpener();
        deps_.opener = ownOpener_.get();
    }
    login_ = std::make_unique<OpenAtLogin>(*deps_.loginItem, *prefsKeeper_, *deps_.scheduler,
                                           [this](const std::string& text) { showToast(text); });
    connect(login_.get(), &OpenAtLogin::enabledChanged, this, &ProStore::launchAtLoginEnabledChanged);
    connect(login_.get(), &OpenAtLogin::nudgeChanged, this, &ProStore::showLoginVictoryNudgeChanged);

    // The explicit return type hands out the record's own optional by reference; without it the
    // lambda would return a copy.
    agents_ = std::make_unique<AgentRegistry>(*prefsKeeper_, *deps_.hooks, *deps_.scheduler,
                                              [this]() -> const std::optional<LastSignal>& { return lastSignal(); });
    connect(agents_.get(), &AgentRegistry::connectedPathsChanged, this, &ProStore::connectedPathsChanged);
    connect(agents_.get(), &AgentRegistry::detectedAgentsChanged, this, &ProStore::detectedAgentsChanged);
    connect(agents_.get(), &AgentRegistry::pulsingAgentsChanged, this, &ProStore::pulsingAgentsChanged);
    // Callbacks given to the parts above already go through road_, which no earlier line sets, so
    // none of them may fire before this point.
    makeSignalRoad();
    testGlows_ = std::make_unique<StudioTestGlows>(
        *prefsKeeper_,
        StudioTestGlowsHost{
            .deliver = [this](const SignalDelivery& delivery) { road_->deliver(delivery); },
            .play = [this](const PendingSignal& signal) { road_->play(signal); },
            .record = [this](LastSignal record) { lastSignalRecord_->record(std::move(record)); },
            .toast = [this](const std::string& text) { showToast(text); },
            .anyScreenHasNotch = [this] { return deps_.desktop->anyScreenHasNotch(); },
            .demoHolding = [this] { return previews_->isDemoHolding(); },
            .stopDemo = [this] { previews_->stopDemo(); },
            .bundleFor = [this](const std::string& key) { return road_->agentForBundle(key, std::nullopt); },
            .wallNow = [this] { return wallNow(); },
        });
    // Publishing a new ID can raise prefsChanged, and refreshViews() dereferences view pointers
    // that are still null here. This has to run before refreshViews() is connected; the update()
    // below then picks up the new ID.
    ensureMacID();

    // The typed views of the state; every published change refreshes them.
    preferencesObject_ = new PreferencesObject(this);
    preferencesObject_->update(prefs());
    // The store is the QObject parent of the models and the updater, so they are deleted in the
    // base destructor, after the unique_ptr parts are gone. Their destructors must not read the
    // store.
    agentModel_ = new AgentListModel(agentListRoles(), this);
    // Custom agents come and go, so this model asks for its IDs and their roles through callbacks,
    // where the two other lists take their roles once.
    customAgentModel_ =
        new CustomAgentListModel([this](const std::vector<std::string>& ids) { return customAgentListRoles(ids); },
                                 [this] { return customAgentListIDs(); }, this);
    paletteModel_ = new PaletteListModel(paletteListRoles(), this);
    updater_ = new UpdaterManager(
        {deps_.info.updateFeedURL, deps_.info.updatePublicKey, deps_.info.releasesURL}, deps_.updater,
        [this](const QUrl& url) { openPage(url); }, this);
    // The agent answers the views bind to one by one, each announced only when it moved.
    agentAnswers_ = std::make_unique<AgentAnswers>([this] {
        // The values build on each other: the checklist answer uses the setup progress, which uses
        // the connected count.
        return AgentAnswerValues{connectedAgentCount(), setupProgress(), showsSetupChecklist(), liveCustomAgents()};
    });
    connect(agentAnswers_.get(), &AgentAnswers::connectedCountChanged, this, &ProStore::connectedAgentCountChanged);
    connect(agentAnswers_.get(), &AgentAnswers::setupProgressChanged, this, &ProStore::setupProgressChanged);
    connect(agentAnswers_.get(), &AgentAnswers::showsChecklistChanged, this, &ProStore::showsSetupChecklistChanged);
    connect(agentAnswers_.get(), &AgentAnswers::liveCustomAgentsChanged, this, &ProStore::liveCustomAgentsChanged);
    // A new signal whose value the views read must join this list, or they go stale.
    // agentStateChanged is left out because refreshViews() emits it and would call itself.
    for (auto changed : {&ProStore::prefsChanged, &ProStore::lastSignalChanged, &ProStore::connectedPathsChanged,
                         &ProStore::detectedAgentsChanged, &ProStore::pulsingAgentsChanged})
        connect(this, changed, this, &ProStore::refreshViews);

    // Last, because the link's callbacks reach the toast and the test glows, which must exist by
    // then.
    link_->startIfWanted();
}

ProStore::~ProStore() {
    // Writes a change still waiting for its burst to settle, while the parts it needs are alive.
    prefsKeeper_->flushPendingSave();
    // tasks_ is declared near the top and so outlives most parts. Cancelling here keeps delayed
    // steps from running against destroyed ones.
    tasks_.cancelAll();
}

// Fractional seconds since 1970, so 1500 ms after the epoch gives 1.5. The system clock can jump
// when it is set; intervals belong to now().
double ProStore::wallNow() const {
    if (deps_.wallClock) return deps_.wallClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Blank counts as missing: an ID of three spaces trims to nothing and is replaced, while any other
// ID stays, so repeated calls change nothing. The save is immediate so that the next start finds
// the same ID.
void ProStore::ensureMacID() {
    if (!trimmedWhitespace(prefs().macID).empty()) return;
    ProPreferences withID = prefs();
    withID.macID = newUUID();
    prefsKeeper_->publish(std::move(withID));
    prefsKeeper_->saveAsIs();
}

void ProStore::checkForUpdates() { updater_->checkForUpdates(); }

void ProStore::openPage(const QUrl& url) {
    // The answer may arrive after the store is gone; the QPointer then reads null and the callback
    // does nothing.
    QPointer<ProStore> self(this);
    deps_.opener->open(url, [self, url](bool opened) {
        if (!self || opened) return;
        self->showToast("Could not open " + url.toString().toStdString() + " \u2014 no browser answered.");
        // Asked from the desktop entry or the status icon with the studio closed, the toast needs the studio.
        emit self->openStudioRequested();
    });
}

void ProStore::sendTestToPhone() {
    companionRoomClosure([this](std::string wifi, std::string iCloud) {
        emit sendTestToPhoneFinished(QString::fromStdString(wifi), QString::fromStdString(iCloud));
    });
}

void ProStore::startUpdaterIfPresent() { updater_->start(); }

// An unknown ID plays nothing.
void ProStore::customAgentTestGlow(const QString& customAgentID) {
    if (const auto agent = customAgent(customAgentID.toStdString())) testGlows_->customAgent(*agent);
}

void ProStore::studioTestGlow(const QStringList& colors) {
    std::vector<std::string> given;
    for (const auto& c : colors) given.push_back(c.toStdString());
    testGlows_->colors(given);
}

// The vo:: is needed: inside the class the bare name finds this method, which hides the free
// function.
QString ProStore::surfaceSummary() const { return QString::fromStdString(vo::surfaceSummary(prefs().activeSurfaces)); }

bool ProStore::isAgentCardPulsing(StudioAgent agent) const { return pulsingAgents().count(raw(agent)) != 0; }

void ProStore::refreshViews() {
    preferencesObject_->update(prefs());
    agentModel_->refresh();
    customAgentModel_->refresh();
    paletteModel_->refresh();
    emit agentStateChanged();
    agentAnswers_->refresh();
}

EventRule ProStore::eventRule(VeskEventKind event) const { return eventRuleOf(prefs(), event); }

// ---- Published setters ----

QVariant ProStore::lastSignalValue() const { return lastSignal() ? QVariant::fromValue(*lastSignal()) : QVariant(); }

// With no request the QVariant is invalid, which QML reads as undefined.
QVariant ProStore::roomRequestValue() const { return roomRequest() ? QVariant::fromValue(*roomRequest()) : QVariant(); }


} // namespace vo
