#include "app/Application.h"

#include "BuildInfo.h"
#include "app/companion/CloudDatabaseMirror.h"
#include "app/companion/CompanionBroadcaster.h"
#include "app/core/AppDelegate.h"
#include "app/core/AtomicFile.h"
#include "app/core/CompanionPort.h"
#include "app/core/LinuxStoreDesktop.h"
#include "app/core/PreferencesFile.h"
#include "app/core/ProStore.h"
#include "app/core/ModelNames.h"
#include "app/core/StoreDelegateBridge.h"
#include "app/core/TrayPresence.h"
#include "app/hooks/HookBridgeFlows.h"
#include "app/hooks/HookBridgeServices.h"
#include "app/hooks/LaunchResync.h"
#include "app/ui/agents/AgentActions.h"
#include "app/ui/agents/HookAgentBridge.h"
#include "app/ui/agents/QuickFolderPanel.h"
#include "app/ui/store/StoreSingleton.h"
#include "app/ui/studio/DarkAppearance.h"
#include "app/ui/studio/SceneGraphChoice.h"
#include "app/ui/studio/StudioWindowHost.h"
#include "platform/DesktopOpener.h"
#include "platform/FileRevealer.h"
#include "app/core/VeskPlaybackPort.h"
#include "engine/playback/SystemPlayback.h"
#include "engine/playback/VeskPlaybackController.h"
#include "engine/render/AuraGlowRenderer.h"
#include "platform/DisplayConnection.h"
#include "platform/Environment.h"
#include "platform/InstanceChannel.h"
#include "platform/MediaClock.h"
#include "platform/NetworkThread.h"
#include "platform/PlatformPlugin.h"
#include "platform/ServiceDiscovery.h"
#include "platform/DBusSessionEvents.h"
#include "platform/StatusNotifierIcon.h"
#include "platform/X11ScreenBlanking.h"
#include "platform/SystemState.h"
#include "platform/TaskScheduler.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QLocale>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace vo {

