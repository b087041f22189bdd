// The command benchmark's floor: a minimal resident Qt Quick program that listens where `vivad-ozuv` hands its
// requests over (the instance socket of the user it runs as) and answers a reopen with a window made as the
// studio's window is made: a main window holding a QQuickWidget, here with one rectangle in the studio's
// backdrop colour, 880×620, centred on the screen, deleted when it is closed. So `vivad-ozuv` with no arguments,
// run as that user, opens this window the same way it opens the studio.
#include "MinimalQml.h"
#include "platform/InstanceChannel.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QQuickWidget>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const vo::instance::RuntimeFolder folder = vo::instance::runtimeFolder();
    if (folder.path.empty()) {
        std::fprintf(stderr, "resident_quick_window: %s\n", folder.problem.c_str());
        return 1;
    }
    vo::InstanceServer server;
    if (!server.listen(QString::fromStdString(folder.path + "/instance.sock"))) {
        std::fprintf(stderr, "resident_quick_window: cannot listen in %s\n", folder.path.c_str());
        return 1;
    }
    QTemporaryDir qmlDir;
    const QUrl source = writeMinimalQml(qmlDir);
    if (source.isEmpty()) return 1;

    QPointer<QMainWindow> window;
    QObject::connect(&server, &vo::InstanceServer::reopenRequested, &app, [&] {
        if (!window) {
            window = new QMainWindow();
            window->setWindowTitle(QStringLiteral("Minimal"));
            window->setAttribute(Qt::WA_DeleteOnClose);
            auto* content = new QQuickWidget(window);
            content->setResizeMode(QQuickWidget::SizeRootObjectToView);
            content->setClearColor(QColor(20, 20, 24));
            content->setSource(source);
            window->setCentralWidget(content);
            window->resize(880, 620);
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
            }
        }
        window->show();
        window->raise();
        window->activateWindow();
    });
    return app.exec();
}
