#pragma once
#include "platform/TcpLink.h"
#include "shared/CompanionFraming.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vo::test {

// A phone for tests: a QTcpServer on 127.0.0.1 that speaks the companion protocol from a script. It answers a
// hello with a helloAck and a ping with a pong (each switchable), records every frame each connection sent, and
// can send any bytes, drop a link or stop listening. It keeps no time of its own: tests move the desktop's clock.
class FakePhone {
public:
    struct Link {
        QTcpSocket* socket = nullptr;
        CompanionFrameDecoder decoder;
        std::vector<CompanionFrame> frames;
        bool closedByDesktop = false;
        bool reading = true;
    };

    bool answerHello = true;
    bool echoHelloNonce = true;
    bool answerPings = true;
    std::optional<std::string> phoneID = std::string("PHONE-1");
    std::optional<std::string> phoneName = std::string("Ana's iPhone");

    FakePhone() { listen(); }

    bool listen(std::uint16_t port = 0) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
        const bool ok = server_.listen(QHostAddress::LocalHost, port);
        port_ = server_.serverPort();
        return ok;
    }
    // Refuses connections from now on (the port stays reserved for listen(port()) again).
    void stopListening() {
        QObject::disconnect(&server_, nullptr, nullptr, nullptr);
        server_.close();
    }

    std::uint16_t port() const { return port_; }
    TcpEndpoint endpoint() const { return TcpEndpoint{"127.0.0.1", port_, ""}; }

    std::size_t linkCount() const { return links_.size(); }
    Link& link(std::size_t i) { return *links_.at(i); }
    Link& lastLink() { return *links_.back(); }

    // Every frame received on any connection, in arrival order per connection.
    std::vector<CompanionFrame> allFrames() const {
        std::vector<CompanionFrame> out;
        for (const auto& l : links_) out.insert(out.end(), l->frames.begin(), l->frames.end());
        return out;
    }
    std::vector<CompanionSignalPacket> packets() const {
        std::vector<CompanionSignalPacket> out;
        for (const auto& f : allFrames())
            if (f.signalPacket()) out.push_back(*f.signalPacket());
        return out;
    }
    std::vector<CompanionControlFrame> controls(CompanionControlKind kind, std::size_t link) const {
        std::vector<CompanionControlFrame> out;
        for (const auto& f : links_.at(link)->frames)
            if (f.controlFrame() && f.controlFrame()->kind == kind) out.push_back(*f.controlFrame());
        return out;
    }

    void sendBytes(std::size_t link, const std::string& bytes) {
        links_.at(link)->socket->write(bytes.data(), qint64(bytes.size()));
        links_.at(link)->socket->flush();
    }
    void sendControl(std::size_t link, const CompanionControlFrame& frame) {
        sendBytes(link, *CompanionFraming::encode(frame));
    }
    void sendControl(std::size_t link, CompanionControlKind kind, std::optional<std::string> nonce = std::nullopt,
                     std::optional<std::vector<std::string>> ids = std::nullopt) {
        CompanionControlFrame f;
        f.kind = kind;
        f.nonce = std::move(nonce);
        f.ids = std::move(ids);
        sendControl(link, f);
    }
    void helloAck(std::size_t link, std::optional<std::string> nonce) {
        CompanionControlFrame f;
        f.kind = CompanionControlKind::helloAck;
        f.phoneID = phoneID;
        f.phoneName = phoneName;
        f.nonce = std::move(nonce);
        sendControl(link, f);
    }
    // The phone takes nothing more from this link: what the desktop sends piles up on its side.
    void stopReading(std::size_t link) {
        links_.at(link)->reading = false;
        links_.at(link)->socket->setReadBufferSize(1);
    }
    // Closes the phone's end of a link.
    void drop(std::size_t link) { links_.at(link)->socket->disconnectFromHost(); }

    std::function<void(std::size_t link, const CompanionControlFrame&)> onControl;

private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto l = std::make_unique<Link>();
            l->socket = socket;
            const std::size_t index = links_.size();
            Link* raw = l.get();
            links_.push_back(std::move(l));
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, raw, index] {
                if (!raw->reading) return;
                const QByteArray data = raw->socket->readAll();
                for (auto& frame : raw->decoder.append(std::string_view(data.constData(), size_t(data.size())))) {
                    raw->frames.push_back(frame);
                    if (const auto* c = frame.controlFrame()) react(index, *c);
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [raw] { raw->closedByDesktop = true; });
        }
    }

    void react(std::size_t link, const CompanionControlFrame& frame) {
        if (frame.kind == CompanionControlKind::hello && answerHello)
            helloAck(link, echoHelloNonce ? frame.nonce : std::nullopt);
        if (frame.kind == CompanionControlKind::ping && answerPings)
            sendControl(link, CompanionControlKind::pong, frame.nonce);
        if (onControl) onControl(link, frame);
    }

    // Declared before the server so that they outlive it: its sockets, deleted with it, still report being
    // disconnected to their links.
    std::vector<std::unique_ptr<Link>> links_;
    QTcpServer server_;
    std::uint16_t port_ = 0;
};

} // namespace vo::test
