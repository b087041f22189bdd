/*
 * Declares the object that the iPhone room binds to. Most properties are thin reads of view_,
 * which refresh() replaces as a whole, so they share the one signal viewChanged and cannot show
 * halves of two different states. The test's progress and verdicts change on their own path, from
 * sendTest() to its callback, and have testChanged. The store is borrowed, and a snapshot source,
 * when set, takes its place as the origin of the view.
 */
#pragma once
#include "app/core/ProStore.h"
#include "app/ui/studio/CompanionRoomRules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace vo {

// The iPhone room's state: what the rules make of the store's choices and the companion's published state, and
// the phone test that runs from the room. Refreshed on every change of the preferences and, while the room is on
// screen, once a second (the link and the mirror change on their own).
class CompanionRoom : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vo::ProStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

    Q_PROPERTY(QString linkColor READ linkColor NOTIFY viewChanged)
    Q_PROPERTY(QString linkSymbol READ linkSymbol NOTIFY viewChanged)
    Q_PROPERTY(QString linkSummary READ linkSummary NOTIFY viewChanged)
    Q_PROPERTY(bool linkSummaryMedium READ linkSummaryMedium NOTIFY viewChanged)
    Q_PROPERTY(QString linkTextColor READ linkTextColor NOTIFY viewChanged)
    Q_PROPERTY(bool headerDotGlowing READ headerDotGlowing NOTIFY viewChanged)
    Q_PROPERTY(bool showPairCard READ showPairCard NOTIFY viewChanged)
    Q_PROPERTY(bool showPairedPhoneCard READ showPairedPhoneCard NOTIFY viewChanged)
    Q_PROPERTY(bool showLocalNetworkCard READ showLocalNetworkCard NOTIFY viewChanged)
    Q_PROPERTY(bool showStatusRows READ showStatusRows NOTIFY viewChanged)
    Q_PROPERTY(bool showSchemaNotice READ showSchemaNotice NOTIFY viewChanged)
    Q_PROPERTY(QString pairedTitle READ pairedTitle NOTIFY viewChanged)
    Q_PROPERTY(QString pairedDetail READ pairedDetail NOTIFY viewChanged)
    Q_PROPERTY(QString wifiColor READ wifiColor NOTIFY viewChanged)
    Q_PROPERTY(bool wifiGlows READ wifiGlows NOTIFY viewChanged)
    Q_PROPERTY(QString wifiDetail READ wifiDetail NOTIFY viewChanged)
    Q_PROPERTY(QString cloudColor READ cloudColor NOTIFY viewChanged)
    Q_PROPERTY(bool cloudGlows READ cloudGlows NOTIFY viewChanged)
    Q_PROPERTY(QString cloudDetail READ cloudDetail NOTIFY viewChanged)
    Q_PROPERTY(QString phoneCountText READ phoneCountText NOTIFY viewChanged)
    Q_PROPERTY(bool mirrorToPhone READ mirrorToPhone NOTIFY viewChanged)
    Q_PROPERTY(QString wifiTitle READ wifiTitle CONSTANT)
    Q_PROPERTY(QString cloudTitle READ cloudTitle CONSTANT)

    Q_PROPERTY(bool isTestingPhone READ isTestingPhone NOTIFY testChanged)
    Q_PROPERTY(bool hasVerdict READ hasVerdict NOTIFY testChanged)
    Q_PROPERTY(QString verdictWifi READ verdictWifi NOTIFY testChanged)
    Q_PROPERTY(QString verdictCloud READ verdictCloud NOTIFY testChanged)

