/*
 * Ties the store to the studio window: QML reads derived values here, and clicks and keys go back
 * to the store as calls. shownRoom_ records the room whose entry work is due or done;
 * updateShownRoom compares it with the active flag, the store and the chosen room after one of
 * them is set, and runs roomLeft and roomAppeared on a difference. Hold and Escape presses are
 * first turned into a StudioKeyAction from a snapshot of the state, which run() carries out.
 * Without a store, the values read from it fall back to defaults.
 */
#include "app/ui/studio/StudioFrame.h"

#include "app/ui/studio/StudioStoreCalls.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/ViewKindsOf.h"

#include "BuildInfo.h"

namespace vo {

StudioFrame::StudioFrame(QObject* parent) : QObject(parent) {}

// store_ is a QPointer, so a store destroyed before this frame reads as null and the leave step is
// skipped.
StudioFrame::~StudioFrame() {
    // The window's scene goes away with the window: a room on screen leaves it.
    if (shownRoom_ && store_) roomLeft(*shownRoom_);
}

TaskScheduler& StudioFrame::scheduler() {
    // A scheduler that was set takes precedence and is not owned here. The Qt one is made on first
    // need and then kept.
    if (scheduler_) return *scheduler_;
    if (!ownScheduler_) ownScheduler_ = std::make_unique<QtTaskScheduler>(this);
    return *ownScheduler_;
}

void StudioFrame::setStore(ProStore* store) {
    if (store_ == store) return;
    // The old store must get its leave step before store_ changes, because roomLeft acts on
    // store_. With shownRoom_ then emptied, the entry step runs again on the new store even if the
    // room stays the same.
    if (shownRoom_ && store_) roomLeft(*shownRoom_);
    shownRoom_.reset();
    for (const auto& c : storeConnections_) disconnect(c);
    storeConnections_.clear();
    store_ = store;
    if (store_) {
        // One signal serves the properties notified by stateChanged, so a change in any of these
        // store values makes QML read them all again.
        auto changed = [this] { emit stateChanged(); };
        storeConnections_ << connect(store_, &ProStore::prefsChanged, this, changed)
                          << connect(store_, &ProStore::isDemoHoldingChanged, this, changed)
                          << connect(store_, &ProStore::isHoldingSignalChanged, this, changed)
                          << connect(store_, &ProStore::detectedAgentsChanged, this, changed)
                          << connect(store_, &ProStore::lastSignalChanged, this, changed)
                          << connect(store_, &ProStore::roomRequestChanged, this, &StudioFrame::handleRoomRequest);
    }
    emit storeChanged();
    emit stateChanged();
    // A request published while no studio window was shown is taken now.
    handleRoomRequest();
    // If the request above switched the room, changeRoom has already run this and the call finds
    // nothing to do. Otherwise it runs the entry step of the current room on the new store.
    updateShownRoom();
}

Room::Kind StudioFrame::room() const { return roomOf(room_); }

void StudioFrame::setRoom(Room::Kind room) {
    if (auto value = studioRoomOf(room)) changeRoom(*value);
}

void StudioFrame::switchRoom(Room::Kind room) { setRoom(room); }

void StudioFrame::changeRoom(StudioRoom room) {
    if (room == room_) return;
    room_ = room;
    emit roomChanged();
    updateShownRoom();
}

// fromUtf8 gets a bare pointer and reads up to the terminating null, so the room texts must stay
// null-terminated.
QString StudioFrame::title() const { return QString::fromUtf8(studioRoomTitle(room_).data()); }

QString StudioFrame::subtitle() const { return QString::fromUtf8(studioRoomSubtitle(room_).data()); }

void StudioFrame::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    emit activeChanged();
    updateShownRoom();
}

QVariantList StudioFrame::visibleRooms() const {
    QVariantList rooms;
    // The vo:: is needed: inside the class the plain name finds this member function, which takes
    // no argument. The hint dot getters below qualify their calls for the same reason.
    for (StudioRoom room : vo::visibleRooms(store_ && store_->isCompanionEnabled())) {
        rooms.append(QVariant::fromValue(RailRoomView{roomOf(room), QString::fromUtf8(studioRoomTitle(room).data()),
                                                      QString::fromUtf8(railSymbol(room).data()),
                                                      QString::fromUtf8(rawValue(room).data())}));
    }
    return rooms;
}

