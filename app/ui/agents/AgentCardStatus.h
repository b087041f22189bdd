#pragma once
#include "app/core/Model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

// What an agent tool's card shows about its connection: the status word, its colours, the sentence under it, the
// help texts and the rows that come and go with the store's state. Decided here from plain values, so the card
// only lays them out.
namespace vo {

// The colour of a status dot and badge border (QML: StatusTone.Green, Sky, Amber, Faint).
namespace StatusTone {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Green, Sky, Amber, Faint };
Q_ENUM_NS(Kind)
} // namespace StatusTone

// The colour of the status word (QML: WordTone.Green, Ice, Amber, Tertiary).
namespace WordTone {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Green, Ice, Amber, Tertiary };
Q_ENUM_NS(Kind)
} // namespace WordTone

// The store's answers for one built-in tool at this moment.
struct AgentStatusInput {
    bool live = false;
    bool pulsing = false;
    bool verified = false;
    bool enabled = true;                   // glows are on
    bool wired = false;                    // our hook is in its configuration
    bool promptCopied = false;             // its setup prompt was copied and it is neither wired nor live
    std::optional<std::string> storedPath; // the configuration file, "~"-abbreviated, only while wired
    bool pendingRestart = false;
    bool legacyWarning = false;
    // Why the launch resync left an entry of the user's own that carries our hook as it was (shown while wired).
    std::optional<std::string> keptNote;
};

// What a card's banner is about; its close button hands the kind back. QML names the values BannerKind.Restart,
// BannerKind.LegacyHook and BannerKind.KeptEntry.
namespace BannerKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Restart, LegacyHook, KeptEntry };
Q_ENUM_NS(Kind)
} // namespace BannerKind
using CardBannerKind = BannerKind::Kind;

// A card's banner; QML reads it as the value type `cardBanner`.
struct CardBannerText {
    Q_GADGET
    QML_VALUE_TYPE(cardBanner)
    Q_PROPERTY(vo::BannerKind::Kind kind MEMBER kind)
    Q_PROPERTY(QString text READ qmlText)

public:
    CardBannerKind kind = BannerKind::Restart;
    std::string text;
    QString qmlText() const { return QString::fromStdString(text); }
    bool operator==(const CardBannerText&) const = default;
};

// The line under a card's status: none, the configuration file's path, or the copied prompt's reminder (QML:
// CardLineKind.None, Path, Prompt).
namespace CardLineKind {
Q_NAMESPACE
QML_ELEMENT
enum Kind { None, Path, Prompt };
Q_ENUM_NS(Kind)
} // namespace CardLineKind

struct AgentCardView {
    std::string statusTitle;
    StatusTone::Kind statusTone = StatusTone::Faint;
    std::string statusDetail;
    std::string statusAccessibleName; // "Claude Code: Wired"
    WordTone::Kind wordTone = WordTone::Tertiary;
    double badgeFillOpacity = 0.05;
    bool dotGlowing = false;

    CardLineKind::Kind lineKind = CardLineKind::None;
    std::string lineText;

    std::vector<CardBannerText> banners; // restart first

    std::string primaryTitle; // "Connect", "Connected", "Live"
    bool primaryGhost = false;
    std::string primaryAccessibleName;
    std::string connectHelp;
    bool primaryTestsLink = false; // live: the button sends a test signal instead of connecting
    bool canDisconnect = false;

    std::string askLabel; // "Ask Claude"
    std::string askHelp;
    std::string askAccessibleName;
    bool askMuted = false; // wired or live: the Ask row steps back

    std::string headerHelp;
    std::string moreActionsLabel;
    bool operator==(const AgentCardView&) const = default;
};

AgentCardView agentCardView(StudioAgent agent, const AgentStatusInput& input);

// "Profile work needs hooks." or "2 profiles need hooks (work, home)."; empty for no profile.
std::string hermesProfilesNotice(const std::vector<std::string>& profiles);

// The Hermes notice shows on the Hermes card only, while it is wired or live and some profile lacks the hook.
bool showsHermesProfilesNotice(StudioAgent agent, bool wiredOrLive, const std::vector<std::string>& profiles);

// A custom harness's card.
struct CustomStatusInput {
    bool live = false; // the store counts it live now
    bool pulsing = false;
    bool isLive = false; // it has sent a signal
    bool promptCopied = false;
    bool enabled = true;
};

struct CustomCardView {
    std::string statusTitle;
    StatusTone::Kind statusTone = StatusTone::Faint;
    std::string statusDetail;
    std::string statusHelp;
    std::string statusAccessibleName;
    WordTone::Kind wordTone = WordTone::Tertiary;
    double badgeFillOpacity = 0.05;
    bool dotGlowing = false;
    bool copyPromptGhost = false;
    std::string headerHelp;
    std::string copyPromptHelp;
    std::string copyPromptAccessibleName;
    std::string moreActionsLabel;
    std::string removeTitle;
    bool operator==(const CustomCardView&) const = default;
};

CustomCardView customCardView(const std::string& key, const std::string& name, const CustomStatusInput& input);

} // namespace vo
