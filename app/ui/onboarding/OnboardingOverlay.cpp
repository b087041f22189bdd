/*
 * Drives the onboarding card from the store's step: the title, navigation flags and body are
 * computed anew from step() on each read, so one stepChanged refreshes them together. Buttons ask
 * the onboarding functions for a Move, and apply() carries it out on the store, whose preference
 * signals then come back here as changes. When the walk finishes, the last step is frozen in
 * endedOnStep_ and hides the store's step until onboarding is marked incomplete again. Without a
 * store the card reads as step 0 with the calm cadence, and the actions that need one do nothing.
 */
#include "app/ui/onboarding/OnboardingOverlay.h"

#include "app/core/PaletteCatalog.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/onboarding/OnboardingSteps.h"
#include "platform/InstalledApplications.h"

#include <algorithm>
#include <limits>

namespace vo {

namespace {

// A palette colour text as a colour; white when it does not parse, `fallback` when there is none.
QColor swatchColour(const std::string& text, const char* fallback) {
    const QColor colour(QString::fromStdString(text.empty() ? std::string(fallback) : text));
    return colour.isValid() ? colour : QColor(Qt::white);
}

// Clamps before narrowing, so a stored 3000000000 becomes 2147483647 instead of wrapping to a
// negative step.
int storedStepOf(const ProStore* store) {
    if (!store) return 0;
    const auto step = store->prefs().onboardingStep;
    return static_cast<int>(
        std::clamp<std::int64_t>(step, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

OnboardingOverlay::OnboardingOverlay(QObject* parent)
    : QObject(parent), applicationInstalled_(
                           [](const std::string& name) { return isApplicationInstalled(name, processEnvironment()); }) {
    // The starting colours match the palette ID the custom harness begins with; the literals stand
    // in when the palette gives no text.
    const auto [first, last] = paletteSwatchPair("hermes");
    customColor1_ = swatchColour(first, "#FFFFFF");
    customColor2_ = swatchColour(last, "#BAE6FD");
}

OnboardingOverlay::~OnboardingOverlay() = default;

// A scheduler that was set wins and is not owned, so it must outlive its use here. The Qt one is
// created on first need and then kept.
TaskScheduler& OnboardingOverlay::scheduler() {
    if (scheduler_) return *scheduler_;
    if (!ownScheduler_) ownScheduler_ = std::make_unique<QtTaskScheduler>(this);
    return *ownScheduler_;
}

void OnboardingOverlay::setApplicationInstalled(std::function<bool(const std::string&)> installed) {
    applicationInstalled_ = std::move(installed);
}

// The old store's connections are dropped before the switch, so its later changes no longer reach
// this object. Null is accepted and leaves the overlay on its defaults.
void OnboardingOverlay::setStore(ProStore* store) {
    if (store_ == store) return;
    for (const auto& c : storeConnections_) disconnect(c);
    storeConnections_.clear();
    store_ = store;
    if (store_) {
        if (auto* prefs = store_->preferences()) {
            storeConnections_ << connect(prefs, &PreferencesObject::onboardingStepChanged, this,
                                         &OnboardingOverlay::storedStepChanged)
                              << connect(prefs, &PreferencesObject::hasCompletedOnboardingChanged, this,
                                         &OnboardingOverlay::completionChanged)
                              << connect(prefs, &PreferencesObject::cadenceChanged, this,
                                         &OnboardingOverlay::cadenceChanged);
        }
    }
    emit storeChanged();
    // The step and cadence are read through the store, so a new store can change both without any
    // preference signal having fired.
    emit stepChanged();
    emit cadenceChanged();
}

// While the final step is frozen, step() does not depend on the store, so its moves are not
// announced.
void OnboardingOverlay::storedStepChanged() {
    if (!endedOnStep_) emit stepChanged();
}

// Finishing sets the completed flag and must not thaw the card; only its return to false does. The
// signal is needed because step changes in the meantime were held back.
void OnboardingOverlay::completionChanged() {
    if (!endedOnStep_ || !store_ || store_->prefs().hasCompletedOnboarding) return;
    endedOnStep_.reset();
    emit stepChanged();
}

int OnboardingOverlay::step() const { return endedOnStep_ ? *endedOnStep_ : storedStepOf(store_); }
int OnboardingOverlay::clampedStep() const { return onboarding::clampedStep(step()); }

OnboardingStep::Kind OnboardingOverlay::content() const { return onboarding::contentFor(step()); }

QString OnboardingOverlay::title() const { return tr(onboarding::stepTitle(step()).c_str()); }
QString OnboardingOverlay::subtitle() const { return tr(onboarding::stepSubtitle(step()).c_str()); }
QString OnboardingOverlay::stepCounter() const { return QString::fromStdString(onboarding::stepCounter(step())); }
bool OnboardingOverlay::showsHero() const { return onboarding::navigationFor(step()).showsHero; }
bool OnboardingOverlay::showsBack() const { return onboarding::navigationFor(step()).showsBack; }
bool OnboardingOverlay::showsSkip() const { return onboarding::navigationFor(step()).showsSkip; }
QString OnboardingOverlay::mainTitle() const { return tr(onboarding::navigationFor(step()).mainTitle.c_str()); }

QStringList OnboardingOverlay::stepTitles() const {
    QStringList titles;
    for (int i = 0; i < onboarding::kStepCount; ++i) titles << tr(onboarding::stepTitle(i).c_str());
    return titles;
}

QStringList OnboardingOverlay::stepDotLabels() const {
    QStringList labels;
    for (int i = 0; i < onboarding::kStepCount; ++i) labels << QString::fromStdString(onboarding::stepDotLabel(i));
    return labels;
}

Cadence::Kind OnboardingOverlay::cadence() const {
    return cadenceOf(store_ ? store_->prefs().cadence : SignalCadence::calm);
}

QString OnboardingOverlay::cadenceBlurb() const {
    const SignalCadence cadence = store_ ? store_->prefs().cadence : SignalCadence::calm;
    return tr(onboarding::cadenceBlurb(cadence).c_str());
}

// Picking the tool already stored still counts while the custom tile is selected: it clears that
// flag. Both fields are set before the single signal, so listeners never see a half-made
// selection.
void OnboardingOverlay::setSelectedTool(AgentTool::Kind tool) {
    if (!studioAgentOf(tool) || (tool == selectedTool_ && !customSelected_)) return;
    selectedTool_ = tool;
    customSelected_ = false;
    emit selectedToolChanged();
}

void OnboardingOverlay::setCustomSelected(bool selected) {
    if (selected == customSelected_) return;
    customSelected_ = selected;
    emit selectedToolChanged();
}

void OnboardingOverlay::setCustomName(const QString& name) {
    if (name == customName_) return;
    customName_ = name;
    emit customChanged();
}

void OnboardingOverlay::setCustomPaletteID(const QString& id) {
    if (id == customPaletteID_) return;
    customPaletteID_ = id;
    emit customChanged();
}

void OnboardingOverlay::setCustomColor1(const QColor& color) {
    if (color == customColor1_) return;
    customColor1_ = color;
    emit customChanged();
}

void OnboardingOverlay::setCustomColor2(const QColor& color) {
    if (color == customColor2_) return;
    customColor2_ = color;
    emit customChanged();
}

void OnboardingOverlay::appeared() {
    pickInitialTool();
    playWelcomeGlowOnce();
}

void OnboardingOverlay::pickInitialTool() {
    if (didPickInitialAgent_ || !store_) return;
    // Marked only once a store is present, so a call that comes too early does not use up the one
    // pick.
    didPickInitialAgent_ = true;
    const ProStore& store = *store_;
    const StudioAgent agent = onboarding::pickInitialTool(
        [&store](StudioAgent a) {
            // A tool counts as in use when it is live now or recorded as connected earlier.
            return store.isAgentLive(a) || store.prefs().connectedAgentIDs.count(std::string(rawValue(a))) > 0;
        },
        applicationInstalled_, store.detectedAgents());
    setSelectedTool(agentToolOf(agent));
}

void OnboardingOverlay::playWelcomeGlowOnce() {
    if (didGlow_ || !store_) return;
    // The chance is spent even when the next check declines the glow, so returning to the welcome
    // step later does not play it.
    didGlow_ = true;
    if (!onboarding::playsWelcomeGlow(step(), store_->launchedByURL())) return;
    store_->previewPalette();
}

void OnboardingOverlay::selectStep(int index) {
    if (store_) store_->setOnboardingStep(index);
}

// Carries out one move; the store must be set, which goBack(), skipSetup() and advance() check
// first.
void OnboardingOverlay::apply(const onboarding::Move& move) {
    // The room is chosen first: finishing removes the overlay's view, and with it whoever listens for the room.
    if (move.route) emit route(roomOf(*move.route));
    if (move.finishes) {
        // Taken before finishOnboarding(), which may move the stored step: from here on
        // storedStepChanged() stays silent and the card keeps its last content.
        endedOnStep_ = step();
        store_->finishOnboarding(move.cadenceConfigured);
    }
    store_->setOnboardingStep(move.nextStep);
}

void OnboardingOverlay::goBack() {
    if (store_) apply(onboarding::backFrom(step()));
}

void OnboardingOverlay::skipSetup() {
    if (store_) apply(onboarding::skipFrom(step()));
}

void OnboardingOverlay::advance() {
    if (!store_) return;
    // The count is read before finishing, which changes what the store counts.
    const int connected = store_->connectedAgentCount();
    apply(onboarding::advanceFrom(step(), connected));
}

void OnboardingOverlay::previewWelcome() {
    if (store_) store_->previewPalette();
}

void OnboardingOverlay::previewEvent(EventKind::Kind kind) {
    // A kind with no matching store event gives an empty result, and no glow is played.
    const auto event = veskEventKindOf(kind);
    if (store_ && event) store_->eventRuleTestGlow(*event);
}

void OnboardingOverlay::chooseCadence(Cadence::Kind cadence) {
    const auto value = signalCadenceOf(cadence);
    if (store_ && value) store_->setCadence(*value);
}

void OnboardingOverlay::setOpenAtLogin(bool on) {
    if (store_) store_->applyOpenAtLogin(on);
}

void OnboardingOverlay::refreshLoginItemStatus() {
    if (store_) store_->refreshLaunchAtLogin();
}

void OnboardingOverlay::flashCopied(AgentTool::Kind tool) {
    if (studioAgentOf(tool)) showCopied(Copied::Tool, tool);
}

// Passes the current copiedTool_ back unchanged, since the custom harness has no tool of its own.
void OnboardingOverlay::flashCustomCopied() { showCopied(Copied::Custom, copiedTool_); }

// With copies at 0 s and 1 s, the first timer fires at 1.8 s, finds token 2 instead of its own 1
// and leaves the confirmation up; the second clears it at 2.8 s.
void OnboardingOverlay::showCopied(Copied copied, AgentTool::Kind tool) {
    const std::uint64_t token = ++copiedToken_;
    // A repeated copy of the same thing changes no property, so it is not announced, but the timer
    // below is still started.
    if (copied_ != copied || copiedTool_ != tool) {
        copied_ = copied;
        copiedTool_ = tool;
        emit copiedToolChanged();
    }
    // The scheduler may hold the task longer than this object lives; the guarded pointer is then
    // null and the task ends at once.
    QPointer<OnboardingOverlay> self(this);
    scheduler().schedule(kCopiedSeconds, [self, token] {
        if (!self || self->copiedToken_ != token || self->copied_ == Copied::None) return;
        self->copied_ = Copied::None;
        emit self->copiedToolChanged();
    });
}

} // namespace vo
