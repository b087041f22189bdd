#include "app/core/ProStore.h"

#include "app/core/AtomicFile.h"
#include "engine/OverlayEtiquette.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QScreen>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace vo {

namespace {

constexpr double kCalmCooldownSeconds = 2.5;
constexpr double kToastSeconds = 3.2;
constexpr double kConfirmDelaySeconds = 0.85;
constexpr double kPulseSeconds = 2.2;
constexpr double kFocusIntervalSeconds = 8.0;
constexpr double kFocusToleranceSeconds = 2.0;
constexpr double kFocusHoldLimitSeconds = 120.0;
constexpr double kInteractionHoldLimitSeconds = 900.0;
constexpr double kDiscoveryWaitSeconds = 2.2;
constexpr double kAckFirstReadSeconds = 1.5;
constexpr double kAckReadIntervalSeconds = 5.0;
constexpr int kAckFurtherReads = 23;
constexpr double kPresenceRefreshSeconds = 300.0;
constexpr double kLoginNudgeDelaySeconds = 0.9;
constexpr double kPhoneTestWaitSeconds = 1.5;
constexpr const char* kFallbackColor = "#0A84FF";
constexpr const char* kSaveFailed = "Could not save settings.";
constexpr const char* kNoSurfaceToast = "Turn on at least one surface for this glow.";
constexpr const char* kUnavailableToast = "Metal preview unavailable on this display.";

std::string newUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

std::string raw(StudioAgent agent) { return std::string(rawValue(agent)); }
std::string raw(VeskEventKind event) { return std::string(rawValue(event)); }
std::string raw(AuraSurface surface) { return std::string(rawValue(surface)); }

std::string eventWord(VeskEventKind event)
{
    switch (event) {
    case VeskEventKind::done: return "Done";
    case VeskEventKind::approval: return "Approval";
    case VeskEventKind::error: return "Error";
    }
    return "Done";
}

std::string surfaceName(AuraSurface surface)
{
    switch (surface) {
    case AuraSurface::bezel: return "Screen Edge";
    case AuraSurface::notch: return "Camera Notch";
    case AuraSurface::pointer: return "Cursor Ribbon";
    case AuraSurface::window: return "Active Window";
    }
    return "Screen Edge";
}

// Present, non-empty texts in order, joined with one space; none when nothing is left.
std::optional<std::string> joinNotes(std::initializer_list<std::optional<std::string>> notes)
{
    std::string out;
    for (const auto& note : notes) {
        if (!note || note->empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += *note;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

bool contains(const std::vector<AuraSurface>& list, AuraSurface surface)
{
    return std::find(list.begin(), list.end(), surface) != list.end();
}

std::string defaultAgentPalette(StudioAgent agent)
{
    switch (agent) {
    case StudioAgent::antigravity: return "antigravity";
    case StudioAgent::hermes: return "hermes";
    case StudioAgent::claude: return "claude";
    case StudioAgent::codex: return "codex";
    case StudioAgent::cursor: return "grok";
    case StudioAgent::gemini: return "gemini";
    case StudioAgent::opencode: return "grok";
    }
    return "hermes";
}

std::string iconResourceName(IconFinish finish)
{
    switch (finish) {
    case IconFinish::hermesGlass: return "hermes-glass";
    case IconFinish::titaniumHermes: return "titanium-hermes";
    case IconFinish::titaniumGold: return "titanium-gold";
    case IconFinish::antigravityGlass: return "antigravity-glass";
    case IconFinish::claudeGlass: return "claude-glass";
    }
    return "hermes-glass";
}

std::string capitalizedWords(const std::string& text)
{
    // Words separated by white space: the first letter upper-cased, the others lower-cased (Unicode case mapping).
    QString out = QString::fromStdString(text);
    bool start = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isSpace()) {
            start = true;
            continue;
        }
        if (c.isLetter() && !c.isSurrogate())
            out[i] = start ? c.toUpper() : c.toLower();
        start = false;
    }
    return out.toStdString();
}

} // namespace

// MARK: - Creation

ProStore::ProStore(ProStoreDeps deps, const std::filesystem::path& baseFolder, QObject* parent)
    : ProStore(std::move(deps), ProPreferences::fileURL(baseFolder), ProPreferences::legacyFileURL(baseFolder), parent)
{
}

namespace {
// The preferences in a file, read tolerantly and normalised; none when the file cannot be read or is rejected.
std::optional<ProPreferences> readPreferences(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto bytes = readWholeFile(file, ec);
    if (!bytes)
        return std::nullopt;
    auto value = ProPreferences::decode(*bytes);
    if (value)
        value->normalize();
    return value;
}
} // namespace

ProStore::ProStore(ProStoreDeps deps, std::filesystem::path prefsURL, std::optional<std::filesystem::path> legacyURL,
                   QObject* parent)
    : QObject(parent), deps_(std::move(deps))
{
    // Published initial values.
    screenCount_ = deps_.desktop->screenCount();
    hasNotchedDisplay_ = deps_.desktop->anyScreenHasNotch();
    toastToken_ = newUUID();
    demoToken_ = newUUID();

    prefsURL_ = std::move(prefsURL);
    lastSignalURL_ = prefsURL_.parent_path() / "last-signal.json";

    // Preferences: the current file, else the legacy copy, else the first-run values. Nothing is written here.
    if (auto current = readPreferences(prefsURL_))
        prefs_ = std::move(*current);
    else if (auto legacy = legacyURL ? readPreferences(*legacyURL) : std::nullopt)
        prefs_ = std::move(*legacy);
    else
        prefs_ = ProPreferences::initialValue();

    // Last signal: an unreadable file means none; one that does not decode is moved aside.
    lastSignal_ = loadLastSignal(lastSignalURL_, wallNow() - kReferenceDateOffset);

    launchAtLoginEnabled_ = deps_.desktop->isLoginItemEnabled();

    loadConnectedPaths();
    ensureMacID();
    detectedAgents_ = deps_.hooks->detectInstalledAgents();
    wireCompanionCallbacks();

    // Screens attached, detached or reshaped: the studio's picture of the machine follows.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &ProStore::displayParametersChanged);
        connect(app, &QGuiApplication::screenRemoved, this, &ProStore::displayParametersChanged);
    }

    if (prefs_.pairingIntent == PairingIntent::granted && prefs_.mirrorToPhone && isCompanionEnabled()) {
        deps_.companion->startBrowsing();
        deps_.cloudMirror->start();
        publishPresence();
    }
}

ProStore::~ProStore()
{
    *alive_ = false;
    if (focusTimer_)
        deps_.scheduler->cancel(focusTimer_);
    if (ackPollTimer_)
        deps_.scheduler->cancel(ackPollTimer_);
    if (deps_.companion) {
        deps_.companion->helloProvider = nullptr;
        deps_.companion->onPhonePaired = nullptr;
        deps_.companion->onAcknowledged = nullptr;
    }
}

