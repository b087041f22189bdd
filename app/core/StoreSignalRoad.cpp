/*
 * Takes in signal URLs and connects the signal road to the rest of the store. A URL, as text or
 * QUrl, is parsed into a SignalURL and passed to road_ as a signal or a clear. What the road has
 * to report comes back through the functions of SignalRoadHost, built here, which update records,
 * toasts and the notice about unavailable glows. makeSignalRoad therefore has to run before the
 * first URL is handled.
 */
#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "app/core/StringHelpers.h"
#include "engine/PulseLog.h"

namespace vo {

using namespace store;

// ---- Signal intake ----

void ProStore::handleSignalURL(const std::string& url) { handleSignalURL(parseSignalURL(url)); }

void ProStore::handleSignalURL(const QUrl& url) { handleSignalURL(parseSignalURL(url)); }

void ProStore::handleSignalURLs(const std::vector<SignalURL>& urls) {
    // The batch lives until the function returns, so it spans every URL of the loop, and its
    // destructor closes it.
    BatchedPlayback::Batch batch(*batchedPlayback_);
    for (const SignalURL& url : urls) handleSignalURL(url);
}

void ProStore::handleSignalURL(const SignalURL& url) {
    // A URL of any other kind falls through both branches and is ignored.
    if (url.kind == SignalURL::Kind::signal)
        road_->receive(url.signal);
    else if (url.kind == SignalURL::Kind::clear)
        road_->clear(url.clear);
}

// ---- The road's part of the store ----

void ProStore::makeSignalRoad() {
    // The parts are dereferenced here, so they must exist before this call. The lambdas capture
    // the store and look up members such as link_ and toast_ when they run, so those must be set
    // by the time the road first calls back.
    road_ = std::make_unique<SignalRoad>(
        SignalRoadParts{*prefsKeeper_, *agents_, *hold_, *previews_, *deps_.playback, *deps_.desktop, *deps_.companion,
                        *deps_.cloudMirror, *deps_.scheduler, *deps_.clock},
        // The road's side outputs go straight to the objects that own them.
        SignalRoadHost{
            .record = [this](LastSignal record) { lastSignalRecord_->record(std::move(record)); },
            .toast = [this](const std::string& text) { toast_->show(text); },
            .agentHeard =
                [this](StudioAgent agent) {
                    // The first agent ever heard may bring the offer to open at login (which weighs the rest).
                    if (agents_->markHeard(agent)) login_->considerNudge();
                },
            .customAgentHeard =
                [this](const std::string& key) {
                    const auto becameLive = agents_->markCustomHeard(key);
                    // No value means this call did not make the agent live, so neither toast nor
                    // nudge follows.
                    if (!becameLive) return;
                    // A failed save keeps its error message on screen.
                    if (becameLive->saved)
                        toast_->show(isolated(becameLive->agent.displayName) + " connected and live.");
                    // Runs even when the save failed, since the agent did become live; just the
                    // toast depends on the save.
                    login_->considerNudge();
                },
            .glowTested = [this] { settings_->markGlowTested(); },
            .glowShown =
                [this](bool shown) {
                    // The flag is the opposite of shown, so this returns when nothing changes: two
                    // failed glows in a row emit the signal once, and the next one shown emits it
                    // again.
                    if (glowUnavailable_ == !shown) return;
                    glowUnavailable_ = !shown;
                    emit glowUnavailableNoticeChanged();
                },
            .senderName = [this] { return link_->displayName(); },
            .wallNow = [this] { return wallNow(); },
            .studioWindowNumber = {}, // named by the application once the studio exists
            .companionEnabled = [this] { return link_->isEnabled(); },
            .companionAwake = [this] { link_->awake(); },
            .environment = deps_.environment,
        });
}

// An empty string stands for no notice.
QString ProStore::glowUnavailableNotice() const {
    return glowUnavailable_ ? QString::fromStdString(kUnavailableNotice) : QString();
}

void ProStore::heldGlowAcknowledged(const std::string& packetID) {
    PulseLog::debug("hold: " + packetID + " acknowledged on the phone; the glow is dismissed");
    dismissHold();
    showToast("Acknowledged on iPhone");
}

} // namespace vo
