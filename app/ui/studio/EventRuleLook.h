#pragma once
#include "app/ui/kit/EventKind.h"
#include "app/ui/kit/Surface.h"
#include "engine/Surfaces.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <vector>

namespace vo {

// The fixed order in which the event rule card lists surfaces: chips and status tooltip alike.
inline constexpr std::array<AuraSurface, 4> kRuleCardSurfaceOrder{AuraSurface::notch, AuraSurface::bezel,
                                                                  AuraSurface::window, AuraSurface::pointer};

// QML: RuleStatus.Muted, .On, .NoActiveSurfaces; the card picks the matching colour token.
namespace RuleStatus {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Muted, On, NoActiveSurfaces };
Q_ENUM_NS(Kind)
} // namespace RuleStatus

// The state the card reports for a rule: muted wins, then whether any of its surfaces is switched on.
RuleStatus::Kind eventRuleStatus(bool enabled, const std::set<AuraSurface>& effective);
QString eventRuleStatusText(RuleStatus::Kind status);
QString eventRuleStatusHelp(RuleStatus::Kind status, const std::set<AuraSurface>& effective);

// A store operation a surface chip's click makes (QML: RuleChipCall.ToggleRuleSurface, .EnableSurface): the
// surface in or out of the rule, or switched on in Surfaces.
namespace RuleChipCall {
Q_NAMESPACE
QML_ELEMENT
enum Kind { ToggleRuleSurface, EnableSurface };
Q_ENUM_NS(Kind)
} // namespace RuleChipCall

// The store operations one surface chip's click makes, in order, given the memberships at the moment of the
// click.
std::vector<RuleChipCall::Kind> ruleChipCalls(bool inRule, bool switchedOn);

// "%.1fs" of the duration in seconds.
QString ruleDurationText(qint64 durationMs);

// The notes under the hold switch, each only where it is true of the glow this rule plays: the pointer ribbon
// holds any glow it is part of (up to 15 min), and a rule that asks to hold keeps the window halo lit until the
// window is focused (up to 2 min).
QStringList ruleHoldNotes(bool holdUntilFocused, const std::set<AuraSurface>& effective);

// One surface chip of the card (QML value type `ruleChip`): the surface, whether the rule uses it, and whether it
// is in the rule but switched off in Surfaces.
struct RuleChipView {
    Q_GADGET
    QML_VALUE_TYPE(ruleChip)
    Q_PROPERTY(vo::Surface::Kind surface MEMBER surface)
    Q_PROPERTY(bool isOn MEMBER isOn)
    Q_PROPERTY(bool isOffInSurfaces MEMBER isOffInSurfaces)

public:
    Surface::Kind surface = Surface::Bezel;
    bool isOn = false;
    bool isOffInSurfaces = false;

    bool operator==(const RuleChipView&) const = default;
};

// Everything the event rule card derives from its rule and the surfaces switched on in Surfaces. The rule's and
// the switched-on surfaces arrive as the store publishes them, lists of Surface values; a chip's surface is a
// Surface.
class EventRuleLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vo::EventKind::Kind kind MEMBER kind_ NOTIFY changed)
    Q_PROPERTY(bool enabled MEMBER enabled_ NOTIFY changed)
    Q_PROPERTY(QVariantList surfaces MEMBER surfaces_ NOTIFY changed)
    Q_PROPERTY(QVariantList activeSurfaces MEMBER activeSurfaces_ NOTIFY changed)
    Q_PROPERTY(qint64 durationMs MEMBER durationMs_ NOTIFY changed)
    Q_PROPERTY(bool holdUntilFocused MEMBER holdUntilFocused_ NOTIFY changed)
    // Without a notched screen the notch chip is offered only while the rule or Surfaces still use the notch.
    Q_PROPERTY(bool hasNotchedDisplay MEMBER hasNotchedDisplay_ NOTIFY changed)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString blurb READ blurb NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)
    Q_PROPERTY(vo::RuleStatus::Kind status READ status NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusHelp READ statusHelp NOTIFY changed)
    Q_PROPERTY(bool testEnabled READ testEnabled NOTIFY changed)
    Q_PROPERTY(double durationSeconds READ durationSeconds NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(QStringList holdNotes READ holdNotes NOTIFY changed)
    // One `ruleChip` per surface in card order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)

public:
    using QObject::QObject;

    QString title() const;
    QString blurb() const;
    QString symbol() const;
    QColor iconColor() const;
    RuleStatus::Kind status() const { return ruleStatus(); }
    QString statusText() const { return eventRuleStatusText(ruleStatus()); }
    QString statusHelp() const { return eventRuleStatusHelp(ruleStatus(), effective()); }
    bool testEnabled() const { return !effective().empty(); }
    double durationSeconds() const { return double(durationMs_) / 1000.0; }
    QString durationText() const { return ruleDurationText(durationMs_); }
    QStringList holdNotes() const { return ruleHoldNotes(holdUntilFocused_, effective()); }
    QVariantList chips() const;

    // The store calls a click on the surface's chip makes now, as RuleChipCall values; none for a number naming
    // no surface.
    Q_INVOKABLE QVariantList chipCalls(vo::Surface::Kind surface) const;

signals:
    void changed();

private:
    RuleStatus::Kind ruleStatus() const { return eventRuleStatus(enabled_, effective()); }
    std::set<AuraSurface> ruleSurfaces() const;
    std::set<AuraSurface> switchedOn() const;
    std::set<AuraSurface> effective() const;

    EventKind::Kind kind_ = EventKind::Done;
    bool enabled_ = true;
    QVariantList surfaces_;
    QVariantList activeSurfaces_;
    qint64 durationMs_ = 2200;
    bool holdUntilFocused_ = false;
    bool hasNotchedDisplay_ = true;
};

} // namespace vo