double ProStore::wallNow() const
{
    if (deps_.wallClock)
        return deps_.wallClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void ProStore::loadConnectedPaths()
{
    std::map<std::string, std::string> paths;
    for (StudioAgent agent : kAllStudioAgents) {
        if (!prefs_.connectedAgentIDs.count(raw(agent)))
            continue;
        if (auto path = deps_.hooks->configPath(agent))
            paths[raw(agent)] = *path;
    }
    connectedPaths_ = std::move(paths);
    emit connectedPathsChanged();
}

void ProStore::ensureMacID()
{
    if (!trimmedWhitespace(prefs_.macID).empty())
        return;
    prefs_.macID = newUUID();
    emit prefsChanged();
    savePrefsAsIs();
}

void ProStore::wireCompanionCallbacks()
{
    std::weak_ptr<bool> alive = alive_;
    deps_.companion->helloProvider = [this, alive]() {
        if (alive.expired() || !*alive.lock()) {
            CompanionControlFrame frame;
            frame.v = 1;
            frame.kind = CompanionControlKind::hello;
            using namespace std::chrono;
            frame.sentAtEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
            return frame;
        }
        return helloFrame();
    };
    deps_.companion->onPhonePaired = [this, alive](const PairedPhone& phone) {
        if (auto a = alive.lock(); a && *a)
            handlePhonePaired(phone);
    };
    deps_.companion->onAcknowledged = [this, alive](const std::string& id) {
        if (auto a = alive.lock(); a && *a)
            acknowledgedOnPhone(id);
    };
}

void ProStore::displayParametersChanged()
{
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

void ProStore::refreshLaunchAtLogin()
{
    const bool enabled = deps_.desktop->isLoginItemEnabled();
    if (enabled == launchAtLoginEnabled_)
        return;
    launchAtLoginEnabled_ = enabled;
    emit launchAtLoginEnabledChanged();
}

void ProStore::checkForUpdates()
{
    if (deps_.updater)
        deps_.updater->checkForUpdates();
}

void ProStore::startUpdaterIfPresent()
{
    if (deps_.updater && deps_.updater->hasController())
        deps_.updater->start();
}

// MARK: - Published setters

QStringList ProStore::pulsingAgentList() const
{
    QStringList out;
    for (const auto& key : pulsingAgents_)
        out << QString::fromStdString(key);
    return out;
}

namespace {
QVariant jsonToVariant(const nlohmann::json& j)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(j.dump())).toVariant();
}
} // namespace

QVariantMap ProStore::prefsMap() const
{
    return jsonToVariant(nlohmann::json(prefs_)).toMap();
}

QVariant ProStore::lastSignalValue() const
{
    if (!lastSignal_)
        return {};
    return jsonToVariant(nlohmann::json(*lastSignal_));
}

QVariant ProStore::roomRequestValue() const
{
    if (!roomRequest_)
        return {};
    return QVariantMap{{QStringLiteral("id"), QString::fromStdString(roomRequest_->id)},
                       {QStringLiteral("raw"), QString::fromStdString(roomRequest_->raw)}};
}

QVariantMap ProStore::connectedPathsMap() const
{
    QVariantMap out;
    for (const auto& [key, path] : connectedPaths_)
        out.insert(QString::fromStdString(key), QString::fromStdString(path));
    return out;
}

QStringList ProStore::detectedAgentList() const
{
    QStringList out;
    for (StudioAgent agent : detectedAgents_)
        out << QString::fromStdString(raw(agent));
    return out;
}

void ProStore::setLaunchedByURL(bool value)
{
    if (launchedByURL_ == value)
        return;
    launchedByURL_ = value;
    emit launchedByURLChanged();
}

void ProStore::setViewingCompanionRoom(bool value)
{
    if (isViewingCompanionRoom_ == value)
        return;
    isViewingCompanionRoom_ = value;
    emit isViewingCompanionRoomChanged();
}

void ProStore::setHolding(bool value)
{
    if (isHoldingSignal_ == value)
        return;
    isHoldingSignal_ = value;
    emit isHoldingSignalChanged();
}

void ProStore::setDemoHolding(bool value)
{
    if (isDemoHolding_ == value)
        return;
    isDemoHolding_ = value;
    emit isDemoHoldingChanged();
}

void ProStore::setToast(std::optional<std::string> value)
{
    toast_ = std::move(value);
    emit toastChanged();
}

void ProStore::showToast(const std::string& text)
{
    const std::string token = newUUID();
    toastToken_ = token;
    setToast(text);
    std::weak_ptr<bool> alive = alive_;
    deps_.scheduler->schedule(kToastSeconds, [this, alive, token]() {
        if (auto a = alive.lock(); !a || !*a)
            return;
        if (toastToken_ == token)
            setToast(std::nullopt);
    });
}

// MARK: - Saving

void ProStore::publishPrefs(ProPreferences value)
{
    prefs_ = std::move(value);
    emit prefsChanged();
}

bool ProStore::savePrefsAsIs()
{
    std::error_code ec;
    prefs_.save(prefsURL_, ec);
    if (!ec)
        return true;
    showToast(kSaveFailed);
    return false;
}

bool ProStore::updatePrefs(const std::function<void(ProPreferences&)>& change)
{
    ProPreferences copy = prefs_;
    change(copy);
    copy.normalize();
    publishPrefs(std::move(copy));
    return savePrefsAsIs();
}

LastSignal ProStore::makeRecord(std::optional<StudioAgent> agent, const std::string& label, VeskEventKind event,
                                const std::string& paletteName, std::vector<AuraSurface> surfaces,
                                DeliveryOutcome outcome, const std::optional<std::string>& session,
                                const std::optional<std::string>& note) const
{
    LastSignal record;
    record.id = QUuid::createUuid();
    record.agent = agent;
    record.agentLabel = label;
    record.event = event;
    record.paletteName = paletteName;
    record.surfaces = std::move(surfaces);
    record.date = wallNow() - kReferenceDateOffset;
    record.outcome = outcome;
    record.session = session;
    record.warningNote = note;
    return record;
}

void ProStore::recordLastSignal(LastSignal record)
{
    lastSignal_ = std::move(record);
    emit lastSignalChanged();
    // Best effort: the record stays published even when it cannot be written.
    saveLastSignal(*lastSignal_, lastSignalURL_);
}

// MARK: - Names, rules, palettes

std::optional<CustomAgent> ProStore::customAgent(const std::string& id) const
{
    for (const auto& agent : prefs_.customAgents) {
        if (agent.id == id)
            return agent;
    }
    return std::nullopt;
}

EventRule ProStore::eventRule(VeskEventKind event) const
{
    auto it = prefs_.eventRules.find(raw(event));
    if (it != prefs_.eventRules.end())
        return it->second;
    return EventRule::defaultRule(event, prefs_.activeSurfaces);
}

std::string ProStore::agentLabel(const std::string& key, std::optional<StudioAgent> agent) const
{
    if (agent) {
        switch (*agent) {
        case StudioAgent::antigravity: return "Antigravity";
        case StudioAgent::hermes: return "Hermes";
        case StudioAgent::claude: return "Claude Code";
        case StudioAgent::codex: return "Codex";
        case StudioAgent::cursor: return "Grok Build";
        case StudioAgent::gemini: return "Gemini CLI";
        case StudioAgent::opencode: return "OpenCode";
        }
    }
    const std::string slug = agentSlug(key);
    if (!slug.empty()) {
        if (auto custom = customAgent(slug))
            return custom->displayName;
    }
    static const std::map<std::string, std::string> kCanonicalLabels{
        {"antigravity", "Antigravity"}, {"hermes", "Hermes"},  {"claude", "Claude"},       {"codex", "Codex"},
        {"gemini", "Gemini"},           {"grok", "Grok"},      {"approval", "Attention"}, {"error", "Error"}};
    auto it = kCanonicalLabels.find(canonicalAgentID(key));
    if (it != kCanonicalLabels.end())
        return it->second;
    return capitalizedWords(key);
}

