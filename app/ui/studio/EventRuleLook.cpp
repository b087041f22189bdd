/*
 * Works out what an event rule's card shows and what its chips do. The free functions decide from
 * plain values, and EventRuleLook's chip methods feed them from its own fields. Two sets of
 * surfaces run through the code, those in the rule and those switched on in Surfaces; a surface
 * counts as effective only when it is in both. The sets are built anew from the fields on each
 * call, so there is no cached result to invalidate.
 */
#include "app/ui/studio/EventRuleLook.h"

#include "app/ui/kit/ColorText.h"
#include "app/ui/kit/SurfaceTexts.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace vo {

namespace {

// Texts of the EventRuleCard, translated in its own context.
QString eventRuleText(const char* text) { return QCoreApplication::translate("EventRuleCard", text); }

// The shown names differ from the enumerators: bezel reads "Screen Edge" and pointer "Cursor". A
// value outside the enumeration gives an empty string.
QString tooltipName(AuraSurface surface) {
    switch (surface) {
    case AuraSurface::notch: return eventRuleText("Notch");
    case AuraSurface::bezel: return eventRuleText("Screen Edge");
    case AuraSurface::window: return eventRuleText("Window");
    case AuraSurface::pointer: return eventRuleText("Cursor");
    }
    return {};
}

} // namespace

// Muting is tested first, so a muted rule reports Muted even when it has no effective surface.
RuleStatus::Kind eventRuleStatus(bool enabled, const std::set<AuraSurface>& effective) {
    if (!enabled) return RuleStatus::Muted;
    return effective.empty() ? RuleStatus::NoActiveSurfaces : RuleStatus::On;
}

QString eventRuleStatusText(RuleStatus::Kind status) {
    switch (status) {
    case RuleStatus::Muted: return eventRuleText("Muted");
    case RuleStatus::On: return eventRuleText("On");
    case RuleStatus::NoActiveSurfaces: return eventRuleText("No active surfaces");
    }
    return {};
}

// The effective set matters only for On; the other two states return a fixed sentence.
QString eventRuleStatusHelp(RuleStatus::Kind status, const std::set<AuraSurface>& effective) {
    switch (status) {
    case RuleStatus::Muted: return eventRuleText("This event is muted.");
    case RuleStatus::NoActiveSurfaces: return eventRuleText("This event has no surface turned on in Surfaces.");
    case RuleStatus::On: break;
    }
    QStringList names;
    // Walks the card's own order, not the set's, so the names come in the same order as the chips.
    // With only bezel effective the result is "Glows on Screen Edge."
    for (AuraSurface surface : kRuleCardSurfaceOrder)
        if (effective.count(surface)) names << tooltipName(surface);
    return eventRuleText("Glows on") + QLatin1Char(' ') + names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Returns the calls for one chip, in order, and never an empty list. A surface outside the rule
// and switched off needs two calls, the rule first and then the switch; the other three
// combinations need one.
std::vector<RuleChipCall::Kind> ruleChipCalls(bool inRule, bool switchedOn) {
    if (!inRule) {
        // Adding a surface the user has switched off in Surfaces also switches it on, so the chip is not dead.
        if (switchedOn) return {RuleChipCall::ToggleRuleSurface};
        return {RuleChipCall::ToggleRuleSurface, RuleChipCall::EnableSurface};
    }
    if (switchedOn) return {RuleChipCall::ToggleRuleSurface};
    // In the rule but off in Surfaces: the chip switches it on there and leaves the rule alone.
    return {RuleChipCall::EnableSurface};
}

// One decimal, with a point in any locale: 2340 gives "2.3s".
QString ruleDurationText(qint64 durationMs) { return QString::asprintf("%.1fs", double(durationMs) / 1000.0); }

// Gives at most one note. Cursor wins over Active Window and does not depend on holdUntilFocused,
// so with both surfaces effective only the Cursor note appears.
QStringList ruleHoldNotes(bool holdUntilFocused, const std::set<AuraSurface>& effective) {
    QStringList notes;
    if (effective.count(AuraSurface::pointer)) {
        notes << eventRuleText("With Cursor on, the glow stays lit until you click back (up to 15 min).");
    } else if (holdUntilFocused && effective.count(AuraSurface::window)) {
        notes << eventRuleText("Keeps Active Window lit until you click it (up to 2 min).");
    }
    return notes;
}

// A kind other than Approval and Error reads as Done. blurb(), symbol() and iconColor() fall back
// the same way, so a new kind has to be added to all four.
QString EventRuleLook::title() const {
    if (kind_ == EventKind::Approval) return tr("Approval");
    if (kind_ == EventKind::Error) return tr("Error");
    return tr("Done");
}

QString EventRuleLook::blurb() const {
    if (kind_ == EventKind::Approval) return tr("The agent is waiting on you.");
    if (kind_ == EventKind::Error) return tr("Something needs your attention.");
    return tr("A task finished cleanly.");
}

QString EventRuleLook::symbol() const {
    if (kind_ == EventKind::Approval) return QStringLiteral("hand.raised");
    if (kind_ == EventKind::Error) return QStringLiteral("exclamationmark.triangle");
    return QStringLiteral("checkmark");
}

QColor EventRuleLook::iconColor() const {
    const char* hex = "#34D399";
    if (kind_ == EventKind::Approval) hex = "#FFD60A";
    if (kind_ == EventKind::Error) hex = "#E01E37";
    return colorFromHex(std::string_view(hex));
}

QVariantList EventRuleLook::chips() const {
    const auto rule = ruleSurfaces();
    const auto on = switchedOn();
    QVariantList list;
    for (AuraSurface surface : kRuleCardSurfaceOrder) {
        const bool inRule = rule.count(surface) > 0;
        // Only the notch chip can be left out. Its presence in the rule or among the switched-on
        // surfaces is passed along with the display flag.
        if (surface == AuraSurface::notch && !showsNotchChip(hasNotchedDisplay_, inRule || on.count(surface) > 0))
            continue;
        // The last value marks a surface that is in the rule but switched off. With notch and
        // window in the rule and only window on, notch gets true, true and window gets true,
        // false.
        list.append(QVariant::fromValue(RuleChipView{surfaceOf(surface), inRule, inRule && !on.count(surface)}));
    }
    return list;
}

// A surface with no AuraSurface counterpart gives an empty list, so its chip has nothing to call.
QVariantList EventRuleLook::chipCalls(Surface::Kind surface) const {
    const auto s = auraSurfaceOf(surface);
    if (!s) return {};
    QVariantList calls;
    for (RuleChipCall::Kind call : ruleChipCalls(ruleSurfaces().count(*s) > 0, switchedOn().count(*s) > 0))
        calls << QVariant::fromValue(call);
    return calls;
}

std::set<AuraSurface> EventRuleLook::ruleSurfaces() const { return auraSurfacesOf(surfaces_); }
std::set<AuraSurface> EventRuleLook::switchedOn() const { return auraSurfacesOf(activeSurfaces_); }

std::set<AuraSurface> EventRuleLook::effective() const {
    // Both sets need a name: the functions return by value, and begin() and end() must come from
    // the same set.
    const auto rule = ruleSurfaces();
    const auto on = switchedOn();
    std::set<AuraSurface> both;
    // Relies on both sets being sorted alike, as std::set keeps them. Notch and window against
    // window and pointer leaves window.
    std::set_intersection(rule.begin(), rule.end(), on.begin(), on.end(), std::inserter(both, both.end()));
    return both;
}

} // namespace vo
