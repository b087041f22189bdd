// The onboarding's views under Qt Quick Test, over the real store (fake platform ports, first-run preferences) and
// a scripted bridge. Each tst_*.qml file runs in its own process with its own store; QML reaches it as `Store` and
// `Preferences`, and the test's knobs and records as the context object `rig`.
#include "app/ui/studio/QmlModules.h"
#include "tests/ui/support/AgentQuickRig.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

namespace vo::test {

// The agents rig (tools detected, connected, live; the bridge's script and records) over first-run preferences,
// with the overlay's own knobs.
class OnboardingRig : public QuickRig {
    Q_OBJECT
public:
    OnboardingRig() : QuickRig(std::nullopt) {}

    // Glows the store asked the playback to play.
    Q_INVOKABLE int plays() const { return static_cast<int>(ui->playback.plays.size()); }
    // The first colour of the last glow played ("" before any), which tells the events' glows apart.
    Q_INVOKABLE QString lastPlayColor() const {
        const auto& plays = ui->playback.plays;
        return plays.empty() ? QString() : QString::fromStdString(plays.back().options.colors.front());
    }
    Q_INVOKABLE void clearToast() { ui->store->showToast(""); }
    Q_INVOKABLE void advance(double seconds) { ui->advance(seconds); }

    // The saved preferences as the store holds them.
    Q_INVOKABLE bool completed() const { return ui->store->prefs().hasCompletedOnboarding; }
    Q_INVOKABLE bool cadenceConfigured() const { return ui->store->prefs().hasConfiguredCadence; }
    Q_INVOKABLE int storedStep() const { return static_cast<int>(ui->store->prefs().onboardingStep); }
    Q_INVOKABLE void setStoredStep(int step) { ui->store->setOnboardingStep(step); }
    Q_INVOKABLE void reopen() { ui->store->openSetupGuide(); }
    Q_INVOKABLE void finishOnboarding() { ui->store->finishOnboarding(true); }
    Q_INVOKABLE void setLaunchedByURL(bool value) { ui->store->setLaunchedByURL(value); }
    // A process environment variable for the answers read live (VIVAD_OZUV_REDUCE_MOTION); empty removes it.
    Q_INVOKABLE void setEnvironment(const QString& name, const QString& value) {
        if (value.isEmpty())
            qunsetenv(name.toUtf8().constData());
        else
            qputenv(name.toUtf8().constData(), value.toUtf8());
    }

    // The login item as the desktop reports it: "enabled", "notRegistered", "requiresApproval", "notFound";
    // what a registration leaves behind, and a refusal.
    Q_INVOKABLE void setLoginStatus(const QString& status) { ui->loginItem.current = loginStatus(status); }
    Q_INVOKABLE void registrationLeaves(const QString& status) { ui->loginItem.afterRegister = loginStatus(status); }
    // An empty error lets registrations succeed again.
    Q_INVOKABLE void registrationFails(const QString& error) {
        if (error.isEmpty())
            ui->loginItem.failWith.reset();
        else
            ui->loginItem.failWith = error.toStdString();
    }
    Q_INVOKABLE int registers() const { return ui->loginItem.registers; }
    Q_INVOKABLE int unregisters() const { return ui->loginItem.unregisters; }
    Q_INVOKABLE int loginSettingsOpened() const { return ui->loginItem.settingsOpened; }
    Q_INVOKABLE bool offerRecorded() const { return ui->store->prefs().hasShownLoginNudge; }

    // A live signal of a tool whose hook is in place: it raises the login offer (set-up users only).
    Q_INVOKABLE void liveSignal(const QString& agent) {
        const QString url = QStringLiteral("vivadozuv://signal?agent=%1&src=hook").arg(agent);
        ui->store->handleSignalURL(url.toStdString());
    }

    Q_INVOKABLE void markConnected(const QString& agent) {
        ui->store->markAgentConnected(*studioAgentFromRaw(agent.toStdString()), QStringLiteral("/home/u/x.json"),
                                      false);
    }

private:
    static LoginItemStatus loginStatus(const QString& status) {
        if (status == QLatin1String("enabled")) return LoginItemStatus::enabled;
        if (status == QLatin1String("requiresApproval")) return LoginItemStatus::requiresApproval;
        if (status == QLatin1String("notFound")) return LoginItemStatus::notFound;
        return LoginItemStatus::notRegistered;
    }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        vo::ensureQmlModules();
        engine->rootContext()->setContextProperty(QStringLiteral("rig"), &rig);
    }

private:
    OnboardingRig rig;
};

} // namespace vo::test

QUICK_TEST_MAIN_WITH_SETUP(onboarding, vo::test::Setup)

#include "main.moc"
