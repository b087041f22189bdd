/*
 * Passes QML's calls on to the store, and publishes the store's event rules and last signal
 * outcome as values QML can read. Calls that carry a kind, surface, cadence or finish convert it
 * first and are dropped when it names nothing; all calls are dropped when the store is gone. In
 * the other direction a single refresh rebuilds both values whenever the store signals a change.
 * The setters leave the cached values alone, so an edit shows up only once the store announces it.
 */
#include "app/ui/studio/RoomActions.h"

#include "app/ui/kit/QtText.h"
#include "app/ui/store/StoreSingleton.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace vo {

namespace {


std::optional<VeskEventKind> kindOf(EventKind::Kind kind) { return veskEventKindOf(kind); }

EventRuleView ruleView(VeskEventKind kind, const EventRule& rule) {
    EventRuleView view;
    view.kind = eventKindOf(kind);
    view.enabled = rule.enabled;
    // Walking the constant instead of the rule's own set fixes the order of the list.
    for (AuraSurface surface : kAllAuraSurfaces)
        if (rule.surfaces.count(surface)) view.surfaces << QVariant::fromValue(surfaceOf(surface));
    view.paletteID = QString::fromStdString(rule.paletteID);
    // Milliseconds here, while setEventRuleDuration takes seconds: 2200 in the view corresponds to
    // 2.2 there.
    view.durationMs = int(rule.durationMs);
    view.hapticsEnabled = rule.hapticsEnabled;
    view.holdUntilFocused = rule.holdUntilFocused;
    return view;
}

} // namespace

// Without a store nothing is connected: the rules stay an empty list and the outcome stays None.
RoomActions::RoomActions(ProStore* store, QObject* parent) : QObject(parent), store_(store) {
    if (!store_) return;
    auto refresh = [this] {
        // In EventKind order, so that QML indexes the list by the kind.
        QVariantList rules;
        for (VeskEventKind kind : kAllVeskEventKinds)
            rules.append(QVariant::fromValue(ruleView(kind, store_->eventRule(kind))));
        // Either store signal runs the whole refresh, so the rules are often unchanged; comparing
        // first spares QML from re-reading them. The new list is stored before the signal, because
        // handlers read it back through eventRules().
        if (rules != rules_) {
            rules_ = rules;
            emit eventRulesChanged();
        }
        const auto& last = store_->lastSignal();
        const SignalOutcome::Kind outcome =
            signalOutcomeOf(last ? std::optional<DeliveryOutcome>(last->outcome) : std::nullopt);
        if (outcome != outcome_) {
            outcome_ = outcome;
            emit lastSignalOutcomeChanged();
        }
    };
    connect(store_, &ProStore::prefsChanged, this, refresh);
    connect(store_, &ProStore::lastSignalChanged, this, refresh);
    // Fills the values for the first read, as the store may not signal for a while.
    refresh();
}

// The QML engine takes ownership of the object returned here, so it needs no parent. The store is
// only watched through a QPointer, never owned.
RoomActions* RoomActions::create(QQmlEngine*, QJSEngine*) { return new RoomActions(StoreSingleton::instance()); }

QVariantList RoomActions::eventRules() const { return rules_; }

void RoomActions::setCadence(Cadence::Kind cadence) {
    if (auto value = signalCadenceOf(cadence); value && store_) store_->setCadence(*value);
}

void RoomActions::setOpenAtLogin(bool enabled) {
    if (store_) store_->applyOpenAtLogin(enabled);
}

void RoomActions::setEventRuleEnabled(EventKind::Kind kind, bool enabled) {
    if (auto k = kindOf(kind); k && store_) store_->setEventRuleEnabled(*k, enabled);
}

// Both numbers must convert; if either names nothing, the rule is left as it is.
void RoomActions::toggleEventRuleSurface(EventKind::Kind kind, Surface::Kind surface) {
    auto k = kindOf(kind);
    auto s = auraSurfaceOf(surface);
    if (k && s && store_) store_->toggleEventRuleSurface(*k, *s);
}

// Only the surface is passed on, with no on or off value.
void RoomActions::setSurfaceEnabled(Surface::Kind surface) {
    if (auto s = auraSurfaceOf(surface); s && store_) store_->setSurfaceEnabled(*s);
}

void RoomActions::setEventRulePalette(EventKind::Kind kind, const QString& paletteID) {
    if (auto k = kindOf(kind); k && store_) store_->setEventRulePalette(*k, paletteID);
}

void RoomActions::setEventRuleDuration(EventKind::Kind kind, double seconds) {
    if (auto k = kindOf(kind); k && store_) store_->setEventRuleDuration(*k, seconds);
}

void RoomActions::setEventRuleHaptics(EventKind::Kind kind, bool enabled) {
    if (auto k = kindOf(kind); k && store_) store_->setEventRuleHaptics(*k, enabled);
}

void RoomActions::setEventRuleHoldUntilFocused(EventKind::Kind kind, bool hold) {
    if (auto k = kindOf(kind); k && store_) store_->setEventRuleHoldUntilFocused(*k, hold);
}

void RoomActions::eventRuleTestGlow(EventKind::Kind kind) {
    if (auto k = kindOf(kind); k && store_) store_->eventRuleTestGlow(*k);
}

void RoomActions::selectPalette(const QString& paletteID) {
    if (store_) store_->selectPalette(paletteID);
}

void RoomActions::addCustomColor() {
    if (store_) store_->addCustomColor();
}

void RoomActions::removeCustomColor(int index) {
    if (store_) store_->removeCustomColor(index);
}

void RoomActions::setCustomColor(int index, const QColor& color) {
    if (store_) store_->setCustomColor(index, color);
}

// QML's finish number becomes the store's own type here, the reverse of what IconFinishes::all
// does for the cards.
void RoomActions::setIconFinish(Finish::Kind finish) {
    if (auto f = iconFinishOf(finish); f && store_) store_->setIconFinish(*f);
}

void RoomActions::showToast(const QString& text) {
    if (store_) store_->showToast(text.toStdString());
}

void RoomActions::openSetupGuide() {
    if (store_) store_->openSetupGuide();
}

void RoomActions::dismissSetupChecklist() {
    if (store_) store_->dismissSetupChecklist();
}

} // namespace vo
