#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <string>

namespace vo {

class ProStore;

// The tools connect-all leaves alone at this moment: wired, live or wired by a copied prompt.
std::set<std::string> connectAllSkippedNow(const ProStore& store);

// The agents room's header: the one-line summary and the connect-all button's count and title.
class AgentsRoomState final : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(int connectAllCount READ connectAllCount NOTIFY changed)
    Q_PROPERTY(QString connectAllTitle READ connectAllTitle NOTIFY changed)
public:
    explicit AgentsRoomState(ProStore& store, QObject* parent = nullptr);

    QString summary() const;
    int connectAllCount() const;
    QString connectAllTitle() const;

signals:
    void changed();

private:
    ProStore& store_;
};

} // namespace vo
