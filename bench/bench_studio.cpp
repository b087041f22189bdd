// The studio window's budgets, measured in process on a real X11 desktop with Mesa's software renderer (run it
// inside tests/support/with-display.sh, e.g. `tests/support/with-display.sh build/bench/bench_studio`):
//  - opening: from the request to show the studio to its first rendered frame, over several opens;
//  - switching rooms: from writing the rail's room to the next rendered frame;
//  - memory: the process's private memory (USS, from /proc/self/smaps_rollup) before the first open, with the
//    studio open, and a few seconds after closing it, and the written pages after each close (a leak grows them);
//  - the floor: a minimal Qt Quick window (one rectangle) opened the same way, a main window holding a
//    QQuickWidget, measured first and after the studio, so that the studio's figure reads against this machine.
// The store is the real one over the platform fakes, with a set-up user (onboarding done).
// Own main, not Google Benchmark: every sample is a window opening on the desktop.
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
#include <malloc.h>
#include <string>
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

// Runs events until `widget`'s scene has rendered a frame after `since` was started; answers milliseconds.
double untilWidgetFrame(QQuickWidget* widget, QElapsedTimer& since, int timeoutMs = 10000) {
    bool rendered = false;
    const QMetaObject::Connection connection = QObject::connect(
        widget->quickWindow(), &QQuickWindow::afterRendering, widget, [&] { rendered = true; }, Qt::DirectConnection);
    while (!rendered && since.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QObject::disconnect(connection);
    return rendered ? double(since.nsecsElapsed()) / 1e6 : -1;
}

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
    window->show();
    const double ms = untilWidgetFrame(content, timer);
    window->close();
    QCoreApplication::processEvents();
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int opens = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--opens") opens = std::max(1, std::atoi(argv[i + 1]));

    vo::test::UiStore store(vo::test::StoreFixture::setUpPrefs());
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("frames.ini")), QSettings::IniFormat);
    vo::StudioWindowHost host([] { return vo::MenuState{}; }, settings);

    QTemporaryDir qmlDir;
    const QString minimalPath = qmlDir.filePath(QStringLiteral("Minimal.qml"));
    {
        QFile file(minimalPath);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write("import QtQuick\nRectangle { color: \"#141418\" }\n");
    }
    const QUrl minimal = QUrl::fromLocalFile(minimalPath);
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
    long open = 0;
    std::vector<long> closedSizes; // written pages after each close: growth from one open to the next is a leak
    for (int i = 0; i < opens; ++i) {
        QElapsedTimer timer;
        timer.start();
        host.showStudioWindow();
        openTimes.push_back(untilFrame(host, timer));
        spin(300);
        open = std::max(open, privateKilobytes());

        // Room switches through the frame's room property, when the root has one.
        auto* widget = host.window()->findChild<QQuickWidget*>();
        QObject* frame =
            widget && widget->rootObject() ? widget->rootObject()->property("frame").value<QObject*>() : nullptr;
        if (frame && frame->metaObject()->indexOfProperty("room") >= 0) {
            for (const char* room : {"cadence", "events", "palettes", "agents", "surfaces"}) {
                QElapsedTimer t;
                t.start();
                frame->setProperty("room", QString::fromLatin1(room));
                switchTimes.push_back(untilFrame(host, t));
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
    const double floor = median(minimalTimes);
    std::printf("minimal Qt Quick window to first frame: median %.1f ms (%zu opens, before and after the studio's); "
                "studio/minimal %.2fx\n",
                floor, minimalTimes.size(), floor > 0 ? median(openTimes) / floor : 0.0);
    if (!switchTimes.empty())
        std::printf("room switch to next frame: median %.1f ms, max %.1f ms (%zu switches)\n", median(switchTimes),
                    *std::max_element(switchTimes.begin(), switchTimes.end()), switchTimes.size());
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
