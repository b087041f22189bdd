#pragma once
// The studio window's real host over a recording delegate store, for the tests of the window itself (offscreen and
// under the display fixture).
#include "app/core/AppDelegate.h"
#include "app/ui/studio/StudioWindowHost.h"
#include "platform/fakes/FakeTaskScheduler.h"
#include "tests/core/FakeDelegateStore.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/support/UiStore.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include <memory>

namespace vo::test {

// A host over a recording store and a delegate, with its frame kept in a settings file of the test's own.
struct StudioHostRig {
    UiStore qmlStore; // what the studio's content reads
    TempDir dir;
    FakeClock clock;
    FakeTaskScheduler scheduler{clock};
    FakeStore store;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<StudioWindowHost> host;
    std::unique_ptr<AppDelegate> delegate;

    StudioHostRig() { open(); }
    ~StudioHostRig() { close(); }

    void open() {
        settings =
            std::make_unique<QSettings>(QString::fromStdString((dir / "window.ini").string()), QSettings::IniFormat);
        host = std::make_unique<StudioWindowHost>([this] { return store.menuState(); }, *settings);
        delegate = std::make_unique<AppDelegate>(store, *host, nullptr, &scheduler);
        host->setDelegate(delegate.get());
        delegate->willFinishLaunching();
        delegate->finishLaunching();
        delegate->openStudioWindow();
    }
    void close() {
        delegate.reset();
        host.reset();
        settings.reset();
    }
    // A fresh settings object reads what is on disk now.
    QByteArray savedFrame() const {
        QSettings disk(QString::fromStdString((dir / "window.ini").string()), QSettings::IniFormat);
        return disk.value(StudioWindowHost::kFrameKey).toByteArray();
    }
    QAction* item(const QString& title) const {
        for (QAction* menu : host->window()->menuBar()->actions())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == title) return action;
        return nullptr;
    }
};

} // namespace vo::test
