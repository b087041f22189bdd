/*
 * Carries out what the agent views ask for: it runs a bridge flow or a clipboard copy, records the
 * outcome in the store and reports it by toast. A tool number from QML is first turned into a
 * StudioAgent; one that names no tool ends the action quietly or gets a neutral answer. Flows that
 * finish later hold a QPointer to this object, so a late completion does nothing once it is gone.
 * The colour methods exchange pairs of wells as hex texts and keep the user's saved custom colours
 * while catalogue palettes are browsed.
 */
#include "app/ui/agents/AgentActions.h"

#include "app/core/ModelNames.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/ProStore.h"
#include "app/ui/agents/AddAgentDecision.h"
#include "app/ui/agents/AgentBridge.h"
#include "app/ui/agents/AgentCardsModel.h"
#include "app/ui/agents/AgentColors.h"
#include "app/ui/agents/AgentToasts.h"
#include "app/ui/agents/AgentToolOf.h"
#include "app/ui/agents/AgentsRoomState.h"
#include "app/ui/agents/CustomAgentCardsModel.h"
#include "app/ui/agents/PaletteInfo.h"
#include "app/ui/agents/QuickFolderPanel.h"
#include "app/ui/store/EventKindOf.h"
#include "engine/RGB.h"

#include <QColor>
#include <QJSEngine>
#include <QPointer>

#include <filesystem>