bool StudioFrame::onboardingComplete() const { return store_ && store_->prefs().hasCompletedOnboarding; }

bool StudioFrame::hasActiveSurface() const { return store_ && !store_->prefs().activeSurfaces.empty(); }

QString StudioFrame::testOnceHelp() const {
    const std::int64_t ms = store_ ? store_->eventRule(VeskEventKind::done).durationMs : 2200;
    return QString::fromStdString(testOnceHelpText(ms));
}

QString StudioFrame::holdPreviewHelp() const {
    return QString::fromStdString(holdPreviewHelpText(store_ && store_->isDemoHolding()));
}

// Button clicks, shortcuts and escapeEnabled all decide from this snapshot, so they judge the same
// facts.
StudioKeyState StudioFrame::keyState() const {
    StudioKeyState state;
    state.onboardingComplete = onboardingComplete();
    state.hasActiveSurface = hasActiveSurface();
    state.isDemoHolding = store_ && store_->isDemoHolding();
    state.isHoldingSignal = store_ && store_->isHoldingSignal();
    return state;
}

// Asks the same function that escapeShortcut uses, so the key is enabled just when pressing it
// would lead to an action.
bool StudioFrame::escapeEnabled() const { return escapeShortcutAction(keyState()) != StudioKeyAction::none; }

QStringList StudioFrame::pendingAgents() const {
    QStringList list;
    if (!store_) return list;
    const ProStore* store = store_;
    auto isLive = [store](StudioAgent agent) { return studiostore::isAgentLive(*store, agent); };
    for (StudioAgent agent : pendingDetectedAgents(store_->detectedAgents(), store_->prefs().connectedAgentIDs, isLive))
        list << QString::fromUtf8(rawValue(agent).data());
    return list;
}

QString StudioFrame::versionText() const {
    return QString::fromStdString(appVersionString(std::string(buildinfo::kVersion)));
}

bool StudioFrame::glowsEnabled() const { return store_ && store_->prefs().isEnabled; }

PausePillView StudioFrame::pausePill() const {
    const PausePillTexts texts = pausePillTexts(glowsEnabled());
    return {QString::fromStdString(texts.stateWord), QString::fromStdString(texts.actionWord),
            QString::fromStdString(texts.help), QString::fromStdString(texts.accessibleLabel)};
}

bool StudioFrame::agentsHintDot() const {
    return store_ && vo::agentsHintDot(studiostore::connectedAgentCount(*store_));
}

bool StudioFrame::cadenceHintDot() const {
    return store_ &&
           vo::cadenceHintDot(store_->prefs().hasConfiguredCadence, store_->prefs().hasDismissedSetupChecklist);
}

QStringList StudioFrame::accentHexes() const {
    QStringList hexes;
    if (store_)
        for (const std::string& hex : paletteColors(store_->prefs().selectedPaletteID, store_->prefs().customColors))
            hexes << QString::fromStdString(hex);
    return hexes;
}

QString StudioFrame::surfaceSummary() const {
    return store_ ? QString::fromStdString(studiostore::surfaceSummary(*store_)) : QString();
}

void StudioFrame::toggleSurface(Surface::Kind surface) {
    if (auto value = auraSurfaceOf(surface); value && store_) store_->setSurfaceOnCanvas(*value);
}

void StudioFrame::selectDisplayTarget(Monitors::Kind target) {
    if (auto value = displayTargetOf(target); value && store_) store_->setDisplayTarget(*value);
}

void StudioFrame::setHapticsEnabled(bool enabled) {
    if (store_) store_->setHapticsEnabled(enabled);
}

void StudioFrame::togglePause() {
    if (store_) store_->setEnabled(!store_->prefs().isEnabled);
}

