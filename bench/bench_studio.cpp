// The studio window's budgets, measured in process on a real X11 desktop with Mesa's software renderer (run it
// inside tests/support/with-display.sh, e.g. `tests/support/with-display.sh build/bench/bench_studio`):
//  - opening: from the request to show the studio to its first frame shown (the scene's picture painted into the
//    window), to the first frame with its frame, header and rail (which a window may build after its first frame),
//    and to the first frame with the room on screen (which it may build after that);
//  - switching rooms: from writing the rail's room to the next rendered frame, and to the frame that shows the room
//    whole once its ease-in is over;
//  - memory: the process's private memory (USS, from /proc/self/smaps_rollup) before the first open, with the
//    studio open, and a few seconds after closing it, and the written pages after each close (a leak grows them);
//  - the floor: a minimal Qt Quick window (one rectangle) opened the same way, a main window holding a
//    QQuickWidget, measured first and after the studio, so that the studio's figure reads against this machine.
// The store is the real one over the platform fakes, with a set-up user (onboarding done).
// Own main, not Google Benchmark: every sample is a window opening on the desktop.
#include "MinimalQml.h"
#include "app/kinds/ViewKinds.h"
#include "app/ui/studio/SceneGraphChoice.h"
#include "app/ui/studio/StudioWindowHost.h"
#include "tests/ui/support/UiStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <functional>
#include <malloc.h>
#include <string>
#include <utility>
#include <ctime>
#include <vector>

