// From firing a signal URL at the running application to the packet arriving at a paired phone, measured on the
// real binary and a fake phone found through a real avahi-daemon, all inside a private network namespace on its
// own loopback (bench/run-companion-benchmark.sh runs it there, on a private X11 desktop). Each sample spawns
// `vivad-ozuv URL` and waits for the phone to read the packet; the median and spread are printed.
// Own main, not Google Benchmark: every sample is a process start and a glow.
#include "tests/companion/FakePhone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

double monotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void spin(int ms) {
    waitFor([] { return false; }, ms);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString binary = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VO_BINARY_DIR "/vivad-ozuv");
    const int samples = argc > 2 ? std::atoi(argv[2]) : 20;
    if (qgetenv("VO_IN_NETNS") != "1") {
        std::fprintf(stderr, "run through bench/run-companion-benchmark.sh\n");
        return 2;
    }

    vo::test::FakePhone phone;
    QProcess publisher;
    publisher.start("avahi-publish", {"-s", "Bench iPhone", "_vivadozuv._tcp", QString::number(phone.port())});

    QTemporaryDir home;
    namespace fs = std::filesystem;
    const fs::path root = home.path().toStdString();
    fs::create_directories(root / "data" / "Vivad Ozuv");
    fs::create_directories(root / "config");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all);
    std::ofstream(root / "data" / "Vivad Ozuv" / "preferences.json")
        << R"({"pairingIntent": "granted", "mirrorToPhone": true, "hasEverPairedPhone": true,
               "hasCompletedOnboarding": true, "cadence": "lively", "activeSurfaces": ["bezel"]})";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(root.string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "run").string()));
    env.remove("DBUS_SESSION_BUS_ADDRESS");

    // The application's verbose log says when it handed each packet to the link (monotonic seconds).
    std::string log;
    QProcess instance;
    QProcessEnvironment appEnv = env;
    appEnv.insert("VIVAD_OZUV_VERBOSE", "1");
    instance.setProcessEnvironment(appEnv);
    QObject::connect(&instance, &QProcess::readyReadStandardError, &instance,
                     [&] { log += instance.readAllStandardError().toStdString(); });
    instance.start(binary, {});
    auto handedAt = [&](const std::string& id) -> double {
        const std::string key = "companion: packet " + id + " handed to ";
        const auto at = log.find(key);
        if (at == std::string::npos) return 0;
        const auto t = log.find(" at ", at + key.size());
        return t == std::string::npos ? 0 : std::atof(log.c_str() + t + 4);
    };
    if (!waitFor([&] { return phone.linkCount() > 0 && !phone.controls(vo::CompanionControlKind::hello, 0).empty(); },
                 30000)) {
        std::fprintf(stderr, "the application never paired with the phone\n");
        return 1;
    }
    spin(500);

    const char* agents[] = {"claude", "codex", "gemini", "cursor"};
    std::vector<double> ms, toHandOver, toPhone;
    for (int i = 0; i < samples; ++i) {
        const std::size_t before = phone.packets().size();
        const QString url = QStringLiteral("vivadozuv://signal?agent=%1&event=error&surfaces=bezel")
                                .arg(QString::fromLatin1(agents[i % 4]));
        QElapsedTimer t;
        t.start();
        const double spawnedAt = monotonicNow();
        QProcess sender;
        sender.setProcessEnvironment(env);
        sender.start(binary, {url});
        if (!waitFor([&] { return phone.packets().size() > before; }, 10000)) {
            std::fprintf(stderr, "sample %d: no packet\n", i);
            return 1;
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        const double receivedAt = monotonicNow();
        waitFor([&] { return handedAt(phone.packets().back().id) > 0; }, 2000);
        if (const double handed = handedAt(phone.packets().back().id); handed > 0) {
            toHandOver.push_back((handed - spawnedAt) * 1000.0);
            toPhone.push_back((receivedAt - handed) * 1000.0);
        }
        sender.waitForFinished(5000);
        spin(1200); // let the glow run its course before the next
    }
    instance.terminate();
    instance.waitForFinished(10000);
    publisher.terminate();
    publisher.waitForFinished(2000);

    std::sort(ms.begin(), ms.end());
    std::printf("signal URL to packet at a paired phone (%zu samples, ms): median %.2f  min %.2f  p90 %.2f  max %.2f\n",
                ms.size(), ms[ms.size() / 2], ms.front(), ms[ms.size() * 9 / 10], ms.back());
    std::printf("  of which: URL to the packet handed to the link, median %.2f; link to phone, median %.2f\n",
                median(toHandOver), median(toPhone));
    return 0;
}
