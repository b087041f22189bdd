/*
 * Turns event words into trackpad taps and sees to it that they happen on the Qt application's
 * thread. play() drops silent or disabled cues, then calls perform() directly or posts it there;
 * perform() sends a call from another thread back through play(). Each tap looks up its performer
 * afresh through one atomic pointer, where null means the system's.
 */
#include "engine/TrackpadHaptics.h"

#include "engine/AgentAliases.h"
#include "engine/PulseLog.h"
#include "engine/Text.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <set>
#include <string>

namespace vo {
namespace {

// Not owned: a replacement must stay alive until it is swapped out and no tap is still using it.
std::atomic<HapticPerformer*> gPerformer{nullptr};

const std::set<std::string>& offWords() {
    static const std::set<std::string> words{"0", "false", "off", "no", "disabled"};
    return words;
}

const std::set<std::string>& onWords() {
    static const std::set<std::string> words{"1", "true", "on", "yes", "enabled"};
    return words;
}

// The lookup happens at tap time, so a delayed second tap goes to the performer set by then.
void tap(HapticPattern pattern) { TrackpadHaptics::performer().perform(pattern, HapticPerformanceTime::now); }

// Without an application object every thread counts as the main one, so play() never posts to a
// null receiver.
bool onMainThread() {
    const auto* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

} // namespace

HapticCue hapticCueFromEvent(std::string_view event) {
    const std::string word = canonicalAgentID(event);
    if (word == "approval") return HapticCue::approval;
    if (word == "error") return HapticCue::error;
    if (word == "greenlight") return HapticCue::greenlight;
    return HapticCue::none;
}

bool TrackpadHaptics::hapticsOverride(bool defaultValue, const Environment& environment) {
    const auto it = environment.find("VIVAD_OZUV_HAPTICS");
    if (it == environment.end()) return defaultValue;
    const std::string word = trimmedLowercased(it->second);
    if (word.empty()) return defaultValue;
    if (offWords().count(word)) return false;
    if (onWords().count(word)) return true;
    return defaultValue;
}

void TrackpadHaptics::play(HapticCue cue, bool enabled) {
    if (cue == HapticCue::none || !enabled) return;
    if (onMainThread()) {
        perform(cue);
        return;
    }
    // The cue is captured by value because play() has returned by the time the lambda runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [cue] { perform(cue); }, Qt::QueuedConnection);
}

void TrackpadHaptics::perform(HapticCue cue) {
    if (!onMainThread()) {
        // The performer and the repeat timer belong to the main thread; a stray caller is sent there.
        play(cue, true);
        return;
    }
    switch (cue) {
    case HapticCue::none: return;
    case HapticCue::approval: {
        tap(HapticPattern::generic);
        if (auto* app = QCoreApplication::instance()) {
            const auto delay = std::chrono::milliseconds(static_cast<int>(approvalRepeatDelay * 1000));
            // Passing `app` as context drops the pending tap if the application object is
            // destroyed within the 140 ms.
            QTimer::singleShot(delay, Qt::PreciseTimer, app, [] { tap(HapticPattern::generic); });
        }
        return;
    }
    case HapticCue::error: tap(HapticPattern::levelChange); return;
    case HapticCue::greenlight: tap(HapticPattern::alignment); return;
    }
}

HapticPerformer& TrackpadHaptics::systemPerformer() {
    static LinuxHapticPerformer performer([](std::string_view line) { PulseLog::debug(line); });
    return performer;
}

HapticPerformer& TrackpadHaptics::performer() {
    HapticPerformer* replaced = gPerformer.load();
    return replaced ? *replaced : systemPerformer();
}

void TrackpadHaptics::setPerformer(HapticPerformer* performer) { gPerformer.store(performer); }

} // namespace vo
