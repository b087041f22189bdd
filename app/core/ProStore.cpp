#include "app/core/ProStore.h"

#include "app/core/StoreInternal.h"
#include "app/core/AtomicFile.h"
#include "app/core/StoreListRoles.h"
#include "app/core/DeliveryPolicy.h"
#include "app/core/ModelNames.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

#include <chrono>

namespace vo {

using namespace store;

// ---- Creation ----

ProStore::ProStore(ProStoreDeps deps, const std::filesystem::path& baseFolder, QObject* parent)
    : ProStore(std::move(deps), ProPreferences::fileURL(baseFolder), ProPreferences::legacyFileURL(baseFolder),
               parent) {}

namespace {
// The preferences in a file, read tolerantly and normalised; none when the file cannot be read or is rejected.
std::optional<ProPreferences> readPreferences(const std::filesystem::path& file) {
    std::error_code ec;
    const auto bytes = readRegularFile(file, ec);
    if (!bytes) return std::nullopt;
    auto value = ProPreferences::decode(*bytes);
    if (value) value->normalize();
    return value;
}
} // namespace

ProStore::ProStore(ProStoreDeps deps, std::filesystem::path prefsURL, std::optional<std::filesystem::path> legacyURL,
                   QObject* parent)
    : QObject(parent), deps_(std::move(deps)), tasks_(*deps_.scheduler),
      batchedPlayback_(std::make_unique<BatchedPlayback>(*deps_.playback, *deps_.scheduler)) {
    deps_.playback = batchedPlayback_.get();
    // Published initial values.
    screenCount_ = deps_.desktop->screenCount();
    hasNotchedDisplay_ = deps_.desktop->anyScreenHasNotch();
    toastToken_ = newUUID();
    demoToken_ = newUUID();

    prefsURL_ = std::move(prefsURL);
    lastSignalURL_ = prefsURL_.parent_path() / "last-signal.json";
    lastSignalWriter_ = std::make_unique<CoalescingFileWriter>(lastSignalURL_);
    prefsWriter_ = std::make_unique<CoalescingFileWriter>(prefsURL_);

    // Preferences: the current file, else the legacy copy, else the first-run values. Nothing is written here.
    if (auto current = readPreferences(prefsURL_))
        prefs_ = std::move(*current);
    else if (auto legacy = legacyURL ? readPreferences(*legacyURL) : std::nullopt)
        prefs_ = std::move(*legacy);
    else
        prefs_ = ProPreferences::initialValue();

    // Last signal: an unreadable file means none; one that does not decode is moved aside.
    lastSignal_ = loadLastSignal(lastSignalURL_, wallNow() - kReferenceDateOffset);

    if (!deps_.loginItem) {
        ownLoginItem_ = std::make_unique<XdgAutostartLoginItem>(std::filesystem::path(),
                                                                QCoreApplication::applicationFilePath().toStdString());
        deps_.loginItem = ownLoginItem_.get();
    }
    if (!deps_.opener) {
        ownOpener_ = makeDesktopOpener();
        deps_.opener = ownOpener_.get();
    }
    launchAtLoginEnabled_ = loginItemEnabledNow();

    loadConnectedPaths();
    ensureMacID();
    detectedAgents_ = deps_.hooks->detectInstalledAgents();
    wireCompanionCallbacks();

    // The typed views of the state; every published change refreshes them.
    preferencesObject_ = new PreferencesObject(this);
    preferencesObject_->update(prefs_);
    agentModel_ = new AgentListModel(agentListRoles(*this), this);
    customAgentModel_ = new CustomAgentListModel(
        [this](const std::vector<std::string>& ids) { return customAgentListRoles(*this, ids); },
        [this] { return customAgentListIDs(*this); }, this);
    paletteModel_ = new PaletteListModel(paletteListRoles(*this), this);
    updater_ = new UpdaterManager({deps_.info.updateFeedURL, deps_.info.updatePublicKey, deps_.info.releasesURL},
                                  deps_.updater, [this](const QUrl& url) { openPage(url); }, this);
    for (auto changed : {&ProStore::prefsChanged, &ProStore::lastSignalChanged, &ProStore::connectedPathsChanged,
                         &ProStore::detectedAgentsChanged, &ProStore::pulsingAgentsChanged})
        connect(this, changed, this, &ProStore::refreshViews);

    // Screens attached, detached, rearranged, resized or rescaled: the studio's picture of the machine follows.
    if (!deps_.screenEvents) deps_.screenEvents = &ScreenEvents::system();
    screenObserver_ = deps_.screenEvents->addObserver([this] { displayParametersChanged(); });

    if (prefs_.pairingIntent == PairingIntent::granted && prefs_.mirrorToPhone && isCompanionEnabled()) {
        deps_.companion->startBrowsing();
        deps_.cloudMirror->start();
        publishPresence();
    }
}

ProStore::~ProStore() {
    deps_.screenEvents->removeObserver(screenObserver_);
    flushPendingSave();
    tasks_.cancelAll();
    if (deps_.companion) {
        deps_.companion->helloProvider = nullptr;
        deps_.companion->onPhonePaired = nullptr;
        deps_.companion->onAcknowledged = nullptr;
        deps_.companion->onChanged = nullptr;
    }
}

double ProStore::wallNow() const {
    if (deps_.wallClock) return deps_.wallClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void ProStore::loadConnectedPaths() {
    std::map<std::string, std::string> paths;
    for (StudioAgent agent : kAllStudioAgents) {
        if (!prefs_.connectedAgentIDs.count(raw(agent))) continue;
        if (auto path = deps_.hooks->configPath(agent)) paths[raw(agent)] = *path;
    }
    connectedPaths_ = std::move(paths);
    emit connectedPathsChanged();
}

void ProStore::ensureMacID() {
    if (!trimmedWhitespace(prefs_.macID).empty()) return;
    prefs_.macID = newUUID();
    emit prefsChanged();
    savePrefsAsIs();
}

void ProStore::wireCompanionCallbacks() {
    // The link may call back after the store is gone: each callback checks a guarded pointer first.
    QPointer<ProStore> self(this);
    deps_.companion->helloProvider = [self]() {
        if (!self) {
            CompanionControlFrame frame;
            frame.v = 1;
            frame.kind = CompanionControlKind::hello;
            using namespace std::chrono;
            frame.sentAtEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
            return frame;
        }
        return self->helloFrame();
    };
    deps_.companion->onPhonePaired = [self](const PairedPhone& phone) {
        if (self) self->handlePhonePaired(phone);
    };
    deps_.companion->onAcknowledged = [self](const std::string& id) {
        if (self) self->acknowledgedOnPhone(id);
    };
    deps_.companion->onChanged = [self]() {
        if (self) emit self->companionStateChanged();
    };
}

void ProStore::displayParametersChanged() {
    const int count = deps_.desktop->screenCount();
    const bool notch = deps_.desktop->anyScreenHasNotch();
    if (count != screenCount_) {
        screenCount_ = count;
        emit screenCountChanged();
    }
    if (notch != hasNotchedDisplay_) {
        hasNotchedDisplay_ = notch;
        emit hasNotchedDisplayChanged();
    }
}

void ProStore::checkForUpdates() { updater_->checkForUpdates(); }

void ProStore::openPage(const QUrl& url) {
    QPointer<ProStore> self(this);
    deps_.opener->open(url, [self, url](bool opened) {
        if (!self || opened) return;
        self->showToast("Could not open " + url.toString().toStdString() + " \u2014 no browser answered.");
        // Asked from the desktop entry or the status icon with the studio closed, the toast needs the studio.
        emit self->openStudioRequested();
    });
}

void ProStore::startUpdaterIfPresent() { updater_->start(); }

void ProStore::refreshViews() {
    preferencesObject_->update(prefs_);
    agentModel_->refresh();
    customAgentModel_->refresh();
    paletteModel_->refresh();
    emit agentStateChanged();
}

EventRule ProStore::eventRule(VeskEventKind event) const { return eventRuleOf(prefs_, event); }

// ---- Published setters ----

QStringList ProStore::pulsingAgentList() const {
    QStringList out;
    for (const auto& key : pulsingAgents_) out << QString::fromStdString(key);
    return out;
}

namespace {
QVariant jsonToVariant(const nlohmann::json& j) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(j.dump())).toVariant();
}
} // namespace