namespace {

constexpr const char* kReleasesURL = buildinfo::kReleasesURL;
// A temporary file this old is no longer being written by anyone.
constexpr std::chrono::seconds kStaleTemporaryFileAge{60};
// How long a launch that lost the race to become the instance tries to hand its line to the winner.
constexpr int kHandOverTimeoutMs = 10000;

// SIGTERM, SIGHUP (the session ending) and SIGINT end the event loop normally, so that the termination sequence
// saves the settings and the studio window's frame.
int gSignalPipe[2] = {-1, -1};
void onTerminationSignal(int) {
    char c = 1;
    [[maybe_unused]] auto n = write(gSignalPipe[1], &c, 1);
}

void installTerminationHandlers(QObject* context) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char c;
        [[maybe_unused]] auto n = read(gSignalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

} // namespace

int runApplication(int argc, char** argv, const std::string& socketPath, const LaunchRequest& request) {
    // Whether this launch becomes the instance is settled first, before any window-system connection: a launch
    // that loses the race only hands over its line.
    // Without a display this launch cannot become the instance: say so plainly instead of letting the toolkit
    // abort the process.
    if (!displayAnswers()) {
        std::fprintf(stderr, "%s\n", kNoGraphicalSession);
        return 1;
    }
    InstanceServer server;
    if (!server.listen(QString::fromStdString(socketPath))) {
        // Another launch became (or is becoming) the instance: hand it what we were started with once it listens.
        const std::string line = instanceLine(request);
        const auto result = instance::forwardWhenListening(socketPath, line, kHandOverTimeoutMs);
        if (result == instance::ForwardResult::delivered) return 0;
        std::fprintf(stderr, "vivad-ozuv: %s\n", instance::forwardFailureText(result, line).c_str());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vivad Ozuv"));
    QApplication::setOrganizationName(QStringLiteral("vivad-ozuv"));
    QApplication::setApplicationVersion(QString::fromLatin1(buildinfo::kVersion));
    QApplication::setDesktopFileName(QStringLiteral("vivad-ozuv"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The studio, its menus and the application's dialogs are dark whatever the desktop's theme.
    applyDarkAppearance(app);
    chooseSceneGraph();

    installTerminationHandlers(&app);
    endProcessWhenDisplayIsLost(socketPath);

    // The answers that are read asynchronously start coming in now, before the first glow asks for them.
    LowPowerMode::system();
    DesktopSettings::system();

    HookBridgeServices hookServices;
    const HookBridgeContext& hooks = hookServices.context();
    ContextHookBridgePort hookBridge(hooks);

    // GL and the overlay windows are created only when the first glow needs them, and let go again after a spell
    // without glows.
    AuraGlowRenderer renderer(&RenderServices::system, &TimerFactory::system());
    VeskPlaybackController controller(systemPlaybackPlatform(renderer));
    VeskPlaybackPort playback(controller);
    NoUpdater updater;
    LinuxStoreDesktop desktop;
    QtTaskScheduler scheduler(&app);
    // Builds for this platform carry no iCloud entitlement: the gate answers "not entitled", so the mirror stays
    // unavailable and never needs a database.
    CloudDatabaseMirror cloud({nullptr, &scheduler, &MonotonicClock::shared(),
                               [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; },
                               [] { return false; },
                               [](double epoch) {
                                   const auto time = QDateTime::fromMSecsSinceEpoch(qint64(epoch * 1000)).time();
                                   return QLocale().toString(time, QLocale::ShortFormat).toStdString();
                               }});

    // The phone companion: sockets and the Avahi browser on their own thread, the link logic on this one.
    NetworkThread network;
    AvahiServiceDiscovery discovery(network);
    CompanionEnvironment companionEnv;
    companionEnv.network = &network;
    companionEnv.discovery = &discovery;
    companionEnv.scheduler = &scheduler;
    companionEnv.clock = &MonotonicClock::shared();
    companionEnv.wallClock = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    CompanionBroadcaster companion(companionEnv);

    // Pages, and folders when no file manager answers, open through the desktop's opener.
    const std::unique_ptr<DesktopOpener> opener = makeDesktopOpener();
    ProStoreDeps deps;
    deps.opener = opener.get();
    deps.playback = &playback;
    deps.companion = &companion;
    deps.cloudMirror = &cloud;
    deps.updater = &updater;
    deps.desktop = &desktop;
    deps.hooks = &hookBridge;
    deps.scheduler = &scheduler;
    deps.clock = &MonotonicClock::shared();
    deps.wallClock = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    deps.info.companionEnabled = buildinfo::kCompanionEnabled;
    deps.info.version =
        std::string(buildinfo::kVersion); // constructed, then moved: GCC 12 -O3 misreads assign (-Wrestrict)
    deps.info.build = std::string(buildinfo::kBuildNumber);
    deps.info.releasesURL = std::string(kReleasesURL);
    deps.ownProcessID = std::uint32_t(getpid());

    const auto base = applicationDataFolder(processEnvironment());
    // Saves that a killed process interrupted leave their temporary files behind; ours are cleared at start.
    removeStaleTemporaryFiles(ProPreferences::fileURL(base).parent_path(), kStaleTemporaryFileAge);
    ProStore store(deps, ProPreferences::fileURL(base), ProPreferences::legacyFileURL(base));
    StoreDelegateBridge bridge(store);
    StoreSingleton::setInstance(&store);

    // The studio's agent actions run the bridge's flows; a flow that asks for a folder gets the studio's own folder
    // dialog, whose pick the bridge then checks.
    QuickFolderPanel studioFolderPanel;
    const std::unique_ptr<FileRevealer> revealer = makeFileRevealer(*opener);
    HookBridgeContext studioHooks = hooks;
    studioHooks.folderPanel = &studioFolderPanel;
    HookAgentBridge agentBridge(studioHooks, revealer.get());
    AgentActions agentActions(store, agentBridge, &studioFolderPanel);
    AgentActions::setInstance(&agentActions);

    QSettings frames(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vivad-ozuv"),
                     QStringLiteral("window"));
    StudioWindowHost host([&bridge] { return bridge.menuState(); }, frames);
    AppDelegate delegate(bridge, host, [&hooks, &agentActions](const std::vector<std::string>& ids) {
        AgentHookBridge::resyncConnectedHooksInBackground(
            hooks, std::set<std::string>(ids.begin(), ids.end()), &agentActions,
            [&agentActions](const AgentHookBridge::ResyncNotes& notes) { agentActions.setKeptEntryNotes(notes); });
    });
    host.setDelegate(&delegate);
    // Menu items (and their shortcuts) follow the store's state as it changes, not only when a menu opens.
    QObject::connect(&store, &ProStore::prefsChanged, &host, &StudioWindowHost::refreshMenuItems);
    QObject::connect(&store, &ProStore::isHoldingSignalChanged, &host, &StudioWindowHost::refreshMenuItems);
    store.setStudioWindowNumberProvider([&host]() -> std::optional<std::uint32_t> {
        if (!host.window()) return std::nullopt;
        return std::uint32_t(host.window()->winId());
    });

    // With the studio closed, the status area (where the desktop has one) keeps the application in sight: a click
    // opens the studio, its menu holds the desktop entry's commands, its image the chosen icon finish.
    const std::unique_ptr<StatusNotifierIcon> statusIcon = makeSystemTrayIcon();
    TrayPresence tray(
        *statusIcon,
        [&] {
            return TrayPresence::State{bridge.menuState(), store.prefs().iconFinish};
        },
        [](IconFinish finish) { return LinuxStoreDesktop::iconImage(iconResourceName(finish)); },
        [&delegate] { delegate.reopen(); }, [&delegate](MenuAction action) { delegate.perform(action); });
    QObject trayFollows; // ends the connections below before the tray goes
    QObject::connect(&store, &ProStore::prefsChanged, &trayFollows, [&tray] { tray.refresh(); });
    QObject::connect(&store, &ProStore::isHoldingSignalChanged, &trayFollows, [&tray] { tray.refresh(); });

    // Actions that arrive before launch has finished wait for it, like URLs do.
    std::vector<QString> pendingActions;
    if (request.action) pendingActions.push_back(QString::fromStdString(*request.action));
    QObject::connect(&server, &InstanceServer::urlsReceived, &delegate, &AppDelegate::handleGetURLs);
    QObject::connect(&server, &InstanceServer::reopenRequested, &delegate, &AppDelegate::reopen);
    QObject::connect(&server, &InstanceServer::actionReceived, &delegate, [&](const QString& name) {
        if (delegate.isReadyForURLs())
            delegate.performDesktopAction(name);
        else
            pendingActions.push_back(name);
    });

    DBusSessionEvents session;
    followSessionEvents(session, bridge, &app);
    // A blanked screen shows nothing: signals wait as during sleep.
    X11ScreenBlanking blanking;
    QObject::connect(&blanking, &X11ScreenBlanking::blankedChanged, &session,
                     [&session](bool blanked) { session.report(SessionStates::Source::displayBlanked, blanked); });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate, [&delegate](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) delegate.appDidBecomeActive();
    });
    QObject::connect(&store, &ProStore::openStudioRequested, &delegate, &AppDelegate::openStudioWindow);
    // An ending instance takes no more lines: a launch from now on starts the next instance.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &server, &InstanceServer::close);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::willTerminate);

    delegate.willFinishLaunching(request.background);
    if (request.url) delegate.handleGetURL(QString::fromStdString(*request.url));
    QTimer::singleShot(0, &delegate, [&] {
        delegate.finishLaunching();
        tray.start();
        std::vector<QString> actions;
        actions.swap(pendingActions);
        for (const QString& name : actions) delegate.performDesktopAction(name);
    });
    return QApplication::exec();
}

} // namespace vo

extern "C" int vivadOzuvRunApplication(int argc, char** argv, const char* socketPath, const char* url,
                                       const char* action, int background) {
    vo::LaunchRequest request;
    if (url) request.url = url;
    if (action) request.action = action;
    request.background = background != 0;
    return vo::runApplication(argc, argv, socketPath ? socketPath : "", request);
}
