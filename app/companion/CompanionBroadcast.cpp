// Sending one mirrored signal to every known phone, the delivery notes, and the short wait for discovery.
#include "app/companion/CompanionBroadcaster.h"

#include "engine/PulseLog.h"
#include "platform/MediaClock.h"
#include "shared/CompanionFraming.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace vo {

// A timeText supplied by the environment replaces the locale formatting below entirely.
std::string CompanionBroadcaster::deliveredNote(double epochSeconds) const {
    if (env_.timeText) return "Delivered " + env_.timeText(epochSeconds);
    // The locale's own time format with seconds, without the time zone.
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::LongFormat);
    // A run of t stands for the time zone in Qt's format language. "HH:mm:ss t" loses the letter
    // and the space before it and becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    const QTime time = QDateTime::fromMSecsSinceEpoch(qint64(epochSeconds * 1000.0)).time();
    return "Delivered " + locale.toString(time, format.trimmed()).toStdString();
}

// Returns the number of phones known at the time of sending, not the number reached. Zero also
// covers a packet that is only held for discovery.
int CompanionBroadcaster::broadcast(const CompanionSignalPacket& packet, double discoveryWaitSeconds) {
    auto framed = CompanionFraming::encode(packet);
    if (!framed) return 0; // cannot be written, or too long: nothing is sent, held or published
    if (!endpointsByName_.empty()) {
        // Packets held for discovery go first, in the order they came: a later signal does not drop an earlier
        // approval or error.
        flushPendingPackets();
        // Each flushed packet has already started a batch of its own. This call comes last, so the
        // delivery note follows the newest packet.
        sendToPhones(packet, *framed);
        return int(endpointsByName_.size());
    }
    if (discoveryWaitSeconds > 0) {
        const std::uint64_t token = ++nextToken_;
        held_.push_back({packet, token});
        // A ninth held packet pushes out the oldest. The timer of the dropped one later finds no
        // matching token and leaves the note alone.
        if (held_.size() > kMaxHeldPackets) held_.pop_front();
        setNote("Looking for your iPhone on Wi-Fi\u2026");
        std::weak_ptr<bool> life = alive_;
        env_.scheduler->schedule(discoveryWaitSeconds, [this, life, token] {
            auto a = life.lock();
            if (!a || !*a) return;
            // Looked up by token because the packet may have been flushed, dropped or cleared by
            // stop() in the meantime.
            auto it = std::find_if(held_.begin(), held_.end(), [&](const HeldPacket& h) { return h.token == token; });
            if (it == held_.end()) return;
            held_.erase(it);
            if (endpointsByName_.empty()) setNote("No iPhone answered on Wi-Fi");
        });
        return 0;
    }
    setNote("No iPhone answered on Wi-Fi");
    return 0;
}

void CompanionBroadcaster::flushPendingPackets() {
    // The queue is emptied before the first send, so no held packet can be flushed twice.
    auto held = std::move(held_);
    held_.clear();
    for (const auto& h : held) {
        if (auto framed = CompanionFraming::encode(h.packet)) sendToPhones(h.packet, *framed);
    }
}

// One batch number covers all phones: the first confirmed write sets the delivered note, and later
// ones find the batch closed.
void CompanionBroadcaster::sendToPhones(const CompanionSignalPacket& packet, const std::string& framed) {
    pruneLiveConnections();
    const std::uint64_t batch = ++nextToken_;
    // Replacing the token retires the previous batch, so its late confirmations and its timeout
    // are ignored.
    batchToken_ = batch;
    std::weak_ptr<bool> life = alive_;
    for (const auto& [name, endpoint] : endpointsByName_) {
        // Recorded before sending, because handleAcknowledged() drops any id it does not find
        // here.
        rememberSent(name, packet.id);
        auto it = channels_.find(name);
        if (it != channels_.end() && it->second->ready()) {
            // Delivered once the frame is in the socket, not when it was handed over.
            it->second->sendPacket(framed, [this, life, batch] {
                if (auto a = life.lock(); a && *a) confirmDelivery(batch);
            });
            it->second->setLastSeen(env_.wallClock());
        } else {
            liveConnections_.push_back(sendOnTransientConnection(framed, endpoint, batch));
        }
    }
    if (PulseLog::isVerbose())
        PulseLog::debug("companion: packet " + packet.id + " handed to " + std::to_string(endpointsByName_.size()) +
                        " phone(s) at " + std::to_string(env_.clock->now()));
    // Whatever carried the packet, the batch gets its verdict within the window.
    env_.scheduler->schedule(kNoAnswerWindow, [this, life, batch] {
        auto a = life.lock();
        // The 2.35 second window outlasts the 2 second life of a one-frame connection, so such a
        // link has had its full chance before this verdict.
        if (!a || !*a || batchToken_ != batch) return;
        batchToken_.reset();
        setNote("iPhone did not answer");
    });
}

void CompanionBroadcaster::rememberSent(const std::string& phoneName, const std::string& packetID) {
    auto& ids = sentIDs_[phoneName];
    ids.push_back(packetID);
    // One id is added per call, so one removal keeps the limit. An acknowledgement for a dropped
    // id is no longer forwarded.
    if (ids.size() > kRememberedPacketIDs) ids.pop_front();
}

void CompanionBroadcaster::pruneLiveConnections() {
    std::erase_if(liveConnections_, [](const std::shared_ptr<TcpLink>& link) {
        const auto state = link->state();
        if (state != TcpLink::State::failed && state != TcpLink::State::cancelled) return false;
        releaseLater(link);
        return true;
    });
}

// The caller must keep the returned pointer, since the callbacks and the timer here hold the link
// only weakly. A strong pointer in the link's own callback would keep it alive in a cycle.
std::shared_ptr<TcpLink> CompanionBroadcaster::sendOnTransientConnection(const std::string& framed,
                                                                         const TcpEndpoint& endpoint,
                                                                         std::uint64_t batch) {
    auto link = std::make_shared<TcpLink>(*env_.network, endpoint, TcpLink::Options{});
    std::weak_ptr<TcpLink> weakLink = link;
    std::weak_ptr<bool> life = alive_;
    link->onState = [this, life, weakLink, framed, batch](TcpLink::State state) {
        auto self = weakLink.lock();
        if (!self) return;
        if (state == TcpLink::State::ready) {
            self->send(framed, [this, life, weakLink, batch](bool ok) {
                if (auto a = life.lock(); ok && a && *a) confirmDelivery(batch);
                // Cancelled whether or not the write worked. A failed write confirms nothing and
                // leaves the verdict to the batch's window.
                if (auto l = weakLink.lock()) l->cancel();
            });
        } else if (state == TcpLink::State::failed || state == TcpLink::State::cancelled) {
            self->cancel();
        }
    };
    // This connection carries one frame out; whatever the phone sends back is not read.
    link->start();
    // Ends a connection that never becomes ready or whose write never completes.
    env_.scheduler->schedule(kTransientLifetime, [weakLink] {
        if (auto l = weakLink.lock()) l->cancel();
    });
    return link;
}

void CompanionBroadcaster::confirmDelivery(std::uint64_t batch) {
    if (batchToken_ != batch) return;
    batchToken_.reset();
    const double now = env_.wallClock();
    lastBroadcastAt_ = now;
    setNote(deliveredNote(now));
}

} // namespace vo