namespace {

// Private memory of this process in kilobytes: Private_Clean + Private_Dirty, or only the dirty part (written
// pages: heaps and data; the clean part is mostly library code that no other process maps).
long privateKilobytes(bool dirtyOnly = false) {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    long total = 0;
    while (std::getline(in, line))
        if ((!dirtyOnly && line.rfind("Private_Clean:", 0) == 0) || line.rfind("Private_Dirty:", 0) == 0)
            total += std::atol(line.substr(line.find(':') + 1).c_str());
    return total;
}

// Processor time of the whole process (every thread, the renderer's included) in milliseconds: what an open costs
// apart from waiting for a busy machine.
double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs events until the studio's scene has rendered a frame after `since` was started; answers milliseconds.
double untilFrame(vo::StudioWindowHost& host, QElapsedTimer& since, int timeoutMs = 10000) {
    bool rendered = false;
    QMetaObject::Connection connection;
    auto watch = [&] {
        if (connection || !host.window()) return;
        auto* widget = host.window()->findChild<QQuickWidget*>();
        if (widget && widget->quickWindow())
            connection = QObject::connect(
                widget->quickWindow(), &QQuickWindow::afterRendering, widget, [&] { rendered = true; },
                Qt::DirectConnection);
    };
    while (!rendered && since.elapsed() < timeoutMs) {
        watch();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double ms = double(since.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return rendered ? ms : -1;
}

// The first frame a window shows: a QQuickWidget's scene reaches its window as the widget paints (its rendered
// picture is composed into the window then). Watches every object, since the window is made after the start.
class FirstPaint : public QObject {
public:
    // Counts only a paint that comes when `when` holds, if given.
    explicit FirstPaint(QElapsedTimer& since, std::function<bool()> when = {}) : since_(since), when_(std::move(when)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    // Runs events until a QQuickWidget has painted; answers milliseconds since the start.
    double wait(int timeoutMs = 10000) {
        while (ms_ < 0 && since_.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return ms_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (ms_ < 0 && event->type() == QEvent::Paint && qobject_cast<QQuickWidget*>(watched) && (!when_ || when_()))
            ms_ = double(since_.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QElapsedTimer& since_;
    std::function<bool()> when_;
    double ms_ = -1;
};

// Opens and closes a main window holding a QQuickWidget with one rectangle, as the studio's window is made;
// answers the milliseconds from the request to its first frame.
double minimalWindowOpen(const QUrl& source) {
    QElapsedTimer timer;
    timer.start();
    auto* window = new QMainWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(880, 620);
    auto* content = new QQuickWidget(window);
    content->setResizeMode(QQuickWidget::SizeRootObjectToView);
    content->setSource(source);
    window->setCentralWidget(content);
    FirstPaint painted(timer);
    window->show();
    const double ms = painted.wait();
    window->close();
    QCoreApplication::processEvents();
    return ms;
}

// The studio's root view: the scene's root, or the `studio` it makes in itself (null until made).
QObject* studioRoot(vo::StudioWindowHost& host) {
    auto* widget = host.window() ? host.window()->findChild<QQuickWidget*>() : nullptr;
    QObject* root = widget ? widget->rootObject() : nullptr;
    if (!root) return nullptr;
    const QVariant studio = root->property("studio");
    return studio.isValid() ? studio.value<QObject*>() : root;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Scenes drawn as the application draws them (the minimal window's too: the choice holds for the process).
    vo::chooseSceneGraph();
    int opens = 5;
    // How long an open window is left before its rooms are switched (its idle rooms build in the background then).
    int settleMs = 300;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--opens") opens = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--settle") settleMs = std::max(0, std::atoi(argv[i + 1]));
    }

    vo::test::UiStore store(vo::test::StoreFixture::setUpPrefs());
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("frames.ini")), QSettings::IniFormat);
    vo::StudioWindowHost host([] { return vo::MenuState{}; }, settings);

    QTemporaryDir qmlDir;
    const QUrl minimal = writeMinimalQml(qmlDir);
    if (minimal.isEmpty()) return 1;
    std::vector<double> minimalTimes;
    for (int i = 0; i < opens; ++i) {
        minimalTimes.push_back(minimalWindowOpen(minimal));
        spin(100);
    }

    spin(500);
    const long before = privateKilobytes();
    const long dirtyBefore = privateKilobytes(true);
    std::vector<double> openTimes;
    std::vector<double> switchTimes;
    std::map<std::string, std::vector<double>> switchTimesByRoom; // the same, by the room switched to
    std::map<std::string, std::vector<double>> wholeTimesByRoom;  // to the frame showing the room whole
    std::vector<double> frameShownTimes; // from the request to the first frame with the root (frame, header, rail)
    std::vector<double> roomShownTimes;  // from the request to the first frame with the room on screen
    std::vector<double> openCpu, frameShownCpu, roomShownCpu, switchCpu; // processor time over the same spans
    long open = 0;
    std::vector<long> closedSizes; // written pages after each close: growth from one open to the next is a leak
    for (int i = 0; i < opens; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = processorMs();
        {
            FirstPaint painted(timer);
            host.showStudioWindow();
            openTimes.push_back(painted.wait());
        }
        openCpu.push_back(processorMs() - cpuStart);
        // The frame, header and rail, which the window may put in after its first frame; and whether the frame
        // that showed them showed the room too (a window may build it with them).
        auto roomStackOf = [&]() -> QQuickItem* {
            QObject* root = studioRoot(host);
            return root ? root->findChild<QQuickItem*>(QStringLiteral("roomStack")) : nullptr;
        };
        auto roomBuilt = [&] {
            QQuickItem* stack = roomStackOf();
            return stack && stack->implicitHeight() > 0;
        };
        bool roomWithFrame = false;
        {
            auto rootShown = [&] {
                if (studioRoot(host) == nullptr) return false;
                roomWithFrame = roomBuilt();
                return true;
            };
            if (rootShown()) {
                frameShownTimes.push_back(openTimes.back());
            } else {
                FirstPaint painted(timer, rootShown);
                frameShownTimes.push_back(painted.wait());
            }
            frameShownCpu.push_back(processorMs() - cpuStart);
        }
        // The room on screen, which the window may build after its first frame.
        QQuickItem* roomStack = roomStackOf();
        if (roomWithFrame) {
            roomShownTimes.push_back(frameShownTimes.back());
            roomShownCpu.push_back(frameShownCpu.back());
        } else {
            QElapsedTimer roomTimer;
            roomTimer.start();
            while (!roomBuilt() && roomTimer.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            roomStack = roomStackOf();
            untilFrame(host, timer);
            roomShownTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
            roomShownCpu.push_back(processorMs() - cpuStart);
        }
        spin(settleMs);
        open = std::max(open, privateKilobytes());

        // Room switches through the frame's room property, when the root has one.
        QObject* root = studioRoot(host);
        QObject* frame = root ? root->property("frame").value<QObject*>() : nullptr;
        if (frame && frame->metaObject()->indexOfProperty("room") >= 0) {
            const std::pair<const char*, vo::Room::Kind> rooms[] = {{"cadence", vo::Room::Cadence},
                                                                    {"events", vo::Room::Events},
                                                                    {"palettes", vo::Room::Palettes},
                                                                    {"agents", vo::Room::Agents},
                                                                    {"surfaces", vo::Room::Surfaces}};
            for (const auto& [room, kind] : rooms) {
                QElapsedTimer t;
                t.start();
                const double cpu = processorMs();
                // A write the frame refuses would leave the room as it was and time some other frame.
                if (!frame->setProperty("room", QVariant::fromValue(kind)) ||
                    frame->property("roomIndex").toInt() != int(kind)) {
                    std::fprintf(stderr, "the studio did not switch to the %s room\n", room);
                    return 1;
                }
                switchTimes.push_back(untilFrame(host, t));
                switchTimesByRoom[room].push_back(switchTimes.back());
                switchCpu.push_back(processorMs() - cpu);
                // The room eases in from transparent: its first frame may show nothing of it; this is the frame
                // that shows it whole (the same frame under reduced motion).
                while (roomStack && roomStack->opacity() < 1 && t.elapsed() < 10000) untilFrame(host, t);
                wholeTimesByRoom[room].push_back(double(t.nsecsElapsed()) / 1e6);
                spin(50);
            }
        }
        host.window()->close();
        spin(300);
        closedSizes.push_back(privateKilobytes(true));
    }
    spin(3000);
    const long after = privateKilobytes();
    for (int i = 0; i < opens; ++i) {
        minimalTimes.push_back(minimalWindowOpen(minimal));
        spin(100);
    }
    // What the allocator keeps of the freed scene, handed back.
    malloc_trim(0);
    const long trimmed = privateKilobytes();
    const long dirtyAfter = privateKilobytes(true);

    std::printf("studio open to first frame: median %.1f ms, max %.1f ms (%d opens; first %.1f ms)\n",
                median(openTimes), *std::max_element(openTimes.begin(), openTimes.end()), opens, openTimes.front());
    std::printf("studio open to the first frame with its frame, header and rail: median %.1f ms, max %.1f ms\n",
                median(frameShownTimes), *std::max_element(frameShownTimes.begin(), frameShownTimes.end()));
    std::printf("studio open to the first frame with its room: median %.1f ms, max %.1f ms\n", median(roomShownTimes),
                *std::max_element(roomShownTimes.begin(), roomShownTimes.end()));
    std::printf(
        "processor time (all threads), median: open to first frame %.1f ms, to the frame with the frame, header "
        "and rail %.1f ms, to the room's frame %.1f ms, room switch %.1f ms\n",
        median(openCpu), median(frameShownCpu), median(roomShownCpu), median(switchCpu));
    const double floor = median(minimalTimes);
    std::printf("minimal Qt Quick window to first frame: median %.1f ms (%zu opens, before and after the studio's); "
                "studio/minimal %.2fx\n",
                floor, minimalTimes.size(), floor > 0 ? median(openTimes) / floor : 0.0);
    if (!switchTimes.empty())
        std::printf("room switch to next frame: median %.1f ms, max %.1f ms (%zu switches)\n", median(switchTimes),
                    *std::max_element(switchTimes.begin(), switchTimes.end()), switchTimes.size());
    for (const auto& [room, times] : switchTimesByRoom) {
        const std::vector<double>& whole = wholeTimesByRoom[room];
        std::printf(
            "  to %s: median %.1f ms, max %.1f ms; shown whole (after its ease-in): median %.1f ms, max %.1f ms\n",
            room.c_str(), median(times), *std::max_element(times.begin(), times.end()), median(whole),
            *std::max_element(whole.begin(), whole.end()));
    }
    std::printf("private memory (USS): before %.1f MB, studio open %.1f MB, 3 s after closing %.1f MB "
                "(+%.1f MB over before)\n",
                before / 1024.0, open / 1024.0, after / 1024.0, (after - before) / 1024.0);
    std::printf("  after the allocator returns free memory: %.1f MB (+%.1f MB); written pages alone: "
                "%.1f MB before, %.1f MB after (+%.1f MB)\n",
                trimmed / 1024.0, (trimmed - before) / 1024.0, dirtyBefore / 1024.0, dirtyAfter / 1024.0,
                (dirtyAfter - dirtyBefore) / 1024.0);
    std::printf("  written pages after each close:");
    for (long kb : closedSizes) std::printf(" %.1f", kb / 1024.0);
    std::printf(" MB\n");
    if (closedSizes.size() > 2)
        // From the second close on: the first open also makes what stays for the process's life (type caches).
        std::printf("  growth per open/close from the second close on: %+.2f MB\n",
                    (closedSizes.back() - closedSizes[1]) / 1024.0 / double(closedSizes.size() - 2));
    return 0;
}