namespace vo {

namespace {

std::string s(const QString& text) { return text.toStdString(); }

// The store answers lists as Qt lists; the rules here take standard ones.
std::vector<std::string> stdList(const QStringList& texts) {
    std::vector<std::string> out;
    for (const auto& text : texts) out.push_back(text.toStdString());
    return out;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

// A missing well becomes white and anything past the second is ignored, so callers can rely on a
// full pair: {"#112233"} gives "#112233" and "#FFFFFF", an empty list gives white twice.
std::pair<std::string, std::string> wellsOf(const QStringList& list) {
    return {list.size() > 0 ? s(list[0]) : std::string("#FFFFFF"),
            list.size() > 1 ? s(list[1]) : std::string("#FFFFFF")};
}

QStringList listOf(const std::pair<std::string, std::string>& wells) { return {q(wells.first), q(wells.second)}; }

QStringList listOf(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& text : texts) out << q(text);
    return out;
}

// The result has exactly two entries whatever the list's length, because wellsOf pads and cuts it
// first. The methods that save edited wells go through here, while those that answer a palette
// pick use wellsOf alone.
std::vector<std::string> hexesOf(const QStringList& wells) {
    const auto [a, b] = wellsOf(wells);
    return {drawnHex(a), drawnHex(b)};
}

} // namespace

// The three models are children of this object and are deleted with it. The store, the bridge and
// the folder panel are only referred to, so they must outlive it.
AgentActions::AgentActions(ProStore& store, AgentBridge& bridge, QuickFolderPanel* folderPanel, QObject* parent)
    : QObject(parent), store_(store), bridge_(bridge), folderPanel_(folderPanel),
      cards_(new AgentCardsModel(store, bridge, this)), customCards_(new CustomAgentCardsModel(store, this)),
      room_(new AgentsRoomState(store, this)) {
    // One connection serves connect, disconnect and profile sync alike: whatever changes a tool's
    // files only has to emit agentFilesChanged for the cards to read them again.
    connect(this, &AgentActions::agentFilesChanged, cards_, &AgentCardsModel::refresh);
}

AgentActions::~AgentActions() = default;

namespace {
// A QPointer turns null by itself when the instance is destroyed, so create() meets a null it can
// check instead of a dangling pointer when a test's instance has come and gone.
QPointer<AgentActions>& currentInstance() {
    static QPointer<AgentActions> instance;
    return instance;
}
} // namespace

void AgentActions::setInstance(AgentActions* actions) { currentInstance() = actions; }

// QML calls this when it first needs the singleton, so setInstance must have run by then;
// otherwise qFatal ends the program.
AgentActions* AgentActions::create(QQmlEngine*, QJSEngine*) {
    AgentActions* actions = currentInstance();
    if (!actions) qFatal("The agent actions must be installed before QML uses them");
    // Without explicit C++ ownership the QML engine would treat the singleton as its own and
    // delete it at shutdown, although C++ still owns it.
    QJSEngine::setObjectOwnership(actions, QJSEngine::CppOwnership);
    return actions;
}

QuickFolderPanel* AgentActions::folderPanelObject() const { return folderPanel_; }
AgentCardsModel* AgentActions::cardsObject() const { return cards_; }
CustomAgentCardsModel* AgentActions::customCardsObject() const { return customCards_; }
AgentsRoomState* AgentActions::roomObject() const { return room_; }

QVariantList AgentActions::palettes() const { return paletteInfoList(PaletteChoice::catalog()); }

QStringList AgentActions::symbolChoices() const {
    QStringList out;
    for (const auto& name : CustomAgent::symbolNames()) out << q(name);
    return out;
}

AgentPaletteState AgentActions::agentPaletteState(AgentTool::Kind tool) const {
    const auto agent = studioAgentOf(tool);
    return agent ? vo::agentPaletteState(store_.prefs(), *agent) : AgentPaletteState{};
}

bool AgentActions::sandboxed() const { return bridge_.isSandboxed(); }

// The answer gates everything a caller does after a copy. On failure the toast has already been
// shown here, so callers return without raising another and without recording anything.
bool AgentActions::copied(const std::string& text) {
    if (bridge_.copyText(text)) return true;
    store_.showToast(kCopyFailedToast);
    return false;
}

// --- the agent card ----------------------------------------------------------------------------------------------

void AgentActions::primaryAction(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    // The choice rests on the store's live state at the moment of the click, not on what the card
    // last displayed.
    if (store_.isAgentLive(*agent)) return testLink(tool);
    connectWith(*agent, false);
}

void AgentActions::connectAgent(AgentTool::Kind tool) {
    if (const auto agent = studioAgentOf(tool)) connectWith(*agent, false);
}

void AgentActions::chooseFolder(AgentTool::Kind tool) {
    if (const auto agent = studioAgentOf(tool)) connectWith(*agent, true);
}

// Shared by the plain connect and the folder choice, which differ only in the flag. The result is
// handled before connectFinished is emitted, so a view that reacts to the signal finds the store
// already updated.
void AgentActions::connectWith(StudioAgent agent, bool chooseFolder) {
    QPointer<AgentActions> self(this);
    bridge_.connect(agent, chooseFolder, [self, agent](const HookBridgeResult& result) {
        if (!self) return;
        self->handleConnectResult(agent, result);
        emit self->connectFinished(agentToolOf(agent), result);
    });
}

void AgentActions::handleConnectResult(StudioAgent agent, const HookBridgeResult& result) {
    switch (result.kind) {
    case HookBridgeResult::Kind::connected: {
        // Recorded before agentFilesChanged goes out, so cards that refresh on the signal already
        // see the tool as connected.
        store_.markAgentConnected(agent, q(result.path), result.legacyCLIDetected);
        emit agentFilesChanged();
        LinkOpenContext context;
        context.changed = result.changed;
        // Only the last path component goes into the toast: "/home/user/tool/config.yaml" is shown
        // as "config.yaml".
        context.fileName = std::filesystem::path(result.path).filename().string();
        context.profilesSynced = result.profilesSynced;
        context.allowlistUpdated = result.allowlistUpdated;
        context.allowlistFailed = result.allowlistFailed;
        QPointer<AgentActions> self(this);
        // The toast waits for the opener's answer because its text depends on whether the link was
        // accepted. The context is captured by value, since this function has returned by the time
        // a late answer comes, and the lambda is mutable so that it can fill in that last field of
        // its copy.
        bridge_.openTestSignal(agent, [self, agent, context](bool accepted) mutable {
            if (!self) return;
            context.accepted = accepted;
            self->store_.showToast(linkOpenToast(agent, context));
        });
        break;
    }
    case HookBridgeResult::Kind::failed: store_.showToast(result.message); break;
    case HookBridgeResult::Kind::disconnected:
    case HookBridgeResult::Kind::malformedFile:
    case HookBridgeResult::Kind::conflict:
    case HookBridgeResult::Kind::cancelled: break; // the bridge told the user itself, or there is nothing to tell
    }
}

void AgentActions::disconnectAgent(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    QPointer<AgentActions> self(this);
    // The bridge does not run this completion when the user cancels or when it refused and said so
    // itself, so disconnectFinished is not guaranteed to follow every call.
    bridge_.disconnect(*agent, [self, agent = *agent](const HookBridgeResult& result) {
        if (!self) return;
        self->handleDisconnectResult(agent, result);
        emit self->disconnectFinished(agentToolOf(agent), result);
    });
}

void AgentActions::handleDisconnectResult(StudioAgent agent, const HookBridgeResult& result) {
    // Only a confirmed disconnect changes the store. A failure shows its message and leaves the
    // tool recorded as it was; other kinds pass without a toast.
    if (result.kind == HookBridgeResult::Kind::disconnected) {
        store_.markAgentDisconnected(agent);
        emit agentFilesChanged();
        store_.showToast(disconnectedToast(agent));
    } else if (result.kind == HookBridgeResult::Kind::failed) {
        store_.showToast(result.message);
    }
}

void AgentActions::testLink(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    QPointer<AgentActions> self(this);
    bridge_.openTestSignal(*agent, [self, agent = *agent](bool opened) {
        if (!self) return;
        self->handleLinkTestResult(agent, opened);
        emit self->linkTestFinished(agentToolOf(agent), opened);
    });
}

void AgentActions::handleLinkTestResult(StudioAgent agent, bool opened) {
    // When the link could not be opened, no signal will arrive from outside, so the store is asked
    // for the test glow directly. The toast then tells the two cases apart.
    if (!opened) store_.hookTestGlow(agent);
    store_.showToast(linkTestToast(opened));
}

void AgentActions::copyPrompt(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    // The hook script is installed before the text is handed out, so the helper is dealt with
    // before the user can paste the prompt anywhere.
    bridge_.installHookHelper();
    // Only a prompt that reached the clipboard counts as handed to the tool.
    if (copied(bridge_.askAgentPrompt(*agent))) {
        store_.markAgentWiredViaAsk(*agent);
        store_.showToast(askPromptCopiedToast(*agent));
    }
}

void AgentActions::copySetupLine(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    bridge_.installHookHelper();
    // Unlike copyPrompt, copying the setup line does not mark the tool as wired; it only confirms
    // the copy.
    if (copied(bridge_.setupLine(*agent))) store_.showToast(setupLineCopiedToast(*agent));
}

void AgentActions::revealBackup(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    // The backup is looked up again at the click, since it may have disappeared after the card
    // asked backupAvailable; in that case nothing happens.
    const auto file = bridge_.backupFile(*agent);
    if (!file) return;
    QPointer<AgentActions> self(this);
    // Worked out now and captured by value, because the file manager may answer after this
    // function has returned. Only a failure raises a toast.
    const std::string shown = bridge_.abbreviatedPath(file->string());
    bridge_.revealFile(*file, [self, shown](bool revealed) {
        if (self && !revealed) self->store_.showToast(revealFailedToast(shown));
    });
}

bool AgentActions::backupAvailable(AgentTool::Kind tool) const {
    const auto agent = studioAgentOf(tool);
    return agent && bridge_.backupFile(*agent).has_value();
}

QStringList AgentActions::unsyncedProfiles(AgentTool::Kind tool) const {
    QStringList out;
    // Comparing the optional itself also covers a number that names no tool: an empty optional
    // differs from hermes, so both cases answer an empty list.
    if (studioAgentOf(tool) != StudioAgent::hermes) return out;
    // Profiles are offered for syncing only once hermes is connected or live; before that the
    // bridge is not even asked.
    if (!store_.isAgentConnected(StudioAgent::hermes) && !store_.isAgentLive(StudioAgent::hermes)) return out;
    for (const auto& name : bridge_.unsyncedHermesProfiles()) out << q(name);
    return out;
}

void AgentActions::syncProfiles() {
    // Unlike the connect flow this one answers at once, so no QPointer guard is needed.
    const AgentHookBridge::HermesProfilesSync sync = bridge_.syncHermesProfiles();
    emit agentFilesChanged();
    if (!sync.synced.empty()) {
        // Syncing profiles says nothing about the older hook in the main file: the warning stays while it is there.
        store_.markAgentConnected(StudioAgent::hermes, QString(), bridge_.legacyHookPresent(StudioAgent::hermes));
    }
    // The toast is optional: when the rules have nothing to say about the synced and skipped
    // profiles, none is shown.
    if (const auto toast = syncProfilesToast(sync.synced, sync.skipped)) store_.showToast(*toast);
}

void AgentActions::setKeptEntryNotes(const std::map<std::string, std::string>& notes) { cards_->setKeptNotes(notes); }

void AgentActions::dismissBanner(AgentTool::Kind tool, BannerKind::Kind kind) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    // The banners live in two places: the restart and older-hook ones are flags in the store,
    // while the kept-entry note belongs to the cards model and is keyed by the tool's raw text, as
    // in setKeptEntryNotes.
    switch (kind) {
    case BannerKind::Restart: store_.clearPendingRestart(*agent); break;
    case BannerKind::LegacyHook: store_.clearLegacyCLIWarning(*agent); break;
    case BannerKind::KeptEntry: cards_->clearKeptNote(std::string(rawValue(*agent))); break;
    }
}

