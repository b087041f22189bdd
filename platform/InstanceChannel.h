#pragma once
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <string>

class QLocalSocket;

namespace vo {

// One running instance per user. Later launches hand their URL or action to it over a Unix socket that only
// this user can reach, then exit without starting a GUI.
//
// Wire format: one message per line, "url <text>", "action <name>" or "reopen"; the server answers "ok" per
// line it accepted. Lines longer than kMaxLineBytes close the connection.
namespace instance {

inline constexpr qsizetype kMaxLineBytes = 16 * 1024;
inline constexpr int kMaxConnections = 32;

// The per-user runtime folder ($XDG_RUNTIME_DIR/vivad-ozuv, else a private folder under /tmp), created 0700 and
// checked to belong to this user. Empty when no safe folder can be had.
std::string runtimeFolder();
std::string socketPath();

enum class ForwardResult { delivered, noInstance, failed };

// Sends one message line to the running instance and waits (at most `timeoutMs`) for its "ok". Plain POSIX,
// no Qt application needed, so the forwarding process stays small and quick.
ForwardResult forward(const std::string& socketPath, const std::string& line, int timeoutMs = 2000);

} // namespace instance

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Starts listening at `path`. A socket left behind by a killed instance (nobody answers) is replaced.
    // Answers false when another live instance already listens there.
    bool listen(const QString& path);
    QString path() const { return server_.fullServerName(); }

signals:
    void urlReceived(const QString& url);
    void actionReceived(const QString& name);
    void reopenRequested();

private:
    void acceptPending();
    void readFrom(QLocalSocket* socket);
    QLocalServer server_;
    int connections_ = 0;
};

} // namespace vo