std::string ProStore::agentPaletteOverride(StudioAgent agent) const
{
    auto it = prefs_.agentPaletteOverrides.find(raw(agent));
    if (it != prefs_.agentPaletteOverrides.end())
        return it->second;
    return defaultAgentPalette(agent);
}

std::vector<std::string> ProStore::resolvedAgentColors(StudioAgent agent) const
{
    std::string palette = agentPaletteOverride(agent);
    if (palette == "custom") {
        auto it = prefs_.agentCustomColors.find(raw(agent));
        auto colors = normalizedHexColors(it == prefs_.agentCustomColors.end() ? std::vector<std::string>{}
                                                                                  : it->second);
        if (colors.size() >= 2) {
            if (colors.size() > 6)
                colors.resize(6);
            return colors;
        }
        palette = defaultAgentPalette(agent);
    }
    return paletteColors(palette, prefs_.customColors);
}

std::vector<std::string> ProStore::resolvedCustomColors(const CustomAgent& custom) const
{
    if (custom.paletteID == "custom") {
        auto colors = normalizedHexColors(custom.customColors);
        if (colors.size() < 2)
            return {"#38BDF8", "#A855F7"};
        if (colors.size() > 6)
            colors.resize(6);
        return colors;
    }
    return paletteColors(custom.paletteID, prefs_.customColors);
}

std::string ProStore::rulePaletteID(VeskEventKind event, std::optional<StudioAgent> agent) const
{
    const EventRule rule = eventRule(event);
    if (rule.paletteID != "agent")
        return rule.paletteID;
    if (!agent)
        return "hermes";
    auto it = prefs_.agentPaletteOverrides.find(raw(*agent));
    if (it != prefs_.agentPaletteOverrides.end())
        return it->second;
    return defaultAgentPalette(*agent);
}

std::optional<std::string> ProStore::agentForBundle(const std::string& agentKey,
                                                    const std::optional<std::string>& bundleIdentifier) const
{
    if (bundleIdentifier) {
        std::string trimmed = trimmedWhitespace(*bundleIdentifier);
        if (!trimmed.empty())
            return trimmed;
    }
    const std::string key = trimmedLowercased(agentKey);
    if (key == "hermes")
        return std::string("com.nousresearch.hermes");
    if (key == "antigravity")
        return std::string("com.google.antigravity");
    if (key == "cursor")
        return std::string("com.todesktop.230313mzl4w4u92");
    return std::nullopt;
}

std::vector<AuraSurface> ProStore::requestedSurfaces(const std::set<AuraSurface>& set)
{
    std::vector<AuraSurface> out;
    for (AuraSurface s : {AuraSurface::notch, AuraSurface::bezel, AuraSurface::window, AuraSurface::pointer}) {
        if (set.count(s))
            out.push_back(s);
    }
    return out;
}

std::optional<std::string> ProStore::surfaceWarningNote(const std::set<AuraSurface>& active,
                                                        const std::vector<AuraSurface>& missing,
                                                        const std::vector<AuraSurface>& requested,
                                                        VeskEventKind event)
{
    if (active.empty())
        return std::nullopt;
    if (!missing.empty()) {
        std::string names;
        for (AuraSurface s : missing) {
            if (!names.empty())
                names += ", ";
            names += surfaceName(s);
        }
        return names + " " + (missing.size() == 1 ? "is" : "are") + " off in Surfaces";
    }
    if (!requested.empty())
        return std::nullopt;
    return "No surfaces selected for " + eventWord(event) + " in Events";
}

std::set<AuraSurface> ProStore::defaultActiveSurfaces() const
{
    if (deps_.desktop->anyScreenHasNotch())
        return {AuraSurface::notch, AuraSurface::pointer};
    return {AuraSurface::bezel, AuraSurface::pointer};
}

bool ProStore::isPresentingOrInMeeting() const
{
    const Environment env = deps_.environment ? deps_.environment() : processEnvironment();
    if (OverlayEtiquette::isPresenting(env, [this] { return deps_.desktop->isPresentingSystem(); }))
        return true;
    const auto bundle = deps_.desktop->frontmostBundleIdentifier();
    if (!bundle)
        return false;
    static const std::set<std::string> kMeetingApps{"us.zoom.xos",         "com.microsoft.teams",
                                                    "com.microsoft.teams2", "com.apple.facetime",
                                                    "com.webex.meetingmanager", "com.cisco.webexmeetings"};
    return kMeetingApps.count(lowercased(*bundle)) != 0;
}

std::optional<std::uint32_t> ProStore::studioWindowTarget(const std::vector<AuraSurface>& surfaces,
                                                          SignalOrigin origin,
                                                          const std::optional<std::string>& bundleIdentifier,
                                                          const std::optional<std::string>& termProgram) const
{
    if (contains(surfaces, AuraSurface::window)) {
        if (origin == SignalOrigin::studio && studioWindowNumber_) {
            if (auto number = studioWindowNumber_(); number && *number > 0)
                return number;
        }
        return deps_.desktop->chooseWindow(bundleIdentifier, termProgram, /*windowRequired=*/true).value_or(0u);
    }
    if (origin == SignalOrigin::external && contains(surfaces, AuraSurface::pointer))
        return deps_.desktop->chooseWindow(bundleIdentifier, termProgram, /*windowRequired=*/false);
    return std::nullopt;
}

// MARK: - Signal intake

void ProStore::handleSignalURL(const std::string& url)
{
    handleSignalURL(QUrl(QString::fromStdString(url)));
}

void ProStore::handleSignalURL(const QUrl& url)
{
    const SignalURL parsed = parseSignalURL(url);
    if (parsed.kind == SignalURL::Kind::ignored)
        return;
    if (parsed.kind == SignalURL::Kind::clear) {
        clearSignals(parsed.clear);
        return;
    }
    const SignalRequest& s = parsed.signal;
    if (!s.event) {
        const std::string note = "Unknown event '" + s.rejectedEventWord + "' — signal ignored";
        recordLastSignal(makeRecord(s.agent, agentLabel(s.agentKey, s.agent), VeskEventKind::done,
                                    paletteDisplayName(prefs_.selectedPaletteID), {}, DeliveryOutcome::unavailable,
                                    s.session, note));
        showToast(note);
        return;
    }
    const VeskEventKind event = *s.event;

    std::optional<std::string> surfaceNote;
    if (s.unknownSurfaceValue)
        surfaceNote = "Unknown surface '" + *s.unknownSurfaceValue + "' — used your defaults";
    std::optional<std::string> paletteNote;
    if (s.unknownPaletteValue) {
        paletteNote = "Unknown palette '" + *s.unknownPaletteValue + "' — used " +
                      paletteDisplayName(rulePaletteID(event, s.agent));
    }

    if (s.agent) {
        if (s.fromHook)
            noteHookSignal(*s.agent);
    } else {
        registerCustomAgentFromURL(s.agentKey, s.name, s.palette, s.colors, s.fromHook);
    }

    SignalDelivery d;
    d.agentKey = s.agentKey;
    d.event = event;
    d.surfaces = s.surfaces;
    d.palette = s.palette;
    d.colors = s.colors;
    d.durationMs = s.durationMs;
    d.origin = SignalOrigin::external;
    d.delegated = s.delegated;
    d.session = s.session;
    d.urlNote = joinNotes({surfaceNote, paletteNote});
    d.bundleIdentifier = s.bundleIdentifier;
    d.termProgram = s.termProgram;
    d.fromHook = s.fromHook;
    deliverSignal(d);
}

