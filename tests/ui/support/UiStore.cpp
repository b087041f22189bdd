/*
 * Publishes a test store to QML through process-wide instances, and lets QML steer and inspect the
 * fakes beneath it. UiFakes borrows the UiStore given to setStore, so that pointer must be renewed
 * whenever the store is replaced. Without a store, queries answer zero or empty and the knobs do
 * nothing, except that setEnvironment still changes the process.
 */
#include "tests/ui/support/UiStore.h"

#include "app/ui/store/StoreSingleton.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <filesystem>

namespace vo::test {

UiStore::UiStore(std::optional<ProPreferences> prefs) {
    initialPrefs = std::move(prefs);
    makeStore();
    StoreSingleton::setInstance(store.get());
    agentActions = std::make_unique<AgentActions>(*store, agentBridge, &folderPanel);
    AgentActions::setInstance(agentActions.get());
}

UiStore::~UiStore() {
    // Clears the instance only while it is still this store, so a UiStore installed later keeps
    // its place.
    if (StoreSingleton::instance() == store.get()) StoreSingleton::setInstance(nullptr);
}

UiFakes::UiFakes(QObject* parent) : QObject(parent) {}

int UiFakes::playCount() const { return store_ ? int(store_->playback.plays.size()) : 0; }

QStringList UiFakes::lastPlaySurfaces() const {
    QStringList names;
    if (!store_ || store_->playback.plays.empty()) return names;
    // A play without a surface list gives an empty result.
    for (AuraSurface s : store_->playback.plays.back().options.surfaces.value_or(SurfaceList{}))
        names << QString::fromLatin1(rawValue(s).data(), int(rawValue(s).size()));
    return names;
}

void UiFakes::advance(double seconds) {
    if (store_) store_->advance(seconds);
}

void UiFakes::setScreens(int count, bool notched) {
    if (!store_) return;
    // Both values go in before the notification, so the store never reacts to a half-changed
    // screen setup.
    store_->desktop.screens = count;
    store_->desktop.notch = notched;
    store_->store->displayParametersChanged();
}

void UiFakes::breakPreferencesFile() {
    if (!store_) return;
    // A folder where the file should be makes every save fail.
    const auto folder = store_->prefsPath().parent_path();
    // An existing preferences file would block a folder of the same name, so the parent is emptied
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(store_->prefsPath());
}

void UiFakes::setEnvironment(const QString& name, const QString& value) {
    if (value.isEmpty())
        qunsetenv(name.toLocal8Bit().constData());
    else
        qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
    if (store_) {
        if (value.isEmpty())
            store_->environment.erase(name.toStdString());
        else
            store_->environment[name.toStdString()] = value.toStdString();
    }
}

QStringList UiFakes::companionCalls() const {
    QStringList calls;
    if (store_)
        for (const std::string& call : store_->companion.calls) calls << QString::fromStdString(call);
    return calls;
}

void UiFakes::setDiscoveredPhones(const QStringList& names) {
    if (!store_) return;
    store_->companion.discovered.clear();
    for (const QString& name : names) store_->companion.discovered.push_back(name.toStdString());
}

void UiFakes::openURL(const QString& url) {
    if (store_) store_->store->handleSignalURL(QUrl(url));
}

void UiFakes::registerForQml(UiFakes* fakes) {
    static UiFakes* current = nullptr;
    // The callback captures nothing and reads this static, so it answers with the latest
    // registered object.
    current = fakes;
    qmlRegisterSingletonType<UiFakes>("VivadOzuv.Testing", 1, 0, "Fakes", [](QQmlEngine*, QJSEngine*) -> QObject* {
        // Without this the QML engine would own the singleton and delete it at teardown.
        QJSEngine::setObjectOwnership(current, QJSEngine::CppOwnership);
        return current;
    });
}

} // namespace vo::test
