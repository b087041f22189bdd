/*
 * Turns plain flags about one agent tool or one custom harness into the finished words, tones and
 * opacities of its card. Nothing is kept between calls, so a view has to be built again when a
 * flag changes. Both card builders first run a chain of tests that picks the status word, then
 * work out the other fields from the same flags with tests of their own. A new state therefore has
 * to be placed in the chain and checked against those later tests too.
 */
#include "app/ui/agents/AgentCardStatus.h"
#include "app/core/StringHelpers.h"

#include "app/ui/agents/AgentNames.h"

namespace vo {

namespace {

// Starts with a space because it is appended straight to the agent's name.
constexpr const char* kLiveDetail = " has already sent a real signal to Vivad Ozuv.";

} // namespace

// Live is tested before wired throughout, so a live tool that is not wired still gets the live
// title, badge and button.
AgentCardView agentCardView(StudioAgent agent, const AgentStatusInput& in) {
    const std::string& name = agentDisplayName(agent);
    AgentCardView v;

    // The first case that holds decides.
    if (in.live) {
        v.statusTitle = in.pulsing ? "Glowing" : "Live";
        v.statusTone = StatusTone::Green;
        v.statusDetail = name + kLiveDetail;
    } else if (in.verified && !in.enabled) {
        // Needs `verified`: with glows off, a wired tool that is not verified skips this case and
        // reads "Wired".
        v.statusTitle = "Paused";
        v.statusTone = StatusTone::Amber;
        v.statusDetail = name + " is wired, but Vivad Ozuv is paused.";
    } else if (in.wired) {
        v.statusTitle = "Wired";
        v.statusTone = StatusTone::Sky;
        // Without a stored path the sentence leaves the location out, so the optional is never
        // read while empty.
        v.statusDetail = in.storedPath ? "Hook written to " + *in.storedPath + " — turns Live on the first real signal."
                                       : "The hook is written to disk — this card turns Live on the first real signal.";
    } else if (in.promptCopied) {
        v.statusTitle = "Prompt copied";
        v.statusTone = StatusTone::Amber;
        v.statusDetail = "Paste the copied prompt into " + name + " — this card turns Live once it runs.";
    } else {
        v.statusTitle = "Not connected";
        v.statusTone = StatusTone::Faint;
        v.statusDetail = "Choose " + name + "'s config folder to write the hook with a backup.";
    }
    // Built after the chain because it repeats the title chosen there.
    v.statusAccessibleName = name + ": " + v.statusTitle;

    // The word and the badge fill follow the live and wired tests directly, not the case above.
    v.wordTone = in.live ? WordTone::Green : in.wired ? WordTone::Ice : WordTone::Tertiary;
    // For example, a verified and wired tool with glows off has the amber "Paused" title, yet its
    // word is Ice and its fill 0.12.
    v.badgeFillOpacity = in.live ? 0.16 : in.wired ? 0.12 : 0.05;
    // Pulsing alone lights the dot, while the title "Glowing" also needs `live`.
    v.dotGlowing = in.live || in.pulsing;

    // The path needs both tests; a wired tool without a path goes on to the prompt test, and if
    // that fails the line stays None.
    if (in.wired && in.storedPath) {
        v.lineKind = CardLineKind::Path;
        v.lineText = *in.storedPath;
    } else if (in.promptCopied) {
        v.lineKind = CardLineKind::Prompt;
        v.lineText = "Paste in " + name + " — flips Live on first run.";
    }

    // The three banner tests are independent, so a card can carry none or several; the push order
    // is the order shown.
    if (in.pendingRestart) v.banners.push_back({BannerKind::Restart, "Restart " + name + " once to activate."});
    if (in.legacyWarning) {
        v.banners.push_back(
            {BannerKind::LegacyHook, "Legacy CLI hook also present — remove it to avoid double glows."});
    }
    if (in.keptNote) v.banners.push_back({BannerKind::KeptEntry, *in.keptNote});

    // The title, the ghost look and the help below share the order live, wired, neither. Keep them
    // in step, or the button's help will describe another action than its title.
    v.primaryTitle = in.live ? "Live" : in.wired ? "Connected" : "Connect";
    v.primaryGhost = in.live || in.wired;
    v.primaryAccessibleName = v.primaryTitle + " " + name;
    v.primaryTestsLink = in.live;
    v.connectHelp = in.live ? "Send a real test signal through " + name + "'s hook"
                    : in.wired
                        ? "Reconnect " + name + " or choose its folder again"
                        : "Open " + agentFolderHint(agent) + " to write Vivad Ozuv's hook safely (backup saved first)";
    v.canDisconnect = in.wired || in.live;

    v.askLabel = "Ask " + agentShortName(agent);
    v.askHelp = "Copy a prompt that lets " + name + " wire its own hook";
    v.askAccessibleName = "Ask " + agentShortName(agent) + " to connect";
    v.askMuted = in.wired || in.live;

    v.headerHelp = agentFolderHint(agent);
    v.moreActionsLabel = "More actions for " + name;
    return v;
}

// The empty test comes first because front() needs an element; from two names on, the text gives
// the count and the joined list.
std::string hermesProfilesNotice(const std::vector<std::string>& profiles) {
    if (profiles.empty()) return {};
    if (profiles.size() == 1) return "Profile " + profiles.front() + " needs hooks.";
    return std::to_string(profiles.size()) + " profiles need hooks (" + joinedText(profiles, ", ") + ").";
}

// The caller passes the wired-or-live answer in, so this rule needs no store.
bool showsHermesProfilesNotice(StudioAgent agent, bool wiredOrLive, const std::vector<std::string>& profiles) {
    return agent == StudioAgent::hermes && wiredOrLive && !profiles.empty();
}

CustomCardView customCardView(const std::string& key, const std::string& plainName, const CustomStatusInput& in) {
    // The name comes from outside: isolated wherever it stands among our words.
    const std::string name = isolated(plainName);
    // `live` and `isLive` are separate flags: `live` decides the first case, and `isLive`
    // separates wired or paused harnesses from those still to be set up.
    CustomCardView v;
    if (in.live) {
        v.statusTitle = in.pulsing ? "Glowing" : "Live";
        v.statusTone = StatusTone::Green;
        v.statusDetail = "Custom harness · glows in your chosen colors.";
        v.statusHelp = name + " has already sent a real signal to Vivad Ozuv.";
    } else if (in.isLive && in.enabled) {
        v.statusTitle = "Wired";
        v.statusTone = StatusTone::Sky;
        v.statusDetail = "Custom harness · wired; turns Live when a glow paints.";
        v.statusHelp = name + " is wired — turns Live when a signal paints.";
    } else if (in.isLive) {
        // Reached only with `isLive` set and `enabled` false. A harness without `isLive` never
        // reads "Paused", whatever `enabled` says.
        v.statusTitle = "Paused";
        v.statusTone = StatusTone::Amber;
        v.statusDetail = "Custom harness · paused while Vesk is off.";
        v.statusHelp = name + " is wired, but Vivad Ozuv is paused.";
    } else if (in.promptCopied) {
        v.statusTitle = "Prompt copied";
        v.statusTone = StatusTone::Amber;
        v.statusDetail = "Paste prompt into " + name + " — flips Live on first signal.";
        v.statusHelp = "Paste the copied prompt into " + name + " — this card turns Live once it runs.";
    } else {
        v.statusTitle = "Ready";
        v.statusTone = StatusTone::Faint;
        v.statusDetail = "Custom harness · paste the setup prompt to go Live.";
        v.statusHelp = "Copy the setup prompt and paste it into " + name + ".";
    }
    // The accessible names and the menu label take the plain name; the help texts and the remove
    // title take the isolated one.
    v.statusAccessibleName = plainName + ": " + v.statusTitle;
    // A copied prompt stops counting once `isLive` is set: with `isLive` and `promptCopied` but
    // not `live`, the word is Tertiary and the fill 0.05, not Amber and 0.12.
    const bool waitingForPrompt = in.promptCopied && !in.isLive;
    v.wordTone = in.live ? WordTone::Green : waitingForPrompt ? WordTone::Amber : WordTone::Tertiary;
    v.badgeFillOpacity = in.live ? 0.16 : waitingForPrompt ? 0.12 : 0.05;
    v.dotGlowing = in.live || in.pulsing;
    v.copyPromptGhost = in.live;
    v.headerHelp = "Zovaz key: " + key;
    v.copyPromptHelp = "Copy a prompt that lets " + name + " wire its own hook";
    v.copyPromptAccessibleName = "Copy setup prompt for " + plainName;
    v.moreActionsLabel = "More actions for " + plainName;
    v.removeTitle = "Remove " + name + "?";
    return v;
}

} // namespace vo
