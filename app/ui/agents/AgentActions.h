#pragma once
#include "app/hooks/HookBridgeFlows.h"
#include "app/ui/agents/AddAgentDecision.h"
#include "app/ui/agents/AgentCardStatus.h"
#include "app/ui/agents/AgentCardsModel.h"
#include "app/ui/agents/AgentPaletteState.h"
#include "app/ui/agents/AgentsRoomState.h"
#include "app/ui/agents/CustomAgentCardsModel.h"
#include "app/ui/agents/QuickFolderPanel.h"
#include "app/ui/kit/AgentTool.h"
#include "app/ui/kit/EventKind.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <string>

class QJSEngine;
class QQmlEngine;

namespace vo {

class AgentBridge;
class ProStore;

// The one object through which the studio's views run the hook bridge's flows and the agent actions around them.
// Each action records its outcome in the store and ends in at most one toast, decided here; the signals carry
// each flow's result for views that follow it (the onboarding, tests). The cards name their tool by an AgentTool; the
// signals carry raw values.
// QML sees the application's one instance as the singleton `AgentActions`.
class AgentActions final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(vo::QuickFolderPanel* folderPanel READ folderPanelObject CONSTANT)
    Q_PROPERTY(bool sandboxed READ sandboxed CONSTANT)
    Q_PROPERTY(vo::AgentCardsModel* cards READ cardsObject CONSTANT)
    Q_PROPERTY(vo::CustomAgentCardsModel* customCards READ customCardsObject CONSTANT)
    Q_PROPERTY(vo::AgentsRoomState* room READ roomObject CONSTANT)
    // The palette catalogue as paletteInfo values in catalogue order; the harness symbols.
    Q_PROPERTY(QVariantList palettes READ palettes CONSTANT)
    Q_PROPERTY(QStringList symbolChoices READ symbolChoices CONSTANT)

public:
    AgentActions(ProStore& store, AgentBridge& bridge, QuickFolderPanel* folderPanel, QObject* parent = nullptr);

    ~AgentActions() override;

    // The instance QML is handed (the application's, or a test's); it stays owned by C++.
    static void setInstance(AgentActions* actions);
    static AgentActions* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    QuickFolderPanel* folderPanelObject() const;
    bool sandboxed() const;
    AgentCardsModel* cardsObject() const;
    CustomAgentCardsModel* customCardsObject() const;
    AgentsRoomState* roomObject() const;
    QVariantList palettes() const;
    QStringList symbolChoices() const;

    // The palette grid's column count; a colour as "#RRGGBB" (white when it is no colour).
    Q_INVOKABLE int gridColumns(int wanted) const;
    Q_INVOKABLE QString hexOf(const QColor& color) const;

    // A tool's colour popover state; the empty one for a number that names no tool. The cards carry each tool's
    // as their `paletteState` role.
    vo::AgentPaletteState agentPaletteState(vo::AgentTool::Kind tool) const;

    // The agent card.
    Q_INVOKABLE void primaryAction(vo::AgentTool::Kind tool); // a live tool tests its link, any other connects
    Q_INVOKABLE void connectAgent(vo::AgentTool::Kind tool);
    Q_INVOKABLE void chooseFolder(vo::AgentTool::Kind tool);
    Q_INVOKABLE void disconnectAgent(vo::AgentTool::Kind tool);
    Q_INVOKABLE void testLink(vo::AgentTool::Kind tool);
    Q_INVOKABLE void copyPrompt(vo::AgentTool::Kind tool);
    Q_INVOKABLE void copySetupLine(vo::AgentTool::Kind tool);
    Q_INVOKABLE void revealBackup(vo::AgentTool::Kind tool);
    Q_INVOKABLE void syncProfiles();
    // What the launch resync left as the user wrote it, per tool key: shown on the tool's card until dismissed.
    void setKeptEntryNotes(const std::map<std::string, std::string>& notes);
    // A card banner's close button.
    Q_INVOKABLE void dismissBanner(vo::AgentTool::Kind tool, vo::BannerKind::Kind kind);
    Q_INVOKABLE bool backupAvailable(vo::AgentTool::Kind tool) const;
    Q_INVOKABLE QStringList unsyncedProfiles(vo::AgentTool::Kind tool) const;