void StudioFrame::testOnce() {
    if (!store_) return;
    // Without a surface the press ends in a toast; the glow is not requested and the label does
    // not change.
    if (!hasActiveSurface()) {
        run(StudioKeyAction::noSurfaceToast);
        return;
    }
    store_->testGlowFromMenu();
    // Each press takes a new token, and a timer clears the label only if its token is still the
    // latest. Presses at 0 s and 1.0 s set timers for 1.2 s and 2.2 s; the first finds a newer
    // token and returns, so the label goes at 2.2 s.
    const std::uint64_t token = ++glowToken_;
    if (!isGlowing_) {
        isGlowing_ = true;
        emit isGlowingChanged();
    }
    // The task may outlive this frame, so it holds a guarded pointer and returns if the frame is
    // gone.
    QPointer<StudioFrame> self(this);
    scheduler().schedule(kGlowingLabelSeconds, [self, token] {
        if (!self || self->glowToken_ != token || !self->isGlowing_) return;
        self->isGlowing_ = false;
        emit self->isGlowingChanged();
    });
}

void StudioFrame::holdPreviewClicked() { run(holdPreviewButtonAction(keyState())); }

void StudioFrame::holdPreviewShortcut() { run(holdPreviewShortcutAction(keyState())); }

void StudioFrame::escapeShortcut() { run(escapeShortcutAction(keyState())); }

void StudioFrame::run(StudioKeyAction action) {
    if (!store_) return;
    switch (action) {
    case StudioKeyAction::none: return;
    case StudioKeyAction::noSurfaceToast: store_->showToast("Turn on at least one surface above."); return;
    case StudioKeyAction::previewSurfaces: studiostore::previewSurfaces(*store_); return;
    case StudioKeyAction::stopDemo: store_->stopDemo(); return;
    case StudioKeyAction::dismissHold: store_->dismissHold(); return;
    }
}

void StudioFrame::checkForUpdates() {
    if (store_) store_->checkForUpdates();
}

void StudioFrame::handleRoomRequest() {
    if (!store_) return;
    const RoomRequestOutcome outcome = roomRequestOutcome(store_->roomRequest(), room_);
    if (outcome.switchTo) changeRoom(*outcome.switchTo);
    if (outcome.clearRequest) {
        // Cleared after this turn of the event loop, as its own step; a newer request is left alone.
        QPointer<ProStore> store = store_;
        // The id is copied now for the task to compare: if request A gives way to B before the
        // task runs, the ids differ and B is kept.
        const std::string id = store_->roomRequest()->id;
        scheduler().schedule(0, [store, id] {
            if (store && store->roomRequest() && store->roomRequest()->id == id) store->clearRoomRequest();
        });
    }
}

void StudioFrame::updateShownRoom() {
    // A room counts as shown only while the window is active and a store is set. With the agents
    // room chosen, setting active to false leaves it, and setting it to true makes it appear
    // again, which repeats the agent detection.
    const std::optional<StudioRoom> shown = (active_ && store_) ? std::optional(room_) : std::nullopt;
    if (shown == shownRoom_) return;
    const std::optional<StudioRoom> previous = shownRoom_;
    // Stored before the steps below, so that a store signal they cause which leads back here finds
    // the new value and does not run them twice.
    shownRoom_ = shown;
    if (previous) roomLeft(*previous);
    if (shown) roomAppeared(*shown);
}

void StudioFrame::roomAppeared(StudioRoom room) {
    switch (room) {
    case StudioRoom::cadence:
        // Visiting the room completes the cadence step, and picks up a login item changed elsewhere.
        store_->refreshLaunchAtLogin();
        studiostore::setCadenceConfigured(*store_);
        return;
    case StudioRoom::agents: studiostore::detectAgentsIntoStore(*store_); return;
    case StudioRoom::iphone:
        // The check limits the companion restart to a real change of the flag. roomLeft clears the
        // flag under the opposite check, so entering and leaving balance.
        if (!store_->isViewingCompanionRoom()) {
            store_->setViewingCompanionRoom(true);
            store_->restartCompanion();
        }
        return;
    default: return;
    }
}

void StudioFrame::roomLeft(StudioRoom room) {
    // Only this room has something to undo; the entry work of the cadence and agents rooms stays
    // in the store.
    if (room == StudioRoom::iphone && store_->isViewingCompanionRoom()) {
        store_->setViewingCompanionRoom(false);
        store_->restartCompanion();
    }
}

} // namespace vo
