/*
 * Runs one phone's TCP link as a loop. connect starts a numbered link, its ready state sends the
 * hello and starts the heartbeat, and received bytes pass through the decoder to handleControl.
 * Failed links, failed or refused sends, broken streams and unanswered pings lead to
 * scheduleReconnect, which tears the link down and sets a timer for the next connect, or calls
 * onClosed when the delays are used up. Link callbacks carry a weak pointer and the link's number,
 * so they change the channel only while it lives and that link is current. A shared_ptr must own
 * the channel before connect is called.
 */
#include "app/companion/CompanionChannel.h"

#include "engine/PulseLog.h"
#include "platform/MediaClock.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace vo {

// Gives 36 upper-case characters with hyphens and no braces. Answers are matched by comparing the
// whole string, so the phone has to return it letter for letter.
std::string newCompanionNonce() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }

CompanionChannel::CompanionChannel(std::string phoneName, TcpEndpoint endpoint, const CompanionEnvironment& env,
                                   std::function<CompanionControlFrame()> helloProvider)
    : phoneName_(std::move(phoneName)), endpoint_(std::move(endpoint)), env_(env),
      helloProvider_(std::move(helloProvider)), lastSeen_(env.wallClock()) {}

CompanionChannel::~CompanionChannel() {
    // Its owner closed it or it gave up, so no task of it is pending; a task that were would find it gone.
    if (connection_) connection_->cancel();
}

void CompanionChannel::connect() {
    if (closed_ || connection_) return;
    TcpLink::Options options;
    options.keepAlive = true;
    options.keepAliveIdleSeconds = kKeepAliveIdleSeconds;
    options.connectTimeoutMs = kConnectTimeoutMs;
    options.maxReadBytes = CompanionFraming::maxFrameLength;
    auto link = std::make_shared<TcpLink>(*env_.network, endpoint_, options);
    std::weak_ptr<CompanionChannel> weak = weak_from_this();
    // The number rises only here. Between a teardown and the next connect it is therefore the null
    // connection_ that makes isCurrent turn old events away.
    const std::uint64_t raw = ++generation_;
    link->onState = [weak, raw](TcpLink::State state) {
        if (auto self = weak.lock()) self->handleConnectionState(raw, state);
    };
    link->onReceive = [weak, raw](const std::string& bytes, bool ended, bool failed) {
        if (auto self = weak.lock()) self->handleReceive(raw, bytes, ended, failed);
    };
    connection_ = link;
    link->start();
}

void CompanionChannel::handleConnectionState(std::uint64_t link, TcpLink::State state) {
    if (!isCurrent(link)) return;
    switch (state) {
    case TcpLink::State::ready:
        // A connection alone does not reset the attempts: a phone that accepts and then breaks the stream would
        // be reconnected for ever.
        ready_ = true;
        exhausted_ = false;
        missedPongs_ = 0;
        decoder_.reset();
        // Needs ready_ already set, since sendControl drops frames while it is false.
        sendHello();
        startHeartbeat();
        break;
    case TcpLink::State::waiting: ready_ = false; break;
    case TcpLink::State::failed:
    case TcpLink::State::cancelled:
        ready_ = false;
        if (!closed_) scheduleReconnect();
        break;
    case TcpLink::State::setup:
    case TcpLink::State::preparing: break;
    }
}

void CompanionChannel::sendHello() {
    CompanionControlFrame frame = helloProvider_();
    frame.nonce = newCompanionNonce();
    helloNonce_ = frame.nonce;
    helloStartedAt_ = env_.clock->now();
    sendControl(frame);
}

void CompanionChannel::startHeartbeat() {
    // If the same link reports ready again, a second timer would count missed pongs twice as fast.
    if (heartbeat_) return;
    std::weak_ptr<CompanionChannel> weak = weak_from_this();
    heartbeat_ = env_.scheduler->scheduleRepeating(
        kHeartbeatInterval,
        [weak] {
            if (auto self = weak.lock()) self->heartbeatTick();
        },
        kHeartbeatTolerance);
}

