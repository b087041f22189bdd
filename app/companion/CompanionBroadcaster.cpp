/*
 * Keeps track of the phones on the local network and of one channel to each. Browse results
 * replace the endpoint table, then reconcileChannels() closes the channels of phones that have
 * gone and opens missing ones, and packets held for discovery are sent. Channels report pairing,
 * acknowledgements, failed sends and giving up through callbacks that update the lists here and
 * inform the owner. A phone whose channel gives up is left alone for a growing time before a timer
 * tries it again. Callbacks and timers check the shared alive_ flag first, so they do nothing once
 * the object is destroyed.
 */
#include "app/companion/CompanionBroadcaster.h"

#include "engine/PulseLog.h"
#include "platform/MediaClock.h"
#include "shared/VeskCloudIdentifiers.h"

#include <QCollator>
#include <QString>

#include <algorithm>

namespace vo {

namespace {

std::string trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

} // namespace

CompanionBroadcaster::CompanionBroadcaster(const CompanionEnvironment& env) : env_(env) {}

// The flag is cleared before anything is closed, so callbacks set off by the closing do not reach
// a half-destroyed object.
CompanionBroadcaster::~CompanionBroadcaster() {
    *alive_ = false;
    if (browser_) browser_->cancel();
    for (auto& [name, channel] : channels_) channel->close();
    for (auto& link : liveConnections_) link->cancel();
}

void CompanionBroadcaster::notify() {
    if (onChanged) onChanged();
}

// Listeners are notified even when the text is the same as before.
void CompanionBroadcaster::setNote(std::optional<std::string> note) {
    lastDeliveryNote_ = std::move(note);
    notify();
}

// --- browsing ---

void CompanionBroadcaster::startBrowsing() {
    if (browser_) {
        // A failed browser (the discovery daemon went away, for example) is replaced, so discovery recovers once
        // the daemon is back; a browser in any other state keeps running.
        if (browser_->state() != ServiceBrowser::State::failed) return;
        browser_->cancel();
        browser_.reset();
    }
    browser_ = env_.discovery->makeBrowser();
    std::weak_ptr<bool> life = alive_;
    // Both callbacks are in place before start(), so the first state and the first results are not
    // missed.
    browser_->onState = [this, life](ServiceBrowser::State state, ServiceBrowser::Error error) {
        if (auto a = life.lock(); a && *a) handleBrowserState(state, error);
    };
    browser_->onResults = [this, life](const std::vector<DiscoveredService>& results) {
        if (auto a = life.lock(); a && *a) handleBrowseResults(results);
    };
    browser_->start(std::string(VeskCloudIdentifiers::bonjourServiceType),
                    std::string(VeskCloudIdentifiers::bonjourDomain));
}

void CompanionBroadcaster::handleBrowserState(ServiceBrowser::State state, ServiceBrowser::Error error) {
    switch (state) {
    case ServiceBrowser::State::failed:
    case ServiceBrowser::State::waiting:
        isBrowsing_ = false;
        // Other errors leave the flag as it was; it is cleared when a browser becomes ready or on
        // stop().
        if (error == ServiceBrowser::Error::denied || error == ServiceBrowser::Error::daemonUnavailable)
            localNetworkDenied_ = true;
        break;
    case ServiceBrowser::State::ready:
        isBrowsing_ = true;
        localNetworkDenied_ = false;
        break;
    case ServiceBrowser::State::cancelled: isBrowsing_ = false; break;
    // Setup changes nothing here, so it returns without notifying.
    case ServiceBrowser::State::setup: return;
    }
    notify();
}

void CompanionBroadcaster::handleBrowseResults(const std::vector<DiscoveredService>& results) {
    std::map<std::string, TcpEndpoint> fresh;
    for (const auto& service : results) {
        const std::string name = trimmed(service.name);
        // Names are the keys everywhere in this class. Two services whose trimmed names are equal
        // share one entry, and the later endpoint wins.
        if (!name.empty()) fresh[name] = service.endpoint;
    }
    // Must run before the table is replaced below, while endpointsByName_ still holds the previous
    // round to compare with.
    for (const auto& [name, endpoint] : fresh) {
        if (!endpointsByName_.count(name))
            exhaustedNames_.erase(name); // a phone that comes back is tried again at once
    }
    // Only phones on the network now are remembered.
    std::erase_if(giveUps_, [&](const auto& entry) { return !fresh.count(entry.first); });
    endpointsByName_ = std::move(fresh);
    reconcileChannels();

    std::vector<std::string> names;
    for (const auto& [name, endpoint] : endpointsByName_) names.push_back(name); // the map keeps them sorted
    if (names != discoveredPhones_) discoveredPhones_ = std::move(names);
    notify();
    // Runs after the channels are reconciled, but does not wait for them: a phone whose new
    // channel is not ready yet gets the held packets over one-frame connections.
    if (!endpointsByName_.empty() && !held_.empty()) flushPendingPackets();
}

void CompanionBroadcaster::reconcileChannels() {
    // Names are collected first because closeChannel() erases from channels_, which would
    // invalidate the iterator of a loop over it.
    std::vector<std::string> gone;
    for (const auto& [name, channel] : channels_) {
        if (!endpointsByName_.count(name)) gone.push_back(name);
    }
    for (const auto& name : gone) {
        closeChannel(name);
        std::erase_if(pairedPhones_, [&](const PairedPhone& p) { return p.id == name; });
    }
    if (!helloProvider) return; // discovery works, but no link is opened without a hello to send
    const double now = env_.clock->now();
    int opened = 0;
    for (const auto& [name, endpoint] : endpointsByName_) {
        if (channels_.count(name)) continue;
        if (auto it = exhaustedNames_.find(name); it != exhaustedNames_.end() && now < it->second) continue;
        // Only links opened in this call count. With ten new phones, eight are opened now and two
        // are left to a later call.
        if (opened == kMaxNewChannelsPerRound) break;
        exhaustedNames_.erase(name);
        auto channel = makeChannel(name, endpoint);
        // Stored before connect(), so a callback that arrives during the connect finds the channel
        // in the map.
        channels_[name] = channel;
        ++opened;
        channel->connect();
    }
}

// No channel is opened without a provider, so the plain frame with only the time set serves a
// channel whose provider was removed afterwards.
CompanionControlFrame CompanionBroadcaster::hello() const {
    if (helloProvider) return helloProvider();
    CompanionControlFrame frame;
    frame.sentAtEpoch = env_.wallClock();
    return frame;
}

std::shared_ptr<CompanionChannel> CompanionBroadcaster::makeChannel(const std::string& name,
                                                                    const TcpEndpoint& endpoint) {
    std::weak_ptr<bool> life = alive_;
    // Copied so that the hello callback can still build a frame when the broadcaster is gone,
    // without touching it.
    auto wallClock = env_.wallClock;
    auto channel = std::make_shared<CompanionChannel>(name, endpoint, env_, [this, life, wallClock] {
        if (auto a = life.lock(); a && *a) return hello();
        CompanionControlFrame frame;
        frame.sentAtEpoch = wallClock();
        return frame;
    });
    channel->onPaired = [this, life](const PairedPhone& phone) {
        if (auto a = life.lock(); a && *a) handlePaired(phone);
    };
    channel->onAcknowledged = [this, life, name](const std::string& id) {
        if (auto a = life.lock(); a && *a) handleAcknowledged(name, id);
    };
    channel->onClosed = [this, life](const std::string& phoneName) {
        if (auto a = life.lock(); a && *a) channelExhausted(phoneName);
    };
    channel->onSendFailed = [this, life] {
        if (auto a = life.lock(); a && *a) channelSendFailed();
    };
    return channel;
}

void CompanionBroadcaster::closeChannel(const std::string& name) {
    auto it = channels_.find(name);
    if (it == channels_.end()) return;
    // The channel leaves the map before it is closed, so a callback from close() finds no entry to
    // act on a second time.
    auto channel = std::move(it->second);
    channels_.erase(it);
    channel->close();
    releaseLater(std::move(channel));
}

void CompanionBroadcaster::handlePaired(const PairedPhone& phone) {
    // Pairing alone does not reset the count. Without a healthy exchange the next give-up still
    // leads to a longer wait.
    if (auto it = channels_.find(phone.id); it != channels_.end() && it->second->hadHealthyExchange())
        giveUps_.erase(phone.id);
    // The phone has just answered, so the note saying otherwise is withdrawn. Other notes stay.
    if (lastDeliveryNote_ == "iPhone did not answer") lastDeliveryNote_.reset();
    auto same = [&](const PairedPhone& p) { return p.id == phone.id; };
    if (auto it = std::find_if(pairedPhones_.begin(), pairedPhones_.end(), same); it != pairedPhones_.end()) {
        const bool equal = it->name == phone.name && it->phoneID == phone.phoneID && it->rttMs == phone.rttMs &&
                           it->lastSeen == phone.lastSeen;
        if (!equal) *it = phone;
    } else {
        pairedPhones_.push_back(phone);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Sorted by name without regard to case; phones with equal names keep the order in which
        // they were added.
        std::stable_sort(pairedPhones_.begin(), pairedPhones_.end(), [&](const PairedPhone& a, const PairedPhone& b) {
            return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
        });
    }
    notify();
    // Called for each report, even one that changed nothing, and after the list has been updated.
    if (onPhonePaired) onPhonePaired(phone);
}

void CompanionBroadcaster::handleAcknowledged(const std::string& phoneName, const std::string& packetID) {
    // Only packets this desktop sent to that phone can be acknowledged by it.
    auto it = sentIDs_.find(phoneName);
    if (it == sentIDs_.end() || std::find(it->second.begin(), it->second.end(), packetID) == it->second.end()) {
        // A phone can send any number of these: say so a few times, then count.
        int leftOut = 0;
        if (PulseLog::isVerbose() && logLimiter_.allow("unsent ack " + phoneName, env_.clock->now(), leftOut))
            PulseLog::debug("companion: " + phoneName + " acknowledged " + packetID + ", which was not sent to it" +
                            (leftOut ? " (" + std::to_string(leftOut) + " more like this left out)" : ""));
        return;
    }
    PulseLog::debug("companion: " + phoneName + " acknowledged " + packetID);
    if (onAcknowledged) onAcknowledged(packetID);
}

// The wait doubles from the second give-up on: 15.5, 31, 62, 124 and then 248 seconds, where it
// stays.
double CompanionBroadcaster::retryAfterGivingUp(int giveUps) {
    double wait = kRetryAfterExhaustionSeconds;
    for (int i = 1; i < giveUps && wait < kLongestRetryAfterExhaustionSeconds; ++i) wait *= 2;
    return std::min(wait, kLongestRetryAfterExhaustionSeconds);
}

void CompanionBroadcaster::channelExhausted(const std::string& name) {
    const double retryAfter = retryAfterGivingUp(++giveUps_[name]);
    // The hold ends half a second before the retry timer fires, so reconcileChannels() does not
    // skip the name when the timer calls it. A first give-up at 100 holds until 115 and is retried
    // at 115.5.
    exhaustedNames_[name] = env_.clock->now() + retryAfter - (kRetryAfterExhaustionSeconds - kQuarantineSeconds);
    if (auto it = channels_.find(name); it != channels_.end()) {
        // The channel tore itself down and is calling us: release it once it has returned.
        releaseLater(std::move(it->second));
        channels_.erase(it);
    }
    std::erase_if(pairedPhones_, [&](const PairedPhone& p) { return p.id == name; });
    notify();
    std::weak_ptr<bool> life = alive_;
    env_.scheduler->schedule(retryAfter, [this, life, name] {
        auto a = life.lock();
        if (!a || !*a) return;
        // By now the phone may have left the network, or a browse round may already have opened a
        // new channel; then there is nothing to do.
        if (endpointsByName_.count(name) && !channels_.count(name)) reconcileChannels();
    });
}

void CompanionBroadcaster::channelSendFailed() {
    for (const auto& [name, channel] : channels_) {
        // One ready channel is enough to keep the current note.
        if (channel->ready()) return;
    }
    setNote("iPhone did not answer");
}

int CompanionBroadcaster::readyChannelCount() const {
    return int(std::count_if(channels_.begin(), channels_.end(), [](const auto& e) { return e.second->ready(); }));
}

// Returns how many phones were pinged, not how many answered.
int CompanionBroadcaster::sendTestPing() {
    int count = 0;
    for (const auto& [name, channel] : channels_) {
        if (channel->ready()) {
            channel->sendPing();
            ++count;
        }
    }
    if (count == 0) setNote("No live iPhone link on Wi-Fi");
    return count;
}

void CompanionBroadcaster::stop() {
    if (browser_) {
        // Detached before cancelling, so the old browser can no longer change the state that is
        // reset below.
        browser_->onState = nullptr;
        browser_->onResults = nullptr;
        browser_->cancel();
        browser_.reset();
    }
    endpointsByName_.clear();
    discoveredPhones_.clear();
    isBrowsing_ = false;
    localNetworkDenied_ = false;
    // Without a token, late confirmations and the pending no-answer timer match no batch and set
    // no note.
    batchToken_.reset();
    held_.clear();
    // Copied for the same reason as in reconcileChannels(): closing erases from the map.
    std::vector<std::string> names;
    for (const auto& [name, channel] : channels_) names.push_back(name);
    for (const auto& name : names) closeChannel(name);
    // With the holds and counts gone, phones found by a later startBrowsing() are tried at once
    // and start from the shortest wait.
    exhaustedNames_.clear();
    giveUps_.clear();
    pairedPhones_.clear();
    for (auto& link : liveConnections_) {
        link->cancel();
        releaseLater(std::move(link));
    }
    liveConnections_.clear();
    // A single notification after everything is cleared, so listeners see the final state.
    notify();
}

} // namespace vo