public:
    explicit CompanionRoom(QObject* parent = nullptr);

    // Tests feed snapshots of their own; by default the room reads the store and its companion.
    void setSnapshotSource(std::function<CompanionRoomSnapshot()> source);
    // The time of day shown after "delivered"; the locale's by default.
    void setTimeFormatter(std::function<std::string(double)> format) { formatTime_ = std::move(format); }

    // Null before a store is set and again after the store has been destroyed.
    ProStore* store() const { return store_; }
    void setStore(ProStore* store);
    bool active() const { return active_; }
    void setActive(bool active);
    // The reference stays valid as long as the room, but its contents change with the next refresh
    // that finds a difference; copy it to compare two states.
    const CompanionRoomView& view() const { return view_; }

    QString linkColor() const { return q(view_.linkColor); }
    QString linkSymbol() const { return q(view_.linkSymbol); }
    QString linkSummary() const { return q(view_.linkSummary); }
    bool linkSummaryMedium() const { return view_.linkSummaryMedium; }
    QString linkTextColor() const { return q(view_.linkTextColor); }
    bool headerDotGlowing() const { return view_.headerDotGlowing; }
    bool showPairCard() const { return view_.showPairCard; }
    bool showPairedPhoneCard() const { return view_.showPairedPhoneCard; }
    bool showLocalNetworkCard() const { return view_.showLocalNetworkCard; }
    bool showStatusRows() const { return view_.showStatusRows; }
    bool showSchemaNotice() const { return view_.showSchemaNotice; }
    QString pairedTitle() const { return q(view_.pairedTitle); }
    QString pairedDetail() const { return q(view_.pairedDetail); }
    QString wifiColor() const { return q(view_.wifiColor); }
    bool wifiGlows() const { return view_.wifiGlows; }
    QString wifiDetail() const { return q(view_.wifiDetail); }
    QString cloudColor() const { return q(view_.cloudColor); }
    bool cloudGlows() const { return view_.cloudGlows; }
    QString cloudDetail() const { return q(view_.cloudDetail); }
    QString phoneCountText() const { return q(view_.phoneCountText); }
    // Taken from the snapshot, not from the view, yet refresh() updates both before it emits
    // viewChanged. After setMirror() it therefore reports what the snapshot says, which need not
    // be what was asked for.
    bool mirrorToPhone() const { return mirrorToPhone_; }
    QString wifiTitle() const { return QString::fromUtf8(kWifiRowTitle); }
    QString cloudTitle() const { return QString::fromUtf8(kCloudRowTitle); }

    bool isTestingPhone() const { return isTestingPhone_; }
    // False until the first test ends, then true for good. sendTest() does not clear the verdicts,
    // so during a second test the texts of the first remain readable while isTestingPhone is true.
    bool hasVerdict() const { return hasVerdict_; }
    QString verdictWifi() const { return verdictWifi_; }
    QString verdictCloud() const { return verdictCloud_; }

    // Can be called at any time: when the view and the mirror flag come out the same, nothing is
    // stored and no signal is sent.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void pairPhone();
    // Needs a store, and unlike pairPhone() and setMirror() does not refresh; a change in the link
    // shows with the next refresh.
    Q_INVOKABLE void testLink();
    Q_INVOKABLE void setMirror(bool on);
    // "Send Test to iPhone": one test at a time; its two verdict lines arrive with testFinished.
    Q_INVOKABLE void sendTest();

signals:
    void storeChanged();
    void activeChanged();
    void viewChanged();
    void testChanged();
    // Sent after testChanged, when the verdict properties already hold the same two texts, so a
    // handler may use either.
    void testFinished(const QString& wifi, const QString& cloud);

private:
    // The rules work in std::string; this is the one step that turns their UTF-8 texts into QML
    // strings.
    static QString q(const std::string& s) { return QString::fromStdString(s); }

    // Becomes null when the store goes away. Without a source, the next refresh then works from a
    // default snapshot: nothing paired, nothing found.
    QPointer<ProStore> store_;
    bool active_ = false;
    // Empty means that the store is read. A source wins even when a store is set, and passing an
    // empty function goes back to the store.
    std::function<CompanionRoomSnapshot()> source_;
    // Needs its default here because the constructor already refreshes. Setting another formatter
    // does not refresh, so a shown time keeps its old form until the next one.
    std::function<std::string(double)> formatTime_ = localTimeWithSeconds;
    CompanionRoomView view_;
    bool mirrorToPhone_ = false;
    // Runs only while active_ is true, so a room off the screen does not poll.
    QTimer poll_;
    // Kept so that setStore() can cut exactly this connection. A default-constructed handle is
    // fine to disconnect, which covers the first store.
    QMetaObject::Connection prefsConnection_;
    bool isTestingPhone_ = false;
    bool hasVerdict_ = false;
    QString verdictWifi_;
    QString verdictCloud_;
};

} // namespace vo