// --- the agents room ---------------------------------------------------------------------------------------------

void AgentActions::refreshDetectedAgents() { store_.refreshDetectedAgents(); }

void AgentActions::connectAllDetected() {
    // The tools to leave out are settled before the flow starts, so changes in the store while it
    // runs do not alter this round.
    const std::set<std::string> skipped = connectAllSkippedNow(store_);
    QPointer<AgentActions> self(this);
    bridge_.connectDetected(skipped, [self](const AgentHookBridge::ConnectSummary& results) {
        if (!self) return;
        std::optional<StudioAgent> first;
        // Each connected tool is recorded, but only the first one gets a test signal. If the
        // results are failed, connected, connected, the second and third are marked and the link
        // is opened for the second alone. No toast is raised per tool; the summary covers them.
        for (const auto& [agent, result] : results) {
            if (result.kind != HookBridgeResult::Kind::connected) continue;
            self->store_.markAgentConnected(agent, q(result.path), result.legacyCLIDetected);
            if (!first) first = agent;
        }
        // Opened without a completion, because the summary toast speaks for the whole round and
        // the link's answer would only compete with it.
        if (first) self->bridge_.openTestSignal(*first, {});
        emit self->agentFilesChanged();
        // After every result: replaces any toast a save raised on the way.
        const std::string toast = connectAllToast(results);
        self->store_.showToast(toast);
        emit self->connectAllFinished(q(toast));
    });
}

