#pragma once
#include "app/core/ProStore.h"
#include "app/core/ViewKindsOf.h"
#include "app/ui/kit/AgentTool.h"
#include "app/ui/kit/Cadence.h"
#include "app/ui/kit/Room.h"
#include "app/ui/onboarding/OnboardingSteps.h"
#include "app/ui/store/EventKindOf.h"
#include "platform/TaskScheduler.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vo {

// The onboarding overlay's state and actions. The step itself lives in the store (so a user who quits mid-way
// comes back to it); this object derives the header, texts and navigation from it, runs the buttons, and keeps
// the view state the steps share while the overlay is shown: the selected tool tile, the copy confirmation and
// the custom harness inputs. A built-in tool is named by AgentTool; the custom tile by its own flag.
class OnboardingOverlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vo::ProStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The stored step, as stored (may lie outside 0...3), and held within 0...3.
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(int clampedStep READ clampedStep NOTIFY stepChanged)
    // Which step's body shows.
    Q_PROPERTY(vo::OnboardingStep::Kind content READ content NOTIFY stepChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY stepChanged)
    Q_PROPERTY(QString stepCounter READ stepCounter NOTIFY stepChanged)
    Q_PROPERTY(bool showsHero READ showsHero NOTIFY stepChanged)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY stepChanged)
    Q_PROPERTY(bool showsSkip READ showsSkip NOTIFY stepChanged)
    Q_PROPERTY(QString mainTitle READ mainTitle NOTIFY stepChanged)
    // Per dot: the step's title (help text) and "Step n: <title>" (accessibility).
    Q_PROPERTY(QStringList stepTitles READ stepTitles CONSTANT)
    Q_PROPERTY(QStringList stepDotLabels READ stepDotLabels CONSTANT)
    // The stored cadence, and the cadence step's explanation of it.
    Q_PROPERTY(vo::Cadence::Kind cadence READ cadence NOTIFY cadenceChanged)
    Q_PROPERTY(QString cadenceBlurb READ cadenceBlurb NOTIFY cadenceChanged)

    // View state shared with the agents step.
    // The selected built-in tool's tile, unless the custom tile is selected (then the last built-in tool stays here).
    Q_PROPERTY(vo::AgentTool::Kind selectedTool READ selectedTool WRITE setSelectedTool NOTIFY selectedToolChanged)
    Q_PROPERTY(bool customSelected READ customSelected WRITE setCustomSelected NOTIFY selectedToolChanged)
    // The copy confirmation while it shows: for the built-in tool `copiedTool` (toolCopied) or for the custom
    // harness (customCopied); neither flag once it has cleared.
    Q_PROPERTY(vo::AgentTool::Kind copiedTool READ copiedTool NOTIFY copiedToolChanged)
    Q_PROPERTY(bool toolCopied READ toolCopied NOTIFY copiedToolChanged)
    Q_PROPERTY(bool customCopied READ customCopied NOTIFY copiedToolChanged)
    Q_PROPERTY(QString customName READ customName WRITE setCustomName NOTIFY customChanged)
    Q_PROPERTY(QString customPaletteID READ customPaletteID WRITE setCustomPaletteID NOTIFY customChanged)
    Q_PROPERTY(QColor customColor1 READ customColor1 WRITE setCustomColor1 NOTIFY customChanged)
    Q_PROPERTY(QColor customColor2 READ customColor2 WRITE setCustomColor2 NOTIFY customChanged)

