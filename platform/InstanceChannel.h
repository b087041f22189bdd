#pragma once
#include "platform/InstanceForward.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace vo {

// The receiving side. Connections are taken in on a thread of their own, so that a busy GUI thread (a glow being
// drawn, a dialog) never keeps a sender from being taken in or refused; the lines then reach the signals below on
// the thread the server lives in, in arrival order: every line waiting is taken at once, in one turn of its event
// loop, so that a burst of senders costs one turn and not one per line. A sender hears "ok" once its line is
// handed to the signals (not after what the line starts); a line the instance ended before handing over is
// answered "busy", so that nothing acknowledged is ever dropped. At most kMaxPendingLines wait; senders beyond
// that are told the instance is busy.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Starts listening at `path`. A socket left behind by a killed instance (nobody answers) is replaced.
    // Answers false when another live instance already listens there, or the socket cannot be made.
    bool listen(const QString& path);
    QString path() const { return path_; }
    // Stops taking connections and removes the socket, so that a later launch finds no instance at once and
    // becomes the next one instead of handing its line to an instance that is ending. Returns within a bounded
    // time however many senders keep coming. Also done on destruction.
    void close();
    // Connections open right now (accepted and not yet closed).
    int openConnections() const;
    // Lines taken in and not yet handed to the signals.
    int pendingLines() const;

signals:
    // URL lines that arrived together, in arrival order (one or more; a line of another kind between them splits
    // them in two).
    void urlsReceived(const QStringList& urls);
    void actionReceived(const QString& name);
    void reopenRequested();

private:
    void drain();
    struct Pending;
    struct Worker;
    std::shared_ptr<Pending> pending_;
    std::unique_ptr<Worker> worker_;
    QString path_;
};

} // namespace vo