void AgentActions::connectForOnboarding(AgentTool::Kind tool) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return;
    QPointer<AgentActions> self(this);
    // Nothing is stored and no toast is shown here: the listener of onboardingConnectFinished
    // decides what the result means. The signal carries the StudioAgent itself, not the QML tool
    // number.
    bridge_.connectForOnboarding(*agent, [self, agent = *agent](const HookBridgeResult& result) {
        if (self) emit self->onboardingConnectFinished(agent, result);
    });
}

// --- colours -----------------------------------------------------------------------------------------------------

QStringList AgentActions::agentColorSeed(AgentTool::Kind tool) const {
    const auto agent = studioAgentOf(tool);
    // An unknown tool is seeded from an empty colour list, so the popover still gets two wells.
    if (!agent) return listOf(agentPopoverSeed({}));
    return listOf(agentPopoverSeed(stdList(store_.resolvedAgentColors(*agent))));
}

QStringList AgentActions::pickAgentPalette(AgentTool::Kind tool, const QString& paletteID, const QStringList& wells) {
    const auto agent = studioAgentOf(tool);
    if (!agent) return wells;
    const std::string id = s(paletteID);
    const auto& saved = store_.prefs().agentCustomColors;
    const auto it = saved.find(std::string(rawValue(*agent)));
    // Copied out before setAgentPalette writes, so the colours handed back to the store are those
    // from before this pick. No saved entry gives an empty list.
    const std::vector<std::string> savedCustom = it == saved.end() ? std::vector<std::string>{} : it->second;
    const auto next = wellsAfterPalettePick(id, wellsOf(wells), savedCustom);
    // Picking "custom" makes the wells it answers the saved colours, so what the popover shows and
    // what is stored agree from the first moment.
    if (id == "custom") {
        store_.setAgentPalette(*agent, id, std::vector<std::string>{next.first, next.second});
    } else {
        // Browsing palettes keeps the user's saved custom colours.
        store_.setAgentPalette(*agent, id, savedCustom.empty() ? std::nullopt : std::optional(savedCustom));
    }
    return listOf(next);
}

