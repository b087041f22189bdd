#pragma once
#include "platform/SystemState.h"
#include <QDBusConnection>
#include <QObject>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;
class QDBusMessage;

namespace vo {

// Low power from power-profiles-daemon: the "power-saver" profile. The profile is fetched asynchronously when
// the daemon is (or appears) on the bus and kept current from its PropertiesChanged signal; until it answers,
// and whenever it is missing, the answer is "off".
class PowerProfilesLowPowerMode final : public QObject, public LowPowerMode {
    Q_OBJECT
public:
    static constexpr const char* service = "net.hadess.PowerProfiles";
    static constexpr const char* path = "/net/hadess/PowerProfiles";
    static constexpr const char* interface = "net.hadess.PowerProfiles";

    explicit PowerProfilesLowPowerMode(const QDBusConnection& bus, QObject* parent = nullptr);
    bool isLowPowerModeEnabled() const override { return lowPower_; }
    // Whether a query has come back (with the profile, or with an error because the daemon is missing).
    bool hasAnswered() const { return answered_; }

signals:
    void changed();

private slots:
    void onPropertiesChanged(const QString& iface, const QVariantMap& changedProperties,
                             const QStringList& invalidated);

private:
    void query();
    void apply(const QString& profile);
    void setLowPower(bool on);

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool lowPower_ = false;
    bool answered_ = false;
};

// Reduced motion and appearance from the desktop portal's Settings interface:
// org.gnome.desktop.interface "enable-animations" (false = reduce motion) and org.freedesktop.appearance
// "color-scheme" (1 = prefer dark). Read asynchronously, kept current from SettingChanged; "off" until answered
// and without a portal.
class PortalDesktopSettings final : public QObject, public DesktopSettings {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* path = "/org/freedesktop/portal/desktop";
    static constexpr const char* interface = "org.freedesktop.portal.Settings";

    explicit PortalDesktopSettings(const QDBusConnection& bus, QObject* parent = nullptr);
    bool reduceMotionEnabled() const override { return reduceMotion_; }
    bool prefersDarkAppearance() const override { return dark_; }
    // Whether both settings have been answered (a missing setting counts as answered).
    bool hasAnswered() const { return answers_ >= 2; }

signals:
    void changed();

private slots:
    void onSettingChanged(const QDBusMessage& signal);

private:
    void query();
    void read(const QString& ns, const QString& key);
    void apply(const QString& ns, const QString& key, const QVariant& value);

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool reduceMotion_ = false;
    bool dark_ = false;
    int answers_ = 0;
};

} // namespace vo