void ProStore::noteHookSignal(StudioAgent agent)
{
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) {
        p.connectedAgentIDs.insert(key);
        p.pendingRestartAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
    });
}

void ProStore::registerCustomAgentFromURL(const std::string& key, const std::optional<std::string>& name,
                                          const std::optional<std::string>& palette,
                                          const std::optional<std::vector<std::string>>& colors, bool fromHook)
{
    const std::string slug = agentSlug(key);
    if (slug.empty())
        return;
    std::optional<CustomAgent> existing = customAgent(slug);
    if (!name && !fromHook && !existing)
        return;

    CustomAgent agent;
    if (existing) {
        agent = *existing;
        if (fromHook)
            agent.promptCopied = false;
        if (agent.displayName.empty() && name)
            agent.displayName = *name;
    } else {
        agent.id = slug;
        agent.displayName = name ? *name : displayNameFromSlug(slug);
        const auto given = normalizedHexColors(colors.value_or(std::vector<std::string>{}));
        if (given.size() >= 2) {
            agent.paletteID = "custom";
            agent.customColors.assign(given.begin(), given.begin() + std::min<std::size_t>(6, given.size()));
        } else {
            agent.paletteID = palette.value_or("hermes");
            agent.customColors = {"#38BDF8", "#A855F7"};
        }
        agent.symbolName = "terminal";
        agent.isLive = false;
        agent.promptCopied = false;
    }
    const CustomAgent normalized = agent.normalized();
    updatePrefs([&](ProPreferences& p) {
        auto it = std::find_if(p.customAgents.begin(), p.customAgents.end(),
                               [&](const CustomAgent& c) { return c.id == normalized.id; });
        if (it != p.customAgents.end())
            *it = normalized;
        else
            p.customAgents.push_back(normalized);
    });
}

void ProStore::clearSignals(const ClearRequest& request)
{
    if (!request.fromHook) {
        pending_.reset();
        sleepDeferredSignal_.reset();
        stopFocusTimer();
        dismissHold();
        return;
    }
    // A hook only withdraws approval glows, of the agent it names (any agent when it names none). Keys are
    // compared by identity, so a hold stored under a raw key matches a request naming its slug or alias.
    const std::optional<std::string> named = request.agent ? std::optional(agentMatchKey(*request.agent))
                                                           : std::nullopt;
    auto matches = [&](const std::string& key) { return !named || *named == agentMatchKey(key); };
    if (pending_ && pending_->event == VeskEventKind::approval && matches(pending_->agentKey)) {
        pending_.reset();
        stopFocusTimer();
    }
    if (sleepDeferredSignal_ && sleepDeferredSignal_->event == VeskEventKind::approval &&
        matches(sleepDeferredSignal_->agentKey)) {
        sleepDeferredSignal_.reset();
    }
    if (activeHoldSignature_ && activeHoldSignature_->event == VeskEventKind::approval &&
        matches(activeHoldSignature_->agentKey)) {
        dismissHold();
    }
}

// MARK: - Delivery policy

void ProStore::deliverSignal(const SignalDelivery& in)
{
    // 1. The agent.
    const std::optional<StudioAgent> agent = studioAgentForKey(in.agentKey);
    std::string resolvedKey;
    std::optional<CustomAgent> custom;
    if (agent) {
        resolvedKey = raw(*agent);
    } else {
        const std::string slug = agentSlug(in.agentKey);
        if (!slug.empty())
            custom = customAgent(slug);
        resolvedKey = custom ? custom->id : trimmedLowercased(in.agentKey);
    }

    // 2. Label and rule.
    const std::string label = agentLabel(in.agentKey, agent);
    const EventRule rule = eventRule(in.event);

    // 3. Muting.
    if (!in.bypassPolicy) {
        std::optional<std::string> mute;
        if (!prefs_.isEnabled)
            mute = "Vesk is paused";
        else if (!rule.enabled)
            mute = eventWord(in.event) + " signals are off in Events";
        if (mute) {
            recordLastSignal(makeRecord(agent, label, in.event, paletteDisplayName(rulePaletteID(in.event, agent)),
                                        {}, DeliveryOutcome::muted, in.session, joinNotes({in.urlNote, mute})));
            return;
        }
        if (in.origin == SignalOrigin::external && in.event == VeskEventKind::done &&
            prefs_.cadence != SignalCadence::lively) {
            if (in.delegated) {
                mute = std::string(prefs_.cadence == SignalCadence::calm ? "Calm" : "Quiet") +
                       " kept a delegated helper quiet";
            } else if (prefs_.cadence == SignalCadence::calm && lastExternalDoneAt_ &&
                       now() - *lastExternalDoneAt_ < kCalmCooldownSeconds) {
                mute = "Calm cooldown — a cue just played";
            }
            if (mute) {
                recordLastSignal(makeRecord(agent, label, VeskEventKind::done,
                                            paletteDisplayName(prefs_.selectedPaletteID), {},
                                            DeliveryOutcome::muted, in.session, mute));
                return;
            }
        }
    }

    // 4. Palette and colours.
    std::string paletteID;
    std::optional<std::vector<std::string>> colors;
    const auto given = normalizedHexColors(in.colors.value_or(std::vector<std::string>{}));
    if (given.size() >= 2) {
        colors = std::vector<std::string>(given.begin(), given.begin() + std::min<std::size_t>(6, given.size()));
        paletteID = "custom";
    } else if (in.palette) {
        paletteID = *in.palette;
    } else if (rule.paletteID != "agent") {
        paletteID = rule.paletteID;
    } else if (agent) {
        paletteID = agentPaletteOverride(*agent);
        if (paletteID == "custom")
            colors = resolvedAgentColors(*agent);
    } else if (custom) {
        paletteID = custom->paletteID;
        if (paletteID == "custom")
            colors = resolvedCustomColors(*custom);
    } else {
        const std::string lowered = lowercased(in.agentKey);
        paletteID = PaletteChoice::lookup(lowered) ? lowered : std::string("hermes");
    }

    // 5. Surfaces.
    const std::vector<AuraSurface> requested =
        requestedSurfaces(in.surfaces ? surfaceSet(*in.surfaces) : rule.surfaces);
    const std::set<AuraSurface> active = (prefs_.hasCompletedOnboarding || !prefs_.activeSurfaces.empty())
                                             ? prefs_.activeSurfaces
                                             : defaultActiveSurfaces();
    std::vector<AuraSurface> finalSurfaces;
    std::vector<AuraSurface> missing;
    for (AuraSurface s : requested) {
        if (active.count(s))
            finalSurfaces.push_back(s);
        else if (prefs_.hasCompletedOnboarding)
            missing.push_back(s);
    }
    const std::optional<std::string> note =
        joinNotes({in.urlNote, surfaceWarningNote(active, missing, requested, in.event)});

    // 6. The palette's name.
    const std::string paletteName = paletteDisplayName(paletteID);

    // 7. Nothing to light.
    if (finalSurfaces.empty()) {
        recordLastSignal(makeRecord(agent, label, in.event, paletteName, {}, DeliveryOutcome::noSurface, in.session,
                                    note));
        if (in.origin == SignalOrigin::studio)
            showToast(kNoSurfaceToast);
        return;
    }

    // 8. The resolved signal.
    const bool external = in.origin == SignalOrigin::external;
    PendingSignal signal;
    signal.agent = agent;
    signal.agentKey = resolvedKey;
    signal.agentLabel = label;
    signal.event = in.event;
    signal.paletteID = paletteID;
    signal.colors = colors;
    signal.paletteName = paletteName;
    signal.surfaces = finalSurfaces;
    signal.durationMs = in.durationMs ? *in.durationMs : (in.useGlobalDefaults ? prefs_.durationMs : rule.durationMs);
    signal.hapticsEnabled = prefs_.hapticsEnabled && (in.useGlobalDefaults || rule.hapticsEnabled);
    signal.origin = in.origin;
    signal.mirrorOverride = in.mirrorOverride;
    signal.awaitCompanionDiscovery = in.awaitCompanionDiscovery;
    signal.holdUntilFocused = external && ((rule.holdUntilFocused && contains(finalSurfaces, AuraSurface::window)) ||
                                           contains(finalSurfaces, AuraSurface::pointer));
    signal.pointerHolds = external && contains(finalSurfaces, AuraSurface::pointer);
    signal.session = in.session;
    signal.warningNote = note;
    signal.bundleIdentifier = agentForBundle(resolvedKey, in.bundleIdentifier);
    signal.termProgram = in.termProgram;
    signal.fromHook = in.fromHook;

    // 9. Test roads play at once.
    if (in.bypassPolicy) {
        playGlow(signal);
        return;
    }

    // 10. Asleep or locked: held until the machine is awake and unlocked.
    if (external && isSystemAsleepOrLocked()) {
        sleepDeferredSignal_ = signal;
        recordLastSignal(makeRecord(agent, label, in.event, paletteName, finalSurfaces, DeliveryOutcome::deferred,
                                    in.session, std::string("Held while Mac is asleep or locked")));
        return;
    }

    // 11. A presentation or meeting in front, in the quiet cadence.
    if (prefs_.cadence == SignalCadence::focusQuiet && isPresentingOrInMeeting()) {
        pending_ = signal;
        recordLastSignal(makeRecord(agent, label, in.event, paletteName, finalSurfaces, DeliveryOutcome::deferred,
                                    in.session, note));
        startFocusTimer();
        return;
    }

    // 12. Play.
    playGlow(signal);
}