    // The agents room.
    Q_INVOKABLE void connectAllDetected();
    Q_INVOKABLE void refreshDetectedAgents();

    // The onboarding: runs the flow and reports the result through onboardingConnectFinished only.
    Q_INVOKABLE void connectForOnboarding(vo::AgentTool::Kind tool);

    // Colours of a built-in tool. The wells travel as two "#RRGGBB" texts.
    Q_INVOKABLE QStringList agentColorSeed(vo::AgentTool::Kind tool) const;
    Q_INVOKABLE QStringList pickAgentPalette(vo::AgentTool::Kind tool, const QString& paletteID,
                                             const QStringList& wells);
    Q_INVOKABLE void setAgentColors(vo::AgentTool::Kind tool, const QStringList& wells);
    Q_INVOKABLE void resetAgentPalette(vo::AgentTool::Kind tool);
    Q_INVOKABLE void previewColors(const QStringList& wells);

    // A custom harness.
    Q_INVOKABLE void copyCustomPrompt(const QString& key);
    Q_INVOKABLE void testCustomGlow(const QString& key);
    Q_INVOKABLE void removeCustomAgent(const QString& key);
    Q_INVOKABLE QStringList customColorSeed(const QString& key) const;
    // A palette pick in the appearance popover: saves, and answers the wells to show.
    Q_INVOKABLE QStringList pickCustomPalette(const QString& key, const QString& name, const QString& symbol,
                                              const QString& paletteID, const QStringList& wells);
    Q_INVOKABLE void saveCustomAppearance(const QString& key, const QString& name, const QString& symbol,
                                          const QString& paletteID, const QStringList& wells);

    // The add-agent sheet.
    Q_INVOKABLE QStringList sheetWells(const QString& paletteID, const QStringList& wells) const;
    // Answers what became of it.
    Q_INVOKABLE vo::AddAgentOutcome addCustomAgent(const QString& name, const QString& symbol, const QString& paletteID,
                                                   const QStringList& wells, bool paletteTouched);

    // The shortcut card: the signal URL of an event.
    Q_INVOKABLE void copySignalURL(vo::EventKind::Kind event);

    // The card's completions (public so that tests can hand them results directly).
    void handleConnectResult(StudioAgent agent, const HookBridgeResult& result);
    void handleDisconnectResult(StudioAgent agent, const HookBridgeResult& result);
    void handleLinkTestResult(StudioAgent agent, bool opened);


    // For the onboarding's own flows over the same store, bridge and clipboard.
    ProStore& store() const { return store_; }
    AgentBridge& bridge() const { return bridge_; }
    // Puts the text on the clipboard; when the clipboard refuses it, says so instead of any "copied" toast.
    bool copied(const std::string& text);

signals:
    void connectFinished(vo::AgentTool::Kind tool, const vo::HookBridgeResult& result);
    void disconnectFinished(vo::AgentTool::Kind tool, const vo::HookBridgeResult& result);
    void linkTestFinished(vo::AgentTool::Kind tool, bool opened);
    void connectAllFinished(const QString& toast);
    void onboardingConnectFinished(vo::StudioAgent agent, const vo::HookBridgeResult& result);
    // A tool's files changed (connect, disconnect, sync): cards read their backup and profiles again.
    void agentFilesChanged();

private:
    void connectWith(StudioAgent agent, bool chooseFolder);

    ProStore& store_;
    AgentBridge& bridge_;
    QuickFolderPanel* folderPanel_ = nullptr;
    AgentCardsModel* cards_ = nullptr;
    CustomAgentCardsModel* customCards_ = nullptr;
    AgentsRoomState* room_ = nullptr;
};

} // namespace vo
