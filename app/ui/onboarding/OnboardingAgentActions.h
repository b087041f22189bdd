#pragma once
#include "app/core/Model.h"
#include "app/hooks/HookBridgeFlows.h"
#include "app/ui/kit/AgentTool.h"
#include "app/ui/onboarding/OnboardingAnswers.h"
#include "app/ui/onboarding/OnboardingToolsModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <set>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vo {

class AgentActions;

// The onboarding agents step's flows and answers, over the same store, bridge and clipboard as the agents room
// (through `AgentActions`): connect every detected tool, connect one, copy a tool's or a harness's setup prompt,
// send a test signal. Each flow records its outcome in the store and ends in at most one toast of its own. Where a
// flow moves the step's selection or lands a prompt on the clipboard it says so by a signal; the step keeps that
// view state. Built-in tools travel as AgentTool values; the custom harness has signals of its own.
class OnboardingAgentActions final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The answers below follow the store; each announces a change only when its own value changed.
    Q_PROPERTY(QVariantList pendingTools READ pendingTools NOTIFY pendingToolsChanged)
    Q_PROPERTY(vo::DetectedBanner detectedBanner READ detectedBanner NOTIFY detectedBannerChanged)
    Q_PROPERTY(int connectedCount READ connectedCount NOTIFY connectedCountChanged)
    Q_PROPERTY(vo::CustomPanel customPanel READ customPanel NOTIFY customPanelChanged)
    // The built-in tools in their fixed order (an OnboardingToolsModel: agent, displayName, shortName, and the
    // badge and setupPanel that follow the store, announced tool by tool).
    Q_PROPERTY(vo::OnboardingToolsModel* tools READ tools CONSTANT)
    // The custom panel's swatches in order, as paletteInfo values (id, name, colors).
    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)

public:
    explicit OnboardingAgentActions(AgentActions& actions, QObject* parent = nullptr);

    static OnboardingAgentActions* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    OnboardingToolsModel* tools() const { return tools_; }
    QVariantList swatches() const;

    // The step appeared: the installed tools are detected afresh.
    Q_INVOKABLE void detectAgents();
    // The installed tools connect-all will try, in detection order (AgentTool values): not connected, not live, not
    // wired by prompt.
    QVariantList pendingTools() const;
    // The detected-tools banner; the empty one while nothing is pending.
    DetectedBanner detectedBanner() const;
    // The tools that count as connected or live, custom harnesses included (the step's summary).
    int connectedCount() const;
    // A tool tile's badge; the tools' `badge` role.
    TileBadge::Kind tileBadge(StudioAgent agent) const;
    // What the setup panel of a built-in tool shows (see OnboardingPanelLooks); the tools' `panel` role.
    SetupPanel setupPanel(StudioAgent agent) const;
    CustomPanel customPanel() const;

    Q_INVOKABLE void connectAllDetected();
    Q_INVOKABLE void chooseFolder(vo::AgentTool::Kind tool);
    Q_INVOKABLE void copySetupPrompt(vo::AgentTool::Kind tool);
    // The harness named in the custom panel, with its palette and the two picked colours ("#RRGGBB" texts).
    Q_INVOKABLE void copyCustomHarnessPrompt(const QString& name, const QString& paletteID, const QString& color1,
                                             const QString& color2);
    Q_INVOKABLE void runLinkTest(vo::AgentTool::Kind tool);

    // The single connect's completion (public so that tests can hand it results directly).
    void handleConnectResult(StudioAgent agent, const HookBridgeResult& result);

signals:
    void pendingToolsChanged();
    void detectedBannerChanged();
    void connectedCountChanged();
    void customPanelChanged();
    // A flow moved the selection: to the first tool connect-all connected, or to the built-in tool a harness name
    // turned out to be.
    void toolSelected(vo::AgentTool::Kind tool);
    // A prompt reached the clipboard for this tool, or for the custom harness: the step shows its confirmation.
    void promptCopied(vo::AgentTool::Kind tool);
    void customPromptCopied();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    // Reads again the answers something listens to and announces those that changed.
    void refreshAnswers();
    void noteBackup(StudioAgent agent, const HookBridgeResult& result);

    AgentActions& actions_;
    // The answers as last announced; none for an answer nobody listens to (it is announced once someone does).
    struct Answers {
        std::optional<QVariantList> pendingTools;
        std::optional<DetectedBanner> detectedBanner;
        std::optional<int> connectedCount;
        std::optional<CustomPanel> customPanel;
    } answers_;
    OnboardingToolsModel* tools_ = nullptr;
    // Whether this step's connect of a tool backed its file up first (a file the connect created had nothing to
    // back up); a tool not connected here claims no backup.
    std::set<StudioAgent> backedUp_;
};

} // namespace vo