// MARK: - Deferral

void ProStore::startFocusTimer()
{
    if (focusTimer_)
        return;
    std::weak_ptr<bool> alive = alive_;
    focusTimer_ = deps_.scheduler->scheduleRepeating(
        kFocusIntervalSeconds,
        [this, alive]() {
            if (auto a = alive.lock(); a && *a)
                focusTick();
        },
        kFocusToleranceSeconds);
}

void ProStore::stopFocusTimer()
{
    if (!focusTimer_)
        return;
    deps_.scheduler->cancel(focusTimer_);
    focusTimer_ = 0;
}

void ProStore::focusTick()
{
    if (!pending_) {
        stopFocusTimer();
        return;
    }
    if (isPresentingOrInMeeting())
        return;
    PendingSignal signal = std::move(*pending_);
    pending_.reset();
    stopFocusTimer();
    playGlow(signal);
}

// MARK: - Play step

void ProStore::playGlow(const PendingSignal& signal)
{
    const bool external = signal.origin == SignalOrigin::external;
    if (external && isDemoHolding_)
        stopDemo();

    HoldSignature signature{signal.agentKey, signal.event,   signal.paletteID,
                            signal.colors,   signal.surfaces, prefs_.displayTarget};

    // An identical held "done" glow is refreshed instead of replayed.
    if (external && signal.event == VeskEventKind::done && signal.holdUntilFocused && isHoldingSignal_ &&
        deps_.playback->isActive() && activeHoldSignature_ && *activeHoldSignature_ == signature) {
        lastExternalDoneAt_ = now();
        if (signal.fromHook)
            confirmDelivery(signal);
        recordLastSignal(makeRecord(signal.agent, signal.agentLabel, VeskEventKind::done, signal.paletteName,
                                    signal.surfaces, DeliveryOutcome::delivered, signal.session,
                                    signal.warningNote));
        return;
    }

    holdToken_.reset();
    activeHoldSignature_.reset();
    setHolding(false);

    const std::vector<std::string> colors =
        signal.colors ? *signal.colors : paletteColors(signal.paletteID, prefs_.customColors);

    GlowOptions options({
        .colorHex = colors.empty() ? std::string(kFallbackColor) : colors.front(),
        .colors = colors,
        .durationMs = signal.durationMs,
        .cornerRadius = 18,
        .display = prefs_.displayTarget,
        .hold = signal.holdUntilFocused,
        .agent = signal.agentKey,
        .motionStyle = signal.event == VeskEventKind::approval ? AuraMotionStyle::approval
                       : signal.event == VeskEventKind::error  ? AuraMotionStyle::error
                                                               : AuraMotionStyle::completion,
        .hapticsEnabled = signal.hapticsEnabled,
        .shape = signal.surfaces.empty()                         ? AuraShape::bezel
                 : signal.surfaces.front() == AuraSurface::notch   ? AuraShape::notch
                 : signal.surfaces.front() == AuraSurface::pointer ? AuraShape::pointer
                                                                   : AuraShape::bezel,
        .surfaces = signal.surfaces,
        .targetWindowID =
            studioWindowTarget(signal.surfaces, signal.origin, signal.bundleIdentifier, signal.termProgram),
    });

    CompanionSignalPacket packet;
    packet.id = newUUID();
    packet.agent = signal.agentKey;
    packet.event = raw(signal.event);
    packet.paletteID = signal.paletteID;
    packet.colors = colors;
    packet.durationMs = static_cast<int>(signal.durationMs);
    packet.sentAtEpoch = wallNow();
    packet.senderMacName = macDisplayName();
    packet.session = signal.session;
    holdPacketID_ = (signal.holdUntilFocused && !signal.pointerHolds) ? std::optional(packet.id) : std::nullopt;

    bool noPhone = true;
    if ((prefs_.mirrorToPhone || signal.mirrorOverride) && isCompanionEnabled()) {
        deps_.cloudMirror->publish(packet);
        const int reached =
            deps_.companion->broadcast(packet, signal.awaitCompanionDiscovery ? kDiscoveryWaitSeconds : 0.0);
        noPhone = reached == 0;
    }

    const std::string deliveryToken = newUUID();
    activeDeliveryToken_ = deliveryToken;
    std::weak_ptr<bool> alive = alive_;
    auto onUnavailable = [this, alive, signal, deliveryToken]() {
        if (auto a = alive.lock(); a && *a)
            glowUnavailable(signal, deliveryToken);
    };

    bool started = false;
    if (signal.holdUntilFocused) {
        const std::string holdToken = newUUID();
        holdToken_ = holdToken;
        started = deps_.playback->play(
            options, true, signal.pointerHolds,
            [this, alive, holdToken]() {
                if (auto a = alive.lock(); a && *a)
                    holdCompleted(holdToken);
            },
            onUnavailable, signal.pointerHolds ? kInteractionHoldLimitSeconds : kFocusHoldLimitSeconds);
        if (started) {
            setHolding(true);
            activeHoldSignature_ = signature;
            if (!signal.pointerHolds)
                startAckPoll(packet.id);
        }
    } else {
        started = deps_.playback->play(options, false, false, nullptr, onUnavailable, kFocusHoldLimitSeconds);
    }

    recordLastSignal(makeRecord(signal.agent, signal.agentLabel, signal.event, signal.paletteName, signal.surfaces,
                                started ? DeliveryOutcome::delivered : DeliveryOutcome::unavailable, signal.session,
                                signal.warningNote));

    if (!started) {
        holdPacketID_.reset();
        cancelAckPoll();
        showToast(kUnavailableToast);
        return;
    }

    if (external && signal.event == VeskEventKind::done)
        lastExternalDoneAt_ = now();
    if (signal.hapticsEnabled) {
        switch (signal.event) {
        case VeskEventKind::done: deps_.desktop->playDoneHaptic(); break;
        case VeskEventKind::approval: deps_.desktop->playTrackpadCue(HapticCue::approval); break;
        case VeskEventKind::error: deps_.desktop->playTrackpadCue(HapticCue::error); break;
        }
    }
    deps_.scheduler->schedule(kConfirmDelaySeconds, [this, alive, signal, deliveryToken]() {
        if (auto a = alive.lock(); !a || !*a)
            return;
        if (activeDeliveryToken_ == deliveryToken)
            confirmDelivery(signal);
    });
    if (noPhone && signal.mirrorOverride) {
        showToast(signal.awaitCompanionDiscovery
                      ? "Glow shown on this Mac · Looking for your iPhone on Wi-Fi…"
                      : "Glow shown on this Mac · No iPhone running Vivad Ozuv found on Wi-Fi.");
    }
}