QVariantMap ProStore::prefsMap() const { return jsonToVariant(nlohmann::json(prefs_)).toMap(); }

QVariant ProStore::lastSignalValue() const {
    if (!lastSignal_) return {};
    return jsonToVariant(nlohmann::json(*lastSignal_));
}

QVariant ProStore::roomRequestValue() const {
    if (!roomRequest_) return {};
    return QVariantMap{{QStringLiteral("id"), QString::fromStdString(roomRequest_->id)},
                       {QStringLiteral("raw"), QString::fromStdString(roomRequest_->raw)}};
}

QVariantMap ProStore::connectedPathsMap() const {
    QVariantMap out;
    for (const auto& [key, path] : connectedPaths_)
        out.insert(QString::fromStdString(key), QString::fromStdString(path));
    return out;
}

QStringList ProStore::detectedAgentList() const {
    QStringList out;
    for (StudioAgent agent : detectedAgents_) out << QString::fromStdString(raw(agent));
    return out;
}

void ProStore::setLaunchedByURL(bool value) {
    if (launchedByURL_ == value) return;
    launchedByURL_ = value;
    emit launchedByURLChanged();
}

void ProStore::setViewingCompanionRoom(bool value) {
    if (isViewingCompanionRoom_ == value) return;
    isViewingCompanionRoom_ = value;
    emit isViewingCompanionRoomChanged();
}

void ProStore::setHolding(bool value) {
    if (isHoldingSignal_ == value) return;
    isHoldingSignal_ = value;
    emit isHoldingSignalChanged();
}

void ProStore::setDemoHolding(bool value) {
    if (isDemoHolding_ == value) return;
    isDemoHolding_ = value;
    emit isDemoHoldingChanged();
}

void ProStore::setToast(std::optional<std::string> value) {
    toast_ = std::move(value);
    emit toastChanged();
}

void ProStore::showToast(const std::string& text) {
    const std::string token = newUUID();
    toastToken_ = token;
    setToast(text);
    tasks_.after(kToastSeconds, [this, token]() {
        if (toastToken_ == token) setToast(std::nullopt);
    });
}


} // namespace vo
