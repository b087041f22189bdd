#pragma once
#include "app/core/ProStore.h"
#include "app/core/StudioRoom.h"
#include "app/ui/kit/Monitors.h"
#include "app/ui/kit/Room.h"
#include "app/ui/kit/Surface.h"
#include "app/ui/studio/StudioFrameRules.h"
#include "app/ui/studio/StudioFrameViews.h"
#include "platform/TaskScheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <string>

namespace vo {

// The studio window's own state and actions: the room on screen, the header's buttons and keys, the store's room
// requests, and what a room runs each time it comes on screen or leaves it. The window's QML binds to it.
class StudioFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vo::ProStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(vo::Room::Kind room READ room WRITE setRoom NOTIFY roomChanged)
    Q_PROPERTY(int roomIndex READ roomIndex NOTIFY roomChanged)
    Q_PROPERTY(QString title READ title NOTIFY roomChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY roomChanged)
    // Whether the window is on screen; a room "appears" only while it is.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // One `railRoom` per room the rail shows, in order.
    Q_PROPERTY(QVariantList visibleRooms READ visibleRooms NOTIFY storeChanged)
    Q_PROPERTY(bool isGlowing READ isGlowing NOTIFY isGlowingChanged)
    Q_PROPERTY(bool onboardingComplete READ onboardingComplete NOTIFY stateChanged)
    Q_PROPERTY(bool hasActiveSurface READ hasActiveSurface NOTIFY stateChanged)
    Q_PROPERTY(QString testOnceHelp READ testOnceHelp NOTIFY stateChanged)
    Q_PROPERTY(QString holdPreviewHelp READ holdPreviewHelp NOTIFY stateChanged)
    Q_PROPERTY(bool escapeEnabled READ escapeEnabled NOTIFY stateChanged)
    Q_PROPERTY(QStringList pendingAgents READ pendingAgents NOTIFY stateChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(bool companionEnabled READ companionEnabled NOTIFY storeChanged)
    Q_PROPERTY(bool glowsEnabled READ glowsEnabled NOTIFY stateChanged)
    Q_PROPERTY(vo::PausePillView pausePill READ pausePill NOTIFY stateChanged)
    Q_PROPERTY(bool agentsHintDot READ agentsHintDot NOTIFY stateChanged)
    Q_PROPERTY(bool cadenceHintDot READ cadenceHintDot NOTIFY stateChanged)
    // The surface canvas's inputs that the store derives.
    Q_PROPERTY(QStringList accentHexes READ accentHexes NOTIFY stateChanged)
    Q_PROPERTY(QString surfaceSummary READ surfaceSummary NOTIFY stateChanged)

public:
    explicit StudioFrame(QObject* parent = nullptr);
    ~StudioFrame() override;

    // Tests drive the label's delay with a fake scheduler; otherwise Qt timers do.
    void setScheduler(TaskScheduler* scheduler) { scheduler_ = scheduler; }

    ProStore* store() const { return store_; }
    void setStore(ProStore* store);
    Room::Kind room() const;
    void setRoom(vo::Room::Kind room);
    StudioRoom currentRoom() const { return room_; }
    int roomIndex() const { return static_cast<int>(room_); }
    QString title() const;
    QString subtitle() const;
    bool active() const { return active_; }
    void setActive(bool active);
    QVariantList visibleRooms() const;
    bool isGlowing() const { return isGlowing_; }
    bool onboardingComplete() const;
    bool hasActiveSurface() const;
    QString testOnceHelp() const;
    QString holdPreviewHelp() const;
    bool escapeEnabled() const;
    QStringList pendingAgents() const;
    QString versionText() const;
    bool companionEnabled() const { return store_ && store_->isCompanionEnabled(); }
    bool glowsEnabled() const;
    PausePillView pausePill() const;
    bool agentsHintDot() const;
    bool cadenceHintDot() const;
    QStringList accentHexes() const;
    QString surfaceSummary() const;

    // A room chosen by the rail, the onboarding or the setup checklist; an unknown number changes nothing.
    Q_INVOKABLE void switchRoom(vo::Room::Kind room);
    // "Test Once": one glow, and "Glowing…" until 1.2 s after the latest press.
    Q_INVOKABLE void testOnce();
    Q_INVOKABLE void holdPreviewClicked();
    Q_INVOKABLE void holdPreviewShortcut();
    Q_INVOKABLE void escapeShortcut();
    Q_INVOKABLE void checkForUpdates();
    // The surface canvas's actions: a Surface, a Monitors value; an unknown number changes nothing.
    Q_INVOKABLE void toggleSurface(vo::Surface::Kind surface);
    Q_INVOKABLE void selectDisplayTarget(vo::Monitors::Kind target);
    Q_INVOKABLE void setHapticsEnabled(bool enabled);
    // The pause pill: glows off while on, on while off.
    Q_INVOKABLE void togglePause();
    // Takes the store's current room request.
    Q_INVOKABLE void handleRoomRequest();

    static constexpr double kGlowingLabelSeconds = 1.2;

signals:
    void storeChanged();
    void roomChanged();
    void activeChanged();
    void isGlowingChanged();
    void stateChanged();

private:
    StudioKeyState keyState() const;
    void run(StudioKeyAction action);
    void changeRoom(StudioRoom room);
    void updateShownRoom();
    void roomAppeared(StudioRoom room);
    void roomLeft(StudioRoom room);
    TaskScheduler& scheduler();

    QPointer<ProStore> store_;
    StudioRoom room_ = StudioRoom::surfaces;
    std::optional<StudioRoom> shownRoom_;
    bool active_ = true;
    bool isGlowing_ = false;
    std::uint64_t glowToken_ = 0;
    TaskScheduler* scheduler_ = nullptr;
    std::unique_ptr<TaskScheduler> ownScheduler_;
    QList<QMetaObject::Connection> storeConnections_;
};

} // namespace vo