void ProStore::confirmDelivery(const PendingSignal& signal)
{
    if (signal.fromHook) {
        if (signal.agent)
            markAgentHeard(*signal.agent);
        else
            markCustomAgentHeard(signal.agentKey);
    }
    if (signal.origin == SignalOrigin::external && signal.event == VeskEventKind::done)
        lastExternalDoneAt_ = now();
    markGlowTested();
    if (signal.agent)
        pulseAgentCard(raw(*signal.agent));
    else
        pulseAgentCard(signal.agentKey);
}

void ProStore::markGlowTested()
{
    if (prefs_.hasTestedGlow)
        return;
    updatePrefs([](ProPreferences& p) { p.hasTestedGlow = true; });
}

void ProStore::markAgentHeard(StudioAgent agent)
{
    const bool firstVerified = prefs_.verifiedAgentIDs.empty();
    const std::string key = raw(agent);
    updatePrefs([&](ProPreferences& p) {
        p.verifiedAgentIDs.insert(key);
        p.connectedAgentIDs.insert(key);
        p.pendingRestartAgentIDs.erase(key);
        p.wiredViaAskAgentIDs.erase(key);
    });
    if (firstVerified && !prefs_.hasShownLoginNudge && !launchAtLoginEnabled_)
        considerLoginNudge();
}

void ProStore::markCustomAgentHeard(const std::string& key)
{
    const std::string slug = agentSlug(key);
    if (slug.empty())
        return;
    auto existing = customAgent(slug);
    if (!existing)
        return;
    const bool wasLive = existing->isLive;
    CustomAgent agent = *existing;
    agent.isLive = true;
    agent.promptCopied = false;
    const CustomAgent normalized = agent.normalized();
    const bool saved = updatePrefs([&](ProPreferences& p) {
        auto it = std::find_if(p.customAgents.begin(), p.customAgents.end(),
                               [&](const CustomAgent& c) { return c.id == slug; });
        if (it != p.customAgents.end())
            *it = normalized;
    });
    if (!wasLive) {
        // A failed save keeps its error message on screen.
        if (saved)
            showToast(normalized.displayName + " connected and live.");
        considerLoginNudge();
    }
}

void ProStore::considerLoginNudge()
{
    if (!prefs_.hasCompletedOnboarding || prefs_.hasShownLoginNudge || launchAtLoginEnabled_)
        return;
    std::weak_ptr<bool> alive = alive_;
    deps_.scheduler->schedule(kLoginNudgeDelaySeconds, [this, alive]() {
        if (auto a = alive.lock(); !a || !*a)
            return;
        const bool enabled = deps_.desktop->isLoginItemEnabled();
        if (enabled != launchAtLoginEnabled_) {
            launchAtLoginEnabled_ = enabled;
            emit launchAtLoginEnabledChanged();
        }
        if (prefs_.hasCompletedOnboarding && !prefs_.hasShownLoginNudge && !launchAtLoginEnabled_ &&
            !showLoginVictoryNudge_) {
            showLoginVictoryNudge_ = true;
            emit showLoginVictoryNudgeChanged();
        }
    });
}

void ProStore::pulseAgentCard(const std::string& key)
{
    if (key.empty())
        return;
    const std::string token = newUUID();
    pulseTokens_[key] = token;
    if (pulsingAgents_.insert(key).second)
        emit pulsingAgentsChanged();
    std::weak_ptr<bool> alive = alive_;
    deps_.scheduler->schedule(kPulseSeconds, [this, alive, key, token]() {
        if (auto a = alive.lock(); !a || !*a)
            return;
        auto it = pulseTokens_.find(key);
        if (it == pulseTokens_.end() || it->second != token)
            return;
        pulseTokens_.erase(it);
        if (pulsingAgents_.erase(key))
            emit pulsingAgentsChanged();
    });
}

void ProStore::holdCompleted(const std::string& holdToken)
{
    if (holdToken_ != holdToken)
        return;
    holdToken_.reset();
    activeHoldSignature_.reset();
    setHolding(false);
    holdPacketID_.reset();
    cancelAckPoll();
}

void ProStore::glowUnavailable(const PendingSignal& signal, const std::string& deliveryToken)
{
    if (activeDeliveryToken_ != deliveryToken)
        return;
    activeDeliveryToken_.reset();
    holdToken_.reset();
    activeHoldSignature_.reset();
    setHolding(false);
    holdPacketID_.reset();
    cancelAckPoll();
    lastExternalDoneAt_.reset();
    recordLastSignal(makeRecord(signal.agent, signal.agentLabel, signal.event, signal.paletteName, {},
                                DeliveryOutcome::unavailable, signal.session, signal.warningNote));
    if (signal.origin == SignalOrigin::studio)
        showToast(kUnavailableToast);
}

// MARK: - Acknowledgement

void ProStore::cancelAckPoll()
{
    ackPollToken_ = 0;
    if (ackPollTimer_) {
        deps_.scheduler->cancel(ackPollTimer_);
        ackPollTimer_ = 0;
    }
}

void ProStore::startAckPoll(const std::string& packetID)
{
    cancelAckPoll();
    if (!isCompanionEnabled() || !deps_.info.cloudEntitled)
        return;
    const std::uint64_t token = nextPollToken_++;
    ackPollToken_ = token;
    std::weak_ptr<bool> alive = alive_;
    ackPollTimer_ = deps_.scheduler->schedule(kAckFirstReadSeconds, [this, alive, token, packetID]() {
        if (auto a = alive.lock(); a && *a)
            ackPollRead(token, packetID, 0);
    });
}