void CompanionChannel::heartbeatTick() {
    if (!ready_ || closed_) return;
    // With a limit of 2 and no pong, the tick at 25 s pings and counts 1, the one at 50 s pings
    // and counts 2, and the one at 75 s drops the link.
    if (missedPongs_ < kMissedPongLimit) {
        ++missedPongs_;
        sendPing();
    } else {
        scheduleReconnect();
    }
}

void CompanionChannel::sendPing() {
    if (!ready_) return;
    const std::string nonce = newCompanionNonce();
    // Unanswered pings would pile up, so at 8 open nonces the map is emptied. A pong for a
    // forgotten nonce still clears missedPongs_ but gives no round trip.
    if (pendingNonces_.size() >= kMaxPendingNonces) pendingNonces_.clear();
    pendingNonces_[nonce] = env_.clock->now();
    CompanionControlFrame frame;
    frame.kind = CompanionControlKind::ping;
    frame.nonce = nonce;
    frame.sentAtEpoch = env_.wallClock();
    sendControl(frame);
}

void CompanionChannel::sendControl(const CompanionControlFrame& frame) {
    if (!ready_) return;
    auto bytes = CompanionFraming::encode(frame);
    if (!bytes || !connection_) return;
    sendBytes(std::move(*bytes), false, {});
}

void CompanionChannel::sendPacket(const std::string& framed, std::function<void()> written) {
    if (!connection_) return;
    sendBytes(framed, true, std::move(written));
}

void CompanionChannel::sendBytes(std::string bytes, bool packet, std::function<void()> written) {
    const std::size_t size = bytes.size();
    // With 262000 bytes waiting, 144 more still go out and 145 are refused. A refused send never
    // runs `written`.
    if (unsentBytes_ + size > kMaxUnsentBytes) {
        // The phone does not read what it is sent (answers to its own pings included): nothing more is queued
        // for it, and the link starts over.
        PulseLog::debug("companion: " + phoneName_ + " does not read; dropping its link");
        handleSendFailure(packet);
        return;
    }
    unsentBytes_ += size;
    std::weak_ptr<CompanionChannel> weak = weak_from_this();
    const std::uint64_t raw = generation_;
    connection_->send(std::move(bytes), [weak, raw, size, packet, written = std::move(written)](bool ok) {
        auto self = weak.lock();
        // `written` runs on success even if the channel is gone or uses another link by then. The
        // byte count and the failure handling concern the current link only, because teardown has
        // already zeroed the count for older ones.
        const bool current = self && self->isCurrent(raw);
        if (current) self->unsentBytes_ -= std::min(size, self->unsentBytes_);
        if (ok) {
            if (written) written();
            return;
        }
        if (current) self->handleSendFailure(packet);
    });
}

void CompanionChannel::handleSendFailure(bool packet) {
    if (closed_) return;
    ready_ = false;
    // Comes before scheduleReconnect, so an owner that calls close from this callback gets no
    // retry.
    if (packet && onSendFailed) onSendFailed();
    scheduleReconnect();
}

void CompanionChannel::handleReceive(std::uint64_t link, const std::string& bytes, bool ended, bool failed) {
    if (!isCurrent(link)) return;
    if (!bytes.empty()) {
        // Bytes may come together with the end of the stream; handled later, a last ack or bye
        // would be lost.
        handleIncoming(bytes);
        if (!isCurrent(link)) return; // a "bye" closed the link, or a broken stream replaced it
        if (decoder_.broken()) {
            // A bad length cannot be resynchronised from: start over on a fresh link.
            ready_ = false;
            scheduleReconnect();
            return;
        }
    }
    if (!ended && !failed) {
        connection_->receive();
        return;
    }
    ready_ = false;
    if (!closed_) scheduleReconnect();
}

void CompanionChannel::handleIncoming(const std::string& bytes) {
    for (const auto& frame : decoder_.append(bytes)) {
        if (closed_) return;
        // Signal packets from the phone are not for the desktop.
        if (const auto* control = frame.controlFrame()) handleControl(*control);
    }
}

