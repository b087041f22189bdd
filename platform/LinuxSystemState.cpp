/*
 * Keeps cached answers on whether the machine saves power and whether the desktop asks for less
 * motion or a dark look, so that asking never waits on D-Bus. Both classes subscribe to a change
 * signal, then ask for the current value asynchronously; values from either way pass through one
 * apply function, which leads to changed() when something really differs. A service that appears
 * later is asked again. The two system() functions hand out one shared object each, or a fixed
 * "off" object while none can be made.
 */
#include "platform/LinuxSystemState.h"
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QThread>

namespace vo {

namespace {

// D-Bus answers often wrap a variant in a variant; take the innermost value.
QVariant unwrap(QVariant v) {
    while (v.metaType() == QMetaType::fromType<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    return v;
}

// Also false before an application object exists. The shared objects become children of qApp, and
// a QObject must live in its parent's thread.
bool onMainThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

// ---- power-profiles-daemon ----

PowerProfilesLowPowerMode::PowerProfilesLowPowerMode(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {
    if (!bus_.isConnected()) {
        answered_ = true; // no system bus: nothing will ever say otherwise than "off"
        return;
    }
    // Subscribed before the first query, so a switch made while the reply is on its way is not
    // missed. The slot is found by its text signature, which has to match the declaration.
    bus_.connect(service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                 SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    watcher_ = new QDBusServiceWatcher(
        service, bus_, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { query(); });
    // A daemon that has left sends no more signals, so its last profile would otherwise stand.
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { setLowPower(false); });
    query();
}

void PowerProfilesLowPowerMode::query() {
    auto msg = QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    msg << QString::fromLatin1(interface) << QStringLiteral("ActiveProfile");
    // As a child of this object the watcher is destroyed with it, so a late reply cannot call into
    // a dead object.
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(msg), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QVariant> reply = *w;
        // A missing daemon is not an error: the system simply is not in low-power mode.
        if (reply.isError()) {
            answered_ = true;
            return setLowPower(false);
        }
        apply(unwrap(reply.value()).toString());
    });
}

void PowerProfilesLowPowerMode::onPropertiesChanged(const QString& iface, const QVariantMap& changedProperties,
                                                    const QStringList& invalidated) {
    if (iface != QLatin1String(interface)) return;
    // The signal carries either the new value or, in the invalidated list, just the property's
    // name; then the value has to be fetched.
    if (auto it = changedProperties.find(QStringLiteral("ActiveProfile")); it != changedProperties.end())
        apply(unwrap(*it).toString());
    else if (invalidated.contains(QStringLiteral("ActiveProfile")))
        query();
}

void PowerProfilesLowPowerMode::apply(const QString& profile) {
    // Set before the signal goes out, so a slot on changed() already finds hasAnswered() true. A
    // profile other than "power-saver", an empty string included, counts as off.
    answered_ = true;
    setLowPower(profile == QLatin1String("power-saver"));
}

void PowerProfilesLowPowerMode::setLowPower(bool on) {
    if (on == lowPower_) return;
    lowPower_ = on;
    emit changed();
}

// ---- desktop portal settings ----

PortalDesktopSettings::PortalDesktopSettings(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    if (!bus_.isConnected()) {
        answers_ = 2; // no session bus: both settings stay off
        return;
    }
    // Taking the whole message keeps the match independent of which D-Bus types the process has registered yet.
    bus_.connect(service, path, interface, "SettingChanged", this, SLOT(onSettingChanged(QDBusMessage)));
    watcher_ = new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { query(); });
    query();
}

void PortalDesktopSettings::query() {
    read(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
    read(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
}

void PortalDesktopSettings::read(const QString& ns, const QString& key) {
    auto msg = QDBusMessage::createMethodCall(service, path, interface, "Read");
    msg << ns << key;
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(msg), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, ns, key](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QVariant> reply = *w;
        // Errors count too. Repeated queries keep adding, which is why hasAnswered() tests for at
        // least 2.
        ++answers_;
        // No portal, or a setting it does not know: the setting's "off" value.
        apply(ns, key, reply.isError() ? QVariant() : unwrap(reply.value()));
    });
}

void PortalDesktopSettings::onSettingChanged(const QDBusMessage& signal) {
    const auto args = signal.arguments();
    if (args.size() < 3) return;
    apply(args[0].toString(), args[1].toString(), unwrap(args[2]));
}

void PortalDesktopSettings::apply(const QString& ns, const QString& key, const QVariant& value) {
    // Starts from both current values and replaces the one the setting names, so the other keeps
    // its state. The invalid value of an error reply gives false; color-scheme 1 gives dark, 0 or
    // 2 does not. Other settings the portal announces are dropped.
    bool reduce = reduceMotion_, dark = dark_;
    if (ns == QLatin1String("org.gnome.desktop.interface") && key == QLatin1String("enable-animations"))
        reduce = value.metaType() == QMetaType::fromType<bool>() && !value.toBool();
    else if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
        dark = value.isValid() && value.toUInt() == 1;
    else
        return;
    if (reduce == reduceMotion_ && dark == dark_) return;
    reduceMotion_ = reduce;
    dark_ = dark;
    emit changed();
}

// ---- the process-wide instances ----

namespace {

struct OffLowPower final : LowPowerMode {
    bool isLowPowerModeEnabled() const override { return false; }
};
struct OffDesktopSettings final : DesktopSettings {
    bool reduceMotionEnabled() const override { return false; }
    bool prefersDarkAppearance() const override { return false; }
};

} // namespace

const LowPowerMode& LowPowerMode::system() {
    static OffLowPower off;
    // Created on the main thread once an application object exists; never destroyed before the bus goes away.
    static QPointer<PowerProfilesLowPowerMode> real;
    // The pointer turns null when the application object deletes its child, so later calls do not
    // return a dangling reference. A caller that got the "off" object early has to call again to
    // reach the live one.
    if (!real && onMainThread()) real = new PowerProfilesLowPowerMode(QDBusConnection::systemBus(), qApp);
    if (real) return *real;
    return off;
}

const DesktopSettings& DesktopSettings::system() {
    static OffDesktopSettings off;
    static QPointer<PortalDesktopSettings> real;
    // The portal belongs to the user's session, unlike the power daemon on the system bus.
    if (!real && onMainThread()) real = new PortalDesktopSettings(QDBusConnection::sessionBus(), qApp);
    if (real) return *real;
    return off;
}

} // namespace vo