void AgentActions::setAgentColors(AgentTool::Kind tool, const QStringList& wells) {
    // Editing a well moves the tool to the "custom" palette, whichever one was picked before,
    // because the edited pair no longer belongs to a catalogue entry.
    if (const auto agent = studioAgentOf(tool)) store_.setAgentPalette(*agent, std::string("custom"), hexesOf(wells));
}

void AgentActions::resetAgentPalette(AgentTool::Kind tool) {
    // Clears the palette and the colours together, which also drops the custom pair that browsing
    // palettes preserves.
    if (const auto agent = studioAgentOf(tool)) store_.setAgentPalette(*agent, std::nullopt, std::nullopt);
}

// Glows with the wells as passed in; no palette or colour is set, so a look can be tried before it
// is kept.
void AgentActions::previewColors(const QStringList& wells) { store_.studioTestGlow(listOf(hexesOf(wells))); }

// --- custom harnesses --------------------------------------------------------------------------------------------

void AgentActions::copyCustomPrompt(const QString& key) {
    const auto custom = store_.customAgent(s(key));
    if (!custom) return;
    std::optional<std::vector<std::string>> colors;
    // Colours go into the prompt only for a custom look; for a catalogue palette its id is enough,
    // and the stored custom pair must not appear as if it were in use.
    if (custom->paletteID == "custom") colors = custom->customColors;
    const std::string prompt = bridge_.customHarnessPrompt(custom->displayName, custom->paletteID, colors);
    if (copied(prompt)) {
        store_.markCustomAgentPromptCopied(q(custom->id));
        store_.showToast(customPromptCopiedToast(custom->displayName));
    }
}

void AgentActions::testCustomGlow(const QString& key) {
    if (const auto custom = store_.customAgent(s(key))) store_.customAgentTestGlow(*custom);
}

void AgentActions::removeCustomAgent(const QString& key) {
    const auto custom = store_.customAgent(s(key));
    if (!custom) return;
    store_.removeCustomAgent(q(custom->id));
    // The harness was looked up before the removal, so its name is still at hand for the toast.
    store_.showToast(customRemovedToast(custom->displayName));
}

QStringList AgentActions::customColorSeed(const QString& key) const {
    const auto custom = store_.customAgent(s(key));
    // An unknown key and a harness without custom colours are treated alike: both are seeded from
    // an empty list.
    return listOf(customPopoverSeed(custom ? custom->customColors : std::vector<std::string>{}));
}

QStringList AgentActions::pickCustomPalette(const QString& key, const QString& name, const QString& symbol,
                                            const QString& paletteID, const QStringList& wells) {
    const auto custom = store_.customAgent(s(key));
    const std::vector<std::string> savedCustom = custom ? custom->customColors : std::vector<std::string>{};
    const auto next = wellsAfterPalettePick(s(paletteID), wellsOf(wells), savedCustom);
    // A catalogue pick saves the stored custom colours again, not the palette's: browsing never loses them.
    const std::vector<std::string> colors =
        paletteID == QLatin1String("custom") ? std::vector<std::string>{next.first, next.second} : savedCustom;
    // What is saved and what is returned can differ: after a catalogue pick the store gets the
    // earlier custom pair, possibly empty, while the popover gets the wells to show. Name and
    // symbol are saved along with the palette.
    store_.updateCustomAgent(key, name, symbol, paletteID, listOf(colors));
    return listOf(next);
}

