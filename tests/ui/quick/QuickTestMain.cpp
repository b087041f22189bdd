// Runs one tst_*.qml file of this folder (-input FILE) against the real store over the platform fakes. Each file
// gets a fresh store; QML reaches it as `Store`/`Preferences` and the fakes as `Fakes` (import VivadOzuv.Testing).
#include "app/ui/studio/QmlModules.h"
#include "tests/ui/support/UiStore.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

class QuickSetup : public QObject {
    Q_OBJECT
public:
    QuickSetup() {
        vo::ensureQmlModules();
        vo::test::UiFakes::registerForQml(&fakes_);
    }

public slots:
    void qmlEngineAvailable(QQmlEngine*) {
        fakes_.setStore(nullptr);
        store_.reset();
        store_ = std::make_unique<vo::test::UiStore>();
        fakes_.setStore(store_.get());
    }
    void cleanupTestCase() {
        fakes_.setStore(nullptr);
        store_.reset();
    }

private:
    vo::test::UiFakes fakes_;
    std::unique_ptr<vo::test::UiStore> store_;
};

QUICK_TEST_MAIN_WITH_SETUP(vivad_ozuv_ui, QuickSetup)

#include "QuickTestMain.moc"
