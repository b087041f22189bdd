// What the views read besides the actions: the typed preferences and lists, the update command, and the phone
// room's status texts.
#include "tests/core/StoreTestSupport.h"

#include <QSignalSpy>

#include <functional>

using namespace vo;
using namespace vo::test;

namespace {

// Checks what the views read from the store: preferences as typed properties with change signals,
// list models with named roles, the update command, and the status texts of the phone room. The
// preference and model tests change something through the store and read the same object again,
// with signal spies set up before the change because they count only what follows. The update
// manager is tested by itself and then through the store, down to the fake opener. The status
// tests set the fakes' state and expect the text to follow at the next read.
QVariantList surfaceList(std::initializer_list<Surface::Kind> surfaces) {
    QVariantList list;
    for (Surface::Kind s : surfaces) list << QVariant::fromValue(s);
    return list;
}

class StoreViews : public StoreFixture {
protected:
    void SetUp() override { initialPrefs = setUpPrefs(); }
};

TEST_F(StoreViews, PreferencesSignalOnlyTheFieldsThatChanged) {
    makeStore();
    // The object taken here is read again after each change, so the store must update it in place;
    // a view bound to it would otherwise keep old values.
    PreferencesObject* prefs = store->preferences();
    QSignalSpy cadence(prefs, &PreferencesObject::cadenceChanged);
    QSignalSpy haptics(prefs, &PreferencesObject::hapticsEnabledChanged);
    QSignalSpy rules(prefs, &PreferencesObject::eventRulesChanged);
    store->setCadence(SignalCadence::lively);
    EXPECT_EQ(cadence.count(), 1);
    EXPECT_EQ(haptics.count(), 0);
    EXPECT_EQ(prefs->value().cadence, SignalCadence::lively);
    EXPECT_TRUE(prefs->hasConfiguredCadence());
    // The slider path delays only the file, so the signal and the new value are there without
    // advancing the clock.
    store->setEventRuleDuration(VeskEventKind::done, 3);
    EXPECT_EQ(rules.count(), 1);
    EXPECT_EQ(prefs->value().eventRules.at("done").durationMs, 3000);
    EXPECT_EQ(prefs->activeSurfaces(), surfaceList({Surface::Bezel, Surface::Pointer}));
    EXPECT_EQ(prefs->property("selectedPaletteID").toString(), QStringLiteral("hermes"));
}

// The setup checklist's answers are announced one by one and only when they move: a slider drag announces none.
TEST_F(StoreViews, AgentAnswersAnnounceOnlyTheirOwnChanges) {
    makeStore();
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<bool> announced; // connected count, setup progress, checklist shown, live harnesses
    };
    // The cases run in order on one store, so each starts from what the one before left: the
    // checklist is dismissed with a tool already connected.
    const std::vector<Case> cases{
        {"a slider step", [&] { store->setEventRuleDuration(VeskEventKind::done, 3); }, {false, false, false, false}},
        {"a tool connected",
         [&] { store->markAgentConnected(StudioAgent::claude, "/h/.claude/settings.json", false); },
         {true, true, false, false}},
        {"the checklist dismissed", [&] { store->dismissSetupChecklist(); }, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy count(store.get(), &ProStore::connectedAgentCountChanged);
        QSignalSpy progress(store.get(), &ProStore::setupProgressChanged);
        QSignalSpy checklist(store.get(), &ProStore::showsSetupChecklistChanged);
        QSignalSpy live(store.get(), &ProStore::liveCustomAgentsChanged);
        c.change();
        // The four answers follow the order of the announced field. Each asks only whether a
        // signal came, so a repeated one would pass.
        EXPECT_EQ((std::vector<bool>{!count.isEmpty(), !progress.isEmpty(), !checklist.isEmpty(), !live.isEmpty()}),
                  c.announced);
    }
}

// The views compare these properties with their own enumerations (Cadence.Lively, Monitors.Cursor), so those must
// travel as such values, and a list of surfaces always in the same order whatever order they were switched on in.
TEST_F(StoreViews, PreferencesReadAsTheViewsCompareThem) {
    makeStore();
    PreferencesObject* prefs = store->preferences();
    const auto read = [&](const char* name) { return prefs->property(name); };
    EXPECT_EQ(read("durationMs").toInt(), 2200);
    EXPECT_EQ(read("pairingIntent").toString(), QStringLiteral("never"));

    struct Case {
        const char* what;
        std::function<void()> change;
        const char* property;
        QVariant expected;
    };
    // The order matters: a change must differ from the value before it to give its one signal, and
    // the surface cases add up. Bezel and pointer become bezel, window, pointer; the notch then
    // goes in front; taking the bezel out leaves notch, window, pointer.
    const Case cases[] = {
        {"cadence", [&] { store->setCadence(SignalCadence::lively); }, "cadence", QVariant::fromValue(Cadence::Lively)},
        {"cadence", [&] { store->setCadence(SignalCadence::focusQuiet); }, "cadence",
         QVariant::fromValue(Cadence::FocusQuiet)},
        {"cadence", [&] { store->setCadence(SignalCadence::calm); }, "cadence", QVariant::fromValue(Cadence::Calm)},
        {"display", [&] { store->setDisplayTarget(DisplayTarget::cursor); }, "displayTarget",
         QVariant::fromValue(Monitors::Cursor)},
        {"display", [&] { store->setDisplayTarget(DisplayTarget::all); }, "displayTarget",
         QVariant::fromValue(Monitors::All)},
        {"finish", [&] { store->setIconFinish(IconFinish::titaniumGold); }, "iconFinish",
         QVariant::fromValue(Finish::TitaniumGold)},
        {"pairing", [&] { store->grantPairing(); }, "pairingIntent", QStringLiteral("granted")},
        {"window on", [&] { store->setSurfaceOnCanvas(AuraSurface::window); }, "activeSurfaces",
         surfaceList({Surface::Bezel, Surface::Window, Surface::Pointer})},
        {"notch on, first", [&] { store->setSurfaceOnCanvas(AuraSurface::notch); }, "activeSurfaces",
         surfaceList({Surface::Notch, Surface::Bezel, Surface::Window, Surface::Pointer})},
        {"surface off", [&] { store->setSurfaceOnCanvas(AuraSurface::bezel); }, "activeSurfaces",
         surfaceList({Surface::Notch, Surface::Window, Surface::Pointer})},
    };
    for (const Case& c : cases) {
        // Spells out what Qt's SIGNAL() macro would produce, a "2" before the signature, because
        // the name is known only at run time: "cadence" gives "2cadenceChanged()". A property
        // added to the table therefore needs a change signal of that name without arguments.
        const QByteArray signal = QByteArray("2") + c.property + "Changed()";
        QSignalSpy changed(prefs, signal.constData());
        c.change();
        EXPECT_EQ(read(c.property), c.expected) << c.what;
        EXPECT_EQ(changed.count(), 1) << c.what;
    }
}

TEST_F(StoreViews, AgentAndPaletteLists) {
    initialPrefs->verifiedAgentIDs = {"codex"};
    CustomAgent bot;
    bot.id = "bot";
    bot.displayName = "Bot";
    initialPrefs->customAgents = {bot};
    makeStore();
    AgentListModel* agents = store->agents();
    ASSERT_EQ(agents->rowCount(), 7);
    // Finds a role's number from its name. QHash::key returns 0 for a name it does not hold, which
    // is Qt::DisplayRole, so a misspelt name would read another role and not stop the test.
    const auto roleOf = [&](const QAbstractItemModel* m, const char* name) { return m->roleNames().key(name); };
    // A QModelIndex is only a position: it can be used again after the pulse because that changes
    // data and moves no rows.
    const QModelIndex codex = agents->index(3);
    EXPECT_EQ(codex.data(roleOf(agents, "label")).toString(), QStringLiteral("Codex"));
    EXPECT_TRUE(codex.data(roleOf(agents, "isLive")).toBool());
    EXPECT_EQ(agents->index(4).data(roleOf(agents, "label")).toString(), QStringLiteral("Grok Build"));
    EXPECT_EQ(agents->index(4).data(roleOf(agents, "paletteID")).toString(), QStringLiteral("grok"));

    QSignalSpy agentRows(agents, &QAbstractItemModel::dataChanged);
    store->pulseAgentCard("codex");
    EXPECT_GE(agentRows.count(), 1);
    EXPECT_TRUE(codex.data(roleOf(agents, "isPulsing")).toBool());

    CustomAgentListModel* customs = store->customAgents();
    ASSERT_EQ(customs->rowCount(), 1);
    QSignalSpy reset(customs, &QAbstractItemModel::modelReset);
    CustomAgent second;
    // No id is given: the store makes "second" from the name "Second" and adds the agent after the
    // existing one.
    second.displayName = "Second";
    store->saveCustomAgent(second);
    // Saving an agent resets the model once, so an index taken before it may no longer be used;
    // the checks below ask for new ones.
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(customs->rowCount(), 2);
    EXPECT_EQ(customs->index(1).data(roleOf(customs, "id")).toString(), QStringLiteral("second"));
    EXPECT_EQ(customs->index(0).data(roleOf(customs, "colors")).toStringList(),
              store->resolvedCustomColors(QStringLiteral("bot")));

    PaletteListModel* palettes = store->palettes();
    EXPECT_EQ(palettes->rowCount(), 9);
    EXPECT_TRUE(palettes->index(0).data(roleOf(palettes, "isSelected")).toBool());
    store->selectPalette(QStringLiteral("codex"));
    EXPECT_FALSE(palettes->index(0).data(roleOf(palettes, "isSelected")).toBool());
}

TEST(UpdaterManager, ConfigurationTable) {
    struct Case {
        const char* name;
        const char* feed;
        const char* key;
        bool configured;
    };
    // Both values are trimmed, then refused when empty or when they start with the placeholder
    // prefix in capitals. " YOUR_FEED" becomes "YOUR_FEED" and fails, " abc= " becomes "abc=" and
    // passes, three spaces become nothing and fail, and "your_feed" passes because case counts.
    const Case cases[] = {
        {"both real", "https://example.org/appcast.xml", "abc=", true},
        {"placeholder key", "https://example.org/appcast.xml", "YOUR_PUBLIC_KEY", false},
        {"placeholder feed", "YOUR_FEED", "abc=", false},
        {"spaces around", "  https://example.org/a.xml \n", " abc= ", true},
        {"spaces before a placeholder", " YOUR_FEED", "abc=", false},
        {"lower-case prefix is real", "your_feed", "abc=", true},
        {"missing key", "https://example.org/a.xml", "", false},
        {"blank feed", "   ", "abc=", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdaterManager::isConfigured(c.feed, c.key), c.configured) << c.name;
    // The address is trimmed here too. An empty one, or text that is no web address, gives the
    // built-in download page, so the command has somewhere to go.
    EXPECT_EQ(UpdaterManager::releasesPage(" https://example.org/releases "), QUrl("https://example.org/releases"));
    EXPECT_EQ(UpdaterManager::releasesPage(""), QUrl("https://vivadozuv.app/download"));
    EXPECT_EQ(UpdaterManager::releasesPage("not a url at all"), QUrl("https://vivadozuv.app/download"));
}

// Plays the update framework. It reports a controller whatever happens, so a manager that says it
// has none decided that from its own configuration. It allows checks only once started, which lets
// a test see that the manager starts it when asked to check.
class FakeFramework final : public UpdaterPort {
public:
    bool started = false;
    int checks = 0;
    bool hasController() const override { return true; }
    bool canCheckForUpdates() const override { return started; }
    void start() override { started = true; }
    void checkForUpdates() override { ++checks; }
};

TEST(UpdaterManager, TheCommand) {
    std::vector<QUrl> opened;
    const auto open = [&](const QUrl& url) { opened.push_back(url); };
    FakeFramework framework;
    // The key is a placeholder, so this manager leaves the framework alone and opens the releases
    // page. The command stays available, since opening a page needs no updater.
    UpdaterManager unconfigured({"https://example.org/a.xml", "YOUR_KEY", "https://example.org/releases"}, &framework,
                                open);
    EXPECT_FALSE(unconfigured.hasController());
    EXPECT_TRUE(unconfigured.canCheckForUpdates());
    unconfigured.checkForUpdates();
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://example.org/releases")});
    EXPECT_EQ(framework.checks, 0);

    // Both managers share the framework. That this one cannot check yet shows that the first left
    // it unstarted.
    UpdaterManager configured({"https://example.org/a.xml", "abc=", ""}, &framework, open);
    EXPECT_TRUE(configured.hasController());
    EXPECT_FALSE(configured.canCheckForUpdates());
    configured.checkForUpdates(); // not started yet: started first, then checked
    EXPECT_TRUE(framework.started);
    EXPECT_EQ(framework.checks, 1);
    EXPECT_TRUE(configured.canCheckForUpdates());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(StoreViews, CheckForUpdatesOpensTheReleasesPageWithoutAnUpdater) {
    // Must be set before makeStore, which copies the app info into the store's services.
    info.releasesURL = "https://example.org/releases";
    makeStore();
    EXPECT_TRUE(store->updater()->canCheckForUpdates());
    store->checkForUpdates();
    EXPECT_EQ(opener.opened, std::vector<QUrl>{QUrl("https://example.org/releases")});
    EXPECT_FALSE(store->toast()) << "opened: nothing to say";
}

TEST_F(StoreViews, CheckForUpdatesSaysWhenNoBrowserOpensThePage) {
    info.releasesURL = "https://example.org/releases";
    makeStore();
    opener.opens = false;
    QSignalSpy studio(store.get(), &ProStore::openStudioRequested);
    store->checkForUpdates();
    EXPECT_EQ(store->toast(), "Could not open https://example.org/releases \u2014 no browser answered.");
    EXPECT_EQ(studio.count(), 1) << "the toast is read in the studio";
}

TEST_F(StoreViews, PhoneStatusTexts) {
    makeStore();
    PairedPhone ada{"svc", "Ada's iPhone", "p1", std::nullopt, 0};
    struct WifiCase {
        const char* name;
        bool denied;
        int ready;
        std::vector<PairedPhone> paired;
        std::vector<std::string> discovered;
        const char* text;
    };
    PairedPhone timed = ada;
    timed.rttMs = 42;
    // The rows follow the order of the decision. A denied local network comes first, then a ready
    // channel, and only with none ready does the number of phones found count. A paired phone
    // alone is not enough: with nothing ready or found the text still says that no iPhone was
    // found.
    const WifiCase wifi[] = {
        {"denied wins over a ready channel",
         true,
         1,
         {ada},
         {"a"},
         "Wi-Fi: local network discovery is off (avahi-daemon is not running)."},
        {"ready, nobody paired", false, 1, {}, {}, "Wi-Fi: link open — test pulse sent."},
        {"ready, paired without a time", false, 1, {ada}, {}, "Wi-Fi: delivered to Ada's iPhone"},
        {"ready, paired with a time", false, 2, {timed}, {}, "Wi-Fi: delivered to Ada's iPhone · 42 ms"},
        {"nothing found",
         false,
         0,
         {ada},
         {},
         "Wi-Fi: no iPhone found — open Vivad Ozuv on your iPhone on the same Wi-Fi."},
        {"one found", false, 0, {}, {"a"}, "Wi-Fi: found 1 iPhone — open Vivad Ozuv on iPhone to finish the pair."},
        {"three found",
         false,
         0,
         {},
         {"a", "b", "c"},
         "Wi-Fi: found 3 iPhones — open Vivad Ozuv on iPhone to finish the pair."},
    };
    for (const auto& c : wifi) {
        companion.denied = c.denied;
        companion.ready = c.ready;
        companion.paired = c.paired;
        companion.discovered = c.discovered;
        EXPECT_EQ(store->wifiStatusText(), QString::fromUtf8(c.text)) << c.name;
    }
    struct CloudCase {
        CloudMirrorState state;
        CloudSchemaState schema;
        const char* text;
    };
    // The schema counts while the mirror is ready: a missing record type and a missing index give
    // the same text, and a transient problem still reads as active. The other rows take their text
    // from the mirror's state, so an error with a ready schema still reads as unavailable.
    const CloudCase cloudCases[] = {
        {CloudMirrorState::ready, CloudSchemaState::recordTypeMissing,
         "Cloud sync: needs its record types deployed once."},
        {CloudMirrorState::ready, CloudSchemaState::indexMissing, "Cloud sync: needs its record types deployed once."},
        {CloudMirrorState::ready, CloudSchemaState::transient, "Cloud sync: active — away-from-desk delivery works."},
        {CloudMirrorState::unavailableUnsigned, CloudSchemaState::ready, "Cloud sync: not available on Linux."},
        {CloudMirrorState::checking, CloudSchemaState::unknown, "Cloud sync: checking…"},
        {CloudMirrorState::noAccount, CloudSchemaState::unknown,
         "Cloud sync: sign in to reach the iPhone away from Wi-Fi."},
        {CloudMirrorState::error, CloudSchemaState::ready, "Cloud sync: unavailable right now."},
    };
    for (const auto& c : cloudCases) {
        cloud.mirrorState = c.state;
        cloud.schema = c.schema;
        EXPECT_EQ(store->iCloudStatusText(), QString::fromUtf8(c.text));
    }
}

TEST_F(StoreViews, SendTestToPhoneAnswersWithBothTexts) {
    makeStore();
    QSignalSpy finished(store.get(), &ProStore::sendTestToPhoneFinished);
    store->sendTestToPhone();
    EXPECT_EQ(finished.count(), 0); // no phone found yet: it waits 1.5 s
    // Takes the clock just past the wait. With still no phone found the answer comes all the same,
    // so the caller is not left waiting.
    advance(1.6);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toString().startsWith("Wi-Fi: "));
    EXPECT_TRUE(finished[0][1].toString().startsWith("Cloud sync: "));
}

} // namespace