void AgentActions::saveCustomAppearance(const QString& key, const QString& name, const QString& symbol,
                                        const QString& paletteID, const QStringList& wells) {
    // The wells show a catalogue palette's colours while one is picked; only a custom look saves them.
    std::vector<std::string> colors = hexesOf(wells);
    if (paletteID != QLatin1String("custom")) {
        const auto custom = store_.customAgent(s(key));
        // Read back from the store in place of the wells, so saving a new name under a catalogue
        // palette leaves the stored custom pair as it was.
        colors = custom ? custom->customColors : std::vector<std::string>{};
    }
    store_.updateCustomAgent(key, name, symbol, paletteID, listOf(colors));
}

int AgentActions::gridColumns(int wanted) const { return paletteGridColumns(wanted); }

QString AgentActions::hexOf(const QColor& color) const {
    // An invalid colour would otherwise convert to black, so white is answered explicitly,
    // matching the white that wellsOf uses for a missing well.
    if (!color.isValid()) return QStringLiteral("#FFFFFF");
    // A colour from QML may be held as HSV or HSL; converting first makes the channels plain RGB
    // fractions from 0 to 1. Full-saturation hue 0 becomes 1, 0, 0. Alpha is not carried over.
    const QColor rgb = color.toRgb();
    return q(RGB::clamped(rgb.redF(), rgb.greenF(), rgb.blueF()).hexString());
}

// --- the add-agent sheet -----------------------------------------------------------------------------------------

QStringList AgentActions::sheetWells(const QString& paletteID, const QStringList& wells) const {
    // The sheet's harness does not exist yet, so there are no saved custom colours to offer, and
    // nothing is stored.
    return listOf(wellsAfterPalettePick(s(paletteID), wellsOf(wells), {}));
}

// Gathers the sheet's input, lets decideAddAgent choose among the three kinds, then carries the
// decision out. The store is lent to the decision as a lookup only; all writing happens here.
AddAgentOutcome AgentActions::addCustomAgent(const QString& name, const QString& symbol, const QString& paletteID,
                                             const QStringList& wells, bool paletteTouched) {
    AddAgentRequest request;
    request.name = s(name);
    request.symbolName = s(symbol);
    request.paletteID = s(paletteID);
    request.colorHexes = hexesOf(wells);
    request.paletteTouched = paletteTouched;
    const AddAgentDecision d =
        decideAddAgent(request, [this](const std::string& key) { return store_.customAgent(key); });
    AddAgentOutcome outcome;
    outcome.kind = d.kind;
    if (d.kind == AddAgentDecision::Kind::builtIn) {
        const StudioAgent agent = *d.agent;
        outcome.agent = agent;
        // Set only when the decision carries an override, so a tool's existing palette is left
        // alone otherwise. This comes before the copy and does not depend on its success.
        if (d.overridePalette) store_.setAgentPalette(agent, d.overridePalette, d.overrideColors);
        bridge_.installHookHelper();
        outcome.copied = copied(bridge_.askAgentPrompt(agent));
        if (outcome.copied) {
            store_.markAgentWiredViaAsk(agent);
            store_.showToast(d.toast);
        }
        return outcome;
    }
    // The harness is recorded as prompted only once its prompt is on the clipboard.
    outcome.copied = copied(bridge_.customHarnessPrompt(d.promptName, d.promptPalette, d.promptColors));
    if (!outcome.copied) return outcome;
    // The universal prompt stores nothing, since the harness has yet to name itself; only its
    // toast follows.
    if (d.kind == AddAgentDecision::Kind::customHarness) store_.saveCustomAgent(d.harness);
    store_.showToast(d.toast);
    return outcome;
}

// --- the shortcut card -------------------------------------------------------------------------------------------

void AgentActions::copySignalURL(EventKind::Kind event) {
    // An event that has no counterpart among the store's kinds is dropped before a URL is built,
    // leaving the clipboard as it was.
    const auto kind = veskEventKindOf(event);
    if (!kind) return;
    if (copied(shortcutSignalURL("hermes", *kind))) store_.showToast(shortcutCopiedToast(*kind));
}

} // namespace vo