void ProStore::ackPollRead(std::uint64_t pollToken, const std::string& packetID, int counter)
{
    ackPollTimer_ = 0;
    if (ackPollToken_ != pollToken)
        return;
    if (holdPacketID_ != packetID) {
        ackPollToken_ = 0;
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    deps_.cloudMirror->fetchAcknowledgedIDs({packetID}, [this, alive, pollToken, packetID,
                                                         counter](std::vector<std::string> acked) {
        if (auto a = alive.lock(); !a || !*a)
            return;
        if (ackPollToken_ != pollToken)
            return;
        if (!acked.empty()) {
            ackPollToken_ = 0;
            acknowledgedOnPhone(packetID);
            return;
        }
        if (counter >= kAckFurtherReads) {
            ackPollToken_ = 0;
            return;
        }
        ackPollTimer_ = deps_.scheduler->schedule(kAckReadIntervalSeconds, [this, alive, pollToken, packetID,
                                                                            counter]() {
            if (auto a = alive.lock(); a && *a)
                ackPollRead(pollToken, packetID, counter + 1);
        });
    });
}

void ProStore::acknowledgedOnPhone(const std::string& packetID)
{
    lastiPhoneAckAt_ = now();
    if (holdPacketID_ != packetID)
        return;
    holdPacketID_.reset();
    cancelAckPoll();
    dismissHold();
    showToast("Acknowledged on iPhone");
}

// MARK: - Sleep, lock, wake

void ProStore::systemWillSleep()
{
    asleep_ = true;
    enterQuiet();
}

void ProStore::screenDidLock()
{
    locked_ = true;
    enterQuiet();
}

void ProStore::systemDidWake()
{
    asleep_ = false;
    leaveQuiet();
}

void ProStore::screenDidUnlock()
{
    locked_ = false;
    leaveQuiet();
}

void ProStore::enterQuiet()
{
    stopDemo();
    cancelAckPoll();
    stopFocusTimer();
    deps_.playback->pauseForSleep();
}

void ProStore::leaveQuiet()
{
    // Still asleep or still locked: nothing comes back yet (never onto the lock screen).
    if (asleep_ || locked_)
        return;
    deps_.playback->resumeAfterWake();
    if (holdPacketID_ && isHoldingSignal_)
        startAckPoll(*holdPacketID_);

    if (!sleepDeferredSignal_) {
        if (pending_) {
            startFocusTimer();
            focusTick();
        }
    } else {
        PendingSignal signal = std::move(*sleepDeferredSignal_);
        sleepDeferredSignal_.reset();
        if (prefs_.cadence == SignalCadence::focusQuiet && isPresentingOrInMeeting()) {
            pending_ = std::move(signal);
            startFocusTimer();
        } else {
            playGlow(signal);
        }
    }

    if (isCompanionEnabled()) {
        if (prefs_.pairingIntent == PairingIntent::granted && (prefs_.mirrorToPhone || isViewingCompanionRoom_)) {
            deps_.companion->stop();
            deps_.companion->startBrowsing();
        }
        deps_.cloudMirror->publishPresence();
    }
}

void ProStore::dismissHold()
{
    holdToken_.reset();
    activeHoldSignature_.reset();
    setHolding(false);
    holdPacketID_.reset();
    cancelAckPoll();
    activeDeliveryToken_.reset();
    deps_.playback->dismissActive(true);
}

void ProStore::shutdownCompanion()
{
    deps_.cloudMirror->publishPresence();
    deps_.cloudMirror->cancelPresenceHeartbeat();
    deps_.companion->stop();
}

void ProStore::stopOnTerminate()
{
    holdToken_.reset();
    activeHoldSignature_.reset();
    setHolding(false);
    holdPacketID_.reset();
    cancelAckPoll();
    deps_.playback->dismissActive(false);
}

void ProStore::stopDemo()
{
    demoToken_ = newUUID();
    if (!isDemoHolding_)
        return;
    setDemoHolding(false);
    deps_.playback->dismissActive(true);
}

// MARK: - Menu and studio actions

void ProStore::testGlowFromMenu()
{
    if (isDemoHolding_)
        stopDemo();
    const EventRule rule = eventRule(VeskEventKind::done);
    const std::vector<AuraSurface> requested =
        requestedSurfaces(prefs_.activeSurfaces.empty() ? rule.surfaces : prefs_.activeSurfaces);
    const std::set<AuraSurface> active = (prefs_.hasCompletedOnboarding || !prefs_.activeSurfaces.empty())
                                             ? prefs_.activeSurfaces
                                             : defaultActiveSurfaces();
    std::vector<AuraSurface> finalSurfaces;
    std::vector<AuraSurface> missing;
    for (AuraSurface s : requested) {
        if (active.count(s))
            finalSurfaces.push_back(s);
        else if (prefs_.hasCompletedOnboarding)
            missing.push_back(s);
    }
    const auto note = surfaceWarningNote(active, missing, requested, VeskEventKind::done);
    const std::string paletteID = prefs_.selectedPaletteID;
    const std::string paletteName = paletteDisplayName(paletteID);
    const std::string label = agentLabel("hermes", StudioAgent::hermes);
    if (finalSurfaces.empty()) {
        recordLastSignal(makeRecord(StudioAgent::hermes, label, VeskEventKind::done, paletteName, {},
                                    DeliveryOutcome::noSurface, std::nullopt, note));
        showToast(kNoSurfaceToast);
        return;
    }
    PendingSignal signal;
    signal.agent = StudioAgent::hermes;
    signal.agentKey = "hermes";
    signal.agentLabel = label;
    signal.event = VeskEventKind::done;
    signal.paletteID = paletteID;
    signal.paletteName = paletteName;
    signal.surfaces = finalSurfaces;
    signal.durationMs = rule.durationMs;
    signal.hapticsEnabled = prefs_.hapticsEnabled;
    signal.origin = SignalOrigin::studio;
    signal.warningNote = note;
    signal.bundleIdentifier = agentForBundle("hermes", std::nullopt);
    playGlow(signal);
}

void ProStore::iPhoneLinkTestGlow(bool awaitDiscovery)
{
    if (isDemoHolding_)
        stopDemo();
    SignalDelivery d;
    d.agentKey = "hermes";
    d.event = VeskEventKind::done;
    d.surfaces = requestedSurfaces(prefs_.activeSurfaces);
    d.palette = prefs_.selectedPaletteID;
    d.useGlobalDefaults = true;
    d.bypassPolicy = true;
    d.origin = SignalOrigin::studio;
    d.mirrorOverride = true;
    d.awaitCompanionDiscovery = awaitDiscovery;
    deliverSignal(d);
}

void ProStore::setEnabled(bool enabled)
{
    updatePrefs([&](ProPreferences& p) { p.isEnabled = enabled; });
    if (!enabled) {
        pending_.reset();
        stopFocusTimer();
        dismissHold();
    }
}

void ProStore::openSetupGuide()
{
    updatePrefs([](ProPreferences& p) {
        p.onboardingStep = 0;
        p.hasCompletedOnboarding = false;
    });
    emit openStudioRequested();
}

void ProStore::resetToFirstRun()
{
    stopDemo();
    dismissHold();
    deps_.companion->stop();
    deps_.cloudMirror->cancelPresenceHeartbeat();
    setViewingCompanionRoom(false);
    for (StudioAgent agent : kAllStudioAgents)
        deps_.hooks->forgetAgentAccess(agent);
    connectedPaths_.clear();
    emit connectedPathsChanged();
    lastSignal_.reset();
    emit lastSignalChanged();
    std::error_code ec;
    std::filesystem::remove(lastSignalURL_, ec);
    if (!pulsingAgents_.empty()) {
        pulsingAgents_.clear();
        emit pulsingAgentsChanged();
    }
    if (showLoginVictoryNudge_) {
        showLoginVictoryNudge_ = false;
        emit showLoginVictoryNudgeChanged();
    }
    pending_.reset();
    sleepDeferredSignal_.reset();
    lastExternalDoneAt_.reset();
    setLaunchedByURL(false);
    stopFocusTimer();
    publishPrefs(ProPreferences::initialValue());
    ensureMacID();
    applyIconFinish();
    // A failed save keeps its error on screen rather than claiming success.
    if (savePrefsAsIs())
        showToast("Reset to first run.");
}

void ProStore::openStudioRoom(StudioRoom room)
{
    roomRequest_ = StudioRoomRequest{newUUID(), std::string(rawValue(room))};
    emit roomRequestChanged();
}

void ProStore::applyIconFinish()
{
    deps_.desktop->applyIconImage(iconResourceName(prefs_.iconFinish));
}

void ProStore::startCompanionLink()
{
    deps_.companion->startBrowsing();
    deps_.cloudMirror->start();
    publishPresence();
}

void ProStore::grantPairing()
{
    updatePrefs([](ProPreferences& p) { p.pairingIntent = PairingIntent::granted; });
    if (isCompanionEnabled())
        startCompanionLink();
}

void ProStore::setMirrorToPhone(bool on)
{
    updatePrefs([&](ProPreferences& p) {
        p.mirrorToPhone = on;
        if (on)
            p.pairingIntent = PairingIntent::granted;
    });
    if (!on)
        restartCompanion();
    else if (isCompanionEnabled())
        startCompanionLink();
}

int ProStore::sendLinkTest()
{
    const int pinged = deps_.companion->sendTestPing();
    if (deps_.companion->readyChannelCount() > 0) {
        showToast(pinged == 1 ? std::string("Link test sent to your iPhone.")
                              : "Link test sent to " + std::to_string(pinged) + " iPhones.");
    } else {
        const auto schema = deps_.cloudMirror->schemaState();
        if (deps_.cloudMirror->state() == CloudMirrorState::ready && schema != CloudSchemaState::recordTypeMissing &&
            schema != CloudSchemaState::indexMissing) {
            showToast("No iPhone on Wi-Fi — iCloud is active, so it still reaches your iPhone when it is away.");
        } else {
            showToast("No iPhone found on Wi-Fi — open Vivad Ozuv on your iPhone on the same Wi-Fi.");
        }
    }
    return pinged;
}

void ProStore::companionRoomClosure(std::function<void(std::string, std::string)> done)
{
    if (prefs_.pairingIntent != PairingIntent::granted)
        grantPairing();
    iPhoneLinkTestGlow(true);
    if (!deps_.companion->discoveredPhones().empty()) {
        if (done)
            done(wifiStatusLine(), iCloudStatusLine());
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    deps_.scheduler->schedule(kPhoneTestWaitSeconds, [this, alive, done = std::move(done)]() {
        if (auto a = alive.lock(); !a || !*a)
            return;
        if (done)
            done(wifiStatusLine(), iCloudStatusLine());
    });
}

// MARK: - Companion

std::vector<std::string> ProStore::activeSurfaceNames() const
{
    std::vector<std::string> names;
    for (AuraSurface s : requestedSurfaces(prefs_.activeSurfaces))
        names.push_back(raw(s));
    return names;
}

void ProStore::restartCompanion()
{
    if (isCompanionEnabled() && prefs_.pairingIntent == PairingIntent::granted &&
        (prefs_.mirrorToPhone || isViewingCompanionRoom_)) {
        deps_.companion->startBrowsing();
        deps_.cloudMirror->start();
    } else {
        deps_.companion->stop();
    }
}

void ProStore::publishPresence()
{
    deps_.cloudMirror->updatePresence(prefs_.macID, macDisplayName(), deps_.info.version, deps_.info.build,
                                      static_cast<int>(prefs_.connectedAgentIDs.size()), activeSurfaceNames());
}

std::string ProStore::macDisplayName() const
{
    const std::string name = trimmedWhitespace(deps_.desktop->localizedHostName());
    if (!name.empty())
        return name;
    return deps_.desktop->processHostName();
}

CompanionControlFrame ProStore::helloFrame() const
{
    CompanionControlFrame frame;
    frame.v = 1;
    frame.kind = CompanionControlKind::hello;
    frame.macID = prefs_.macID;
    frame.macName = macDisplayName();
    frame.agents = static_cast<int>(prefs_.connectedAgentIDs.size());
    frame.surfaces = activeSurfaceNames();
    frame.appVersion = deps_.info.version.empty() ? std::string("1.0") : deps_.info.version;
    frame.build = deps_.info.build.empty() ? std::string("1") : deps_.info.build;
    frame.nonce = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    frame.sentAtEpoch = wallNow();
    return frame;
}

void ProStore::handlePhonePaired(const PairedPhone& phone)
{
    if (!prefs_.hasEverPairedPhone) {
        const bool saved = updatePrefs([](ProPreferences& p) {
            p.hasEverPairedPhone = true;
            p.mirrorToPhone = true;
        });
        if (isCompanionEnabled())
            startCompanionLink();
        lastPresenceRefreshAt_ = now();
        deps_.cloudMirror->publishPresence();
        // A failed save keeps its error message on screen.
        if (saved)
            showToast("Paired with " + phone.name + " · Wi-Fi");
        return;
    }
    if (!lastPresenceRefreshAt_ || now() - *lastPresenceRefreshAt_ >= kPresenceRefreshSeconds) {
        lastPresenceRefreshAt_ = now();
        deps_.cloudMirror->publishPresence();
    }
    if (toast_ && toast_->find("No iPhone") != std::string::npos) {
        toastToken_ = newUUID();
        setToast(std::nullopt);
    }
}

std::string ProStore::wifiStatusLine() const
{
    const auto& c = *deps_.companion;
    if (c.localNetworkDenied())
        return "Wi-Fi: Local Network is off for Vivad Ozuv.";
    const auto paired = c.pairedPhones();
    if (c.readyChannelCount() > 0) {
        if (paired.empty())
            return "Wi-Fi: link open — test pulse sent.";
        std::string line = "Wi-Fi: delivered to " + paired.front().name;
        if (paired.front().rttMs)
            line += " · " + std::to_string(*paired.front().rttMs) + " ms";
        return line;
    }
    const auto found = c.discoveredPhones();
    if (found.empty())
        return "Wi-Fi: no iPhone found — open Vivad Ozuv on your iPhone on the same Wi-Fi.";
    const std::string count = found.size() == 1 ? std::string("1 iPhone") : std::to_string(found.size()) + " iPhones";
    return "Wi-Fi: found " + count + " — open Vivad Ozuv on iPhone to finish the pair.";
}

std::string ProStore::iCloudStatusLine() const
{
    switch (deps_.cloudMirror->state()) {
    case CloudMirrorState::ready: {
        const auto schema = deps_.cloudMirror->schemaState();
        if (schema == CloudSchemaState::recordTypeMissing || schema == CloudSchemaState::indexMissing)
            return "iCloud: needs one CloudKit Console schema deploy.";
        return "iCloud: active — away-from-desk delivery works.";
    }
    case CloudMirrorState::unavailableUnsigned: return "iCloud: needs a Developer-signed build.";
    case CloudMirrorState::checking: return "iCloud: checking…";
    case CloudMirrorState::noAccount: return "iCloud: sign in to iCloud to reach the iPhone away from Wi-Fi.";
    case CloudMirrorState::error: return "iCloud: unavailable right now.";
    }
    return "iCloud: unavailable right now.";
}

} // namespace vo
