#pragma once
// The real store over the platform fakes, for the UI tests (Quick Tests and screenshots): the store fixture of the
// core tests, used outside a GoogleTest case.
#include "app/ui/agents/AgentActions.h"
#include "app/ui/agents/QuickFolderPanel.h"
#include "tests/core/StoreTestSupport.h"
#include "tests/ui/support/FakeAgentBridge.h"

#include <QObject>
#include <QStringList>

namespace vo::test {

class UiStore final : public StoreFixture {
public:
    // A store with first-run preferences, or `prefs` when given, installed as QML's `Store`, with the agent
    // actions over a scripted bridge installed as QML's `AgentActions`.
    explicit UiStore(std::optional<ProPreferences> prefs = std::nullopt);
    ~UiStore() override;
    void TestBody() override {}

    FakeAgentBridge agentBridge;
    QuickFolderPanel folderPanel;
    std::unique_ptr<AgentActions> agentActions;
};

// The fakes under the store as the QML singleton `Fakes` (module VivadOzuv.Testing): what the store asked of its
// ports, and knobs for the test.
class UiFakes : public QObject {
    Q_OBJECT
public:
    explicit UiFakes(QObject* parent = nullptr);
    void setStore(UiStore* store) { store_ = store; }

    // Glows the store asked the playback to play, and the surfaces of the latest (raw names).
    Q_INVOKABLE int playCount() const;
    Q_INVOKABLE QStringList lastPlaySurfaces() const;
    // Moves the fake clock; the store's delayed steps run on the way.
    Q_INVOKABLE void advance(double seconds);
    // The connected screens as the store's desktop reports them, applied as a screen change.
    Q_INVOKABLE void setScreens(int count, bool notched);
    // The preferences file cannot be written from now on (saves fail).
    Q_INVOKABLE void breakPreferencesFile();
    // A process environment variable, for the live answers that read it (empty removes it).
    Q_INVOKABLE void setEnvironment(const QString& name, const QString& value);

    // What the store asked of the local-network link, in order ("startBrowsing", "stop").
    Q_INVOKABLE QStringList companionCalls() const;
    // The phones the link reports as found (names).
    Q_INVOKABLE void setDiscoveredPhones(const QStringList& names);
    // A signal URL reaching the store, as the instance socket hands it on.
    Q_INVOKABLE void openURL(const QString& url);

    // Registers `Fakes` for QML, answering with `fakes`.
    static void registerForQml(UiFakes* fakes);

private:
    UiStore* store_ = nullptr;
};

} // namespace vo::test
