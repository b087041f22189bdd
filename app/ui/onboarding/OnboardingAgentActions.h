#pragma once
#include "app/core/Model.h"
#include "app/hooks/HookBridgeFlows.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vo {

class AgentActions;

// The onboarding agents step's flows and answers, over the same store, bridge and clipboard as the agents room
// (through `AgentActions`): connect every detected tool, connect one, copy a tool's or a harness's setup prompt,
// send a test signal. Each flow records its outcome in the store and ends in at most one toast of its own. Where a
// flow moves the step's selection or lands a prompt on the clipboard it says so by a signal; the step keeps that
// view state. Tools travel as their raw values, the custom harness tile as "custom".
class OnboardingAgentActions final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Bumped on every published change of the store: bindings that call the queries below depend on it.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QStringList swatchPalettes READ swatchPalettes CONSTANT)

public:
    explicit OnboardingAgentActions(AgentActions& actions, QObject* parent = nullptr);

    static OnboardingAgentActions* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    int revision() const;
    QStringList swatchPalettes() const;

    // The step appeared: the installed tools are detected afresh.
    Q_INVOKABLE void detectAgents();
    // The installed tools connect-all will try, in detection order: not connected, not live, not wired by prompt.
    Q_INVOKABLE QStringList pendingTools() const;
    // {title, button, glyphs} of the detected-tools banner; empty while nothing is pending.
    Q_INVOKABLE QVariantMap detectedBanner() const;
    // "live", "connected" or "" for a tool tile's badge.
    Q_INVOKABLE QString tileBadge(const QString& agent) const;
    // What the setup panel of a built-in tool shows (see OnboardingPanelLooks).
    Q_INVOKABLE QVariantMap setupPanel(const QString& agent) const;
    // {anyLive, chipWord, liveLine} of the custom agent panel.
    Q_INVOKABLE QVariantMap customPanel() const;
    // A swatch of the custom agent panel: {name, colors}, the palette's colours as "#RRGGBB".
    Q_INVOKABLE QVariantMap paletteSwatch(const QString& paletteID) const;

    Q_INVOKABLE void connectAllDetected();
    Q_INVOKABLE void chooseFolder(const QString& agent);
    Q_INVOKABLE void copySetupPrompt(const QString& agent);
    // The harness named in the custom panel, with its palette and the two picked colours ("#RRGGBB" texts).
    Q_INVOKABLE void copyCustomHarnessPrompt(const QString& name, const QString& paletteID, const QString& color1,
                                             const QString& color2);
    Q_INVOKABLE void runLinkTest(const QString& agent);

    // The single connect's completion (public so that tests can hand it results directly).
    void handleConnectResult(StudioAgent agent, const HookBridgeResult& result);

signals:
    void revisionChanged();
    // A flow moved the selection: to the first tool connect-all connected, or to the built-in tool a harness name
    // turned out to be.
    void toolSelected(const QString& selection);
    // A prompt reached the clipboard for this selection: the step shows its confirmation.
    void promptCopied(const QString& selection);

private:
    AgentActions& actions_;
};

} // namespace vo