void CompanionChannel::handleControl(const CompanionControlFrame& frame) {
    lastSeen_ = env_.wallClock();
    switch (frame.kind) {
    case CompanionControlKind::hello: break;
    case CompanionControlKind::helloAck:
        phoneID_ = frame.phoneID;
        if (auto name = frame.trimmedPhoneName()) reportedName_ = name;
        // Only the answer to the latest hello is timed, and clearing both values keeps a repeated
        // helloAck from being measured again. Pairing below does not depend on the nonce.
        if (frame.nonce && helloNonce_ && *frame.nonce == *helloNonce_ && helloStartedAt_) {
            rttMs_ = rttSince(*helloStartedAt_);
            helloStartedAt_.reset();
            helloNonce_.reset();
        }
        paired_ = true;
        emitPaired();
        break;
    case CompanionControlKind::ping: {
        CompanionControlFrame pong;
        pong.kind = CompanionControlKind::pong;
        pong.nonce = frame.nonce;
        pong.sentAtEpoch = env_.wallClock();
        sendControl(pong);
        break;
    }
    case CompanionControlKind::pong:
        if (frame.nonce) {
            if (auto it = pendingNonces_.find(*frame.nonce); it != pendingNonces_.end()) {
                rttMs_ = rttSince(it->second);
                pendingNonces_.erase(it);
                // A full round trip on this link: the phone is healthy, and a later failure starts the back-off
                // from its beginning.
                healthy_ = true;
                reconnectAttempts_ = 0;
            }
        }
        missedPongs_ = 0;
        // Only a link whose phone answered the hello speaks for a paired phone.
        if (paired_) emitPaired();
        break;
    case CompanionControlKind::ack:
        if (!paired_ || !frame.ids || !onAcknowledged) break;
        for (const auto& id : *frame.ids) onAcknowledged(id);
        break;
    case CompanionControlKind::bye: close(); break;
    }
}

int CompanionChannel::rttSince(double start) const {
    // From 10.000 to 10.0426 seconds gives 42.6, rounded to 43 ms.
    const double ms = std::round((env_.clock->now() - start) * 1000.0);
    return ms < 0 ? 0 : int(ms);
}

void CompanionChannel::emitPaired() {
    if (!onPaired) return;
    PairedPhone phone;
    phone.id = phoneName_;
    phone.name = reportedName_.value_or(phoneName_);
    phone.phoneID = phoneID_.value_or(std::string());
    phone.rttMs = rttMs_;
    phone.lastSeen = lastSeen_;
    onPaired(phone);
}

void CompanionChannel::scheduleReconnect() {
    // While a retry is pending further failures are ignored, or one breakdown could use up several
    // delays.
    if (closed_ || retryTask_) return;
    teardown();
    // Without a healthy exchange, the first three failures wait 0.4, 0.8 and 1.6 seconds and the
    // fourth gives up. The count then stays at 3, so a later connect gets no delays until a pong
    // resets it.
    if (reconnectAttempts_ >= int(reconnectDelays.size())) {
        exhausted_ = true;
        healthy_ = false;
        if (onClosed) onClosed(phoneName_);
        return;
    }
    const double delay = reconnectDelays[std::size_t(reconnectAttempts_)];
    ++reconnectAttempts_;
    std::weak_ptr<CompanionChannel> weak = weak_from_this();
    retryTask_ = env_.scheduler->schedule(delay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before connect, because a set handle would make scheduleReconnect ignore a
        // failure of the new link.
        self->retryTask_ = 0;
        if (!self->closed_ && !self->ready_) self->connect();
    });
}

void CompanionChannel::teardown() {
    if (heartbeat_) {
        env_.scheduler->cancel(heartbeat_);
        heartbeat_ = 0;
    }
    if (connection_) {
        // Cancelled, the link calls nothing more; it may be the caller of this very step, so it is released once
        // the event loop is back.
        connection_->cancel();
        releaseLater(std::move(connection_));
    }
    // Only the state of the link is cleared. The attempts, the reported name, phoneID_ and the
    // last round trip carry over to the next link.
    ready_ = false;
    paired_ = false;
    unsentBytes_ = 0;
    decoder_.reset();
    pendingNonces_.clear();
    helloNonce_.reset();
    helloStartedAt_.reset();
}

void CompanionChannel::close() {
    // Set first, so that nothing reached from the teardown can start another link.
    closed_ = true;
    if (retryTask_) {
        env_.scheduler->cancel(retryTask_);
        retryTask_ = 0;
    }
    teardown();
}

} // namespace vo