public:
    explicit OnboardingOverlay(QObject* parent = nullptr);
    ~OnboardingOverlay() override;

    // Tests drive the copy confirmation's clearing with a fake scheduler, and answer which applications are
    // installed; otherwise Qt timers and the desktop's application folders do.
    void setScheduler(TaskScheduler* scheduler) { scheduler_ = scheduler; }
    void setApplicationInstalled(std::function<bool(const std::string&)> installed);

    ProStore* store() const { return store_; }
    void setStore(ProStore* store);
    int step() const;
    int clampedStep() const;
    OnboardingStep::Kind content() const;
    QString title() const;
    QString subtitle() const;
    QString stepCounter() const;
    bool showsHero() const;
    bool showsBack() const;
    bool showsSkip() const;
    QString mainTitle() const;
    QStringList stepTitles() const;
    QStringList stepDotLabels() const;
    Cadence::Kind cadence() const;
    QString cadenceBlurb() const;

    AgentTool::Kind selectedTool() const { return selectedTool_; }
    // A number naming no tool is refused.
    void setSelectedTool(AgentTool::Kind tool);
    bool customSelected() const { return customSelected_; }
    void setCustomSelected(bool selected);
    AgentTool::Kind copiedTool() const { return copiedTool_; }
    bool toolCopied() const { return copied_ == Copied::Tool; }
    bool customCopied() const { return copied_ == Copied::Custom; }
    QString customName() const { return customName_; }
    void setCustomName(const QString& name);
    QString customPaletteID() const { return customPaletteID_; }
    void setCustomPaletteID(const QString& id);
    QColor customColor1() const { return customColor1_; }
    void setCustomColor1(const QColor& color);
    QColor customColor2() const { return customColor2_; }
    void setCustomColor2(const QColor& color);

    // Runs each time the overlay comes on screen: picks the first tool tile once, then plays the welcome glow
    // once (not for a user who comes back mid-way, nor when a signal URL started the application). The view runs
    // the two halves apart: the pick as it is built, the glow once its window has drawn.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void pickInitialTool();
    Q_INVOKABLE void playWelcomeGlowOnce();
    // A step dot: any step, forward or back.
    Q_INVOKABLE void selectStep(int index);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void skipSetup();
    Q_INVOKABLE void advance();
    // The welcome step: the hero's welcome glow, a chip's glow of one event kind.
    Q_INVOKABLE void previewWelcome();
    Q_INVOKABLE void previewEvent(vo::EventKind::Kind kind);
    // The cadence step: a card's cadence, the Open at Login switch, and the login entry's status read again each
    // time the step shows (the user may have changed it elsewhere).
    Q_INVOKABLE void chooseCadence(vo::Cadence::Kind cadence);
    Q_INVOKABLE void setOpenAtLogin(bool on);
    Q_INVOKABLE void refreshLoginItemStatus();
    // The copy confirmation for a built-in tool (a number naming no tool is refused) or the custom harness, shown
    // for 1.8 s after the latest copy.
    Q_INVOKABLE void flashCopied(vo::AgentTool::Kind tool);
    Q_INVOKABLE void flashCustomCopied();

    static constexpr double kCopiedSeconds = 1.8;

signals:
    void storeChanged();
    void stepChanged();
    void cadenceChanged();
    void selectedToolChanged();
    void copiedToolChanged();
    void customChanged();
    // The studio room to show under the overlay once onboarding ends.
    void route(vo::Room::Kind room);

private:
    TaskScheduler& scheduler();
    void apply(const onboarding::Move& move);
    void storedStepChanged();
    void completionChanged();
    enum class Copied { None, Tool, Custom };
    void showCopied(Copied copied, AgentTool::Kind tool);

    QPointer<ProStore> store_;
    QList<QMetaObject::Connection> storeConnections_;
    TaskScheduler* scheduler_ = nullptr;
    std::unique_ptr<TaskScheduler> ownScheduler_;
    std::function<bool(const std::string&)> applicationInstalled_;
    bool didGlow_ = false;
    bool didPickInitialAgent_ = false;
    // The step the walk ended on: the card keeps showing it while it fades out, though the store has gone back
    // to the first step; cleared when the walk starts again.
    std::optional<int> endedOnStep_;
    AgentTool::Kind selectedTool_ = AgentTool::Antigravity;
    bool customSelected_ = false;
    Copied copied_ = Copied::None;
    AgentTool::Kind copiedTool_ = AgentTool::Antigravity;
    std::uint64_t copiedToken_ = 0;
    QString customName_;
    QString customPaletteID_ = QStringLiteral("hermes");
    QColor customColor1_;
    QColor customColor2_;
};

} // namespace vo
