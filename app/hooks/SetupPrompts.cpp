/*
 * Composes the texts a user pastes into an agent so that it wires its own signals. A built-in
 * tool's prompt comes from its catalogue row with marks filled in; a custom harness gets either
 * ready commands for its name or a template with placeholders, depending on whether the name
 * yields a slug. Both custom prompts pass their colours through one shared suffix, and their
 * commands through one helper that adds the origin and the shell quoting.
 */
#include "app/hooks/SetupPrompts.h"

#include "app/core/SignalLink.h"
#include "app/core/StringHelpers.h"
#include "engine/Text.h"
#include "app/hooks/EditorText.h"
#include "app/hooks/HookCatalogue.h"

namespace vo::AgentHookEditors {
namespace {

constexpr const char* kClosing = "\n\nAfter saving, run the command once so Vivad Ozuv verifies the connection live.";
// Where a pasted command's signal comes from: a hook, and what the shell knows of the terminal it runs in.
LinkBuilder& withHookOrigin(LinkBuilder& link) {
    // The two ${...} items go in verbatim because the shell has to expand them when the command
    // runs, not when the prompt is made. The :- form yields an empty value for an unset variable,
    // even in a shell that treats unset variables as errors.
    return link.item("src", "hook")
        .verbatimItem("bundle", "${__CFBundleIdentifier:-}")
        .verbatimItem("term", "${TERM_PROGRAM:-}");
}

// The link as a shell line that opens it; the quotes keep the shell from splitting it at "&".
std::string openerCommand(LinkBuilder& link) {
    // The origin items are added to the caller's own builder, so a link should pass through here
    // once. Double quotes are needed rather than single ones: they still let the shell expand the
    // ${...} items.
    return std::string(kPromptOpener) + " \"" + withHookOrigin(link).text() + "\"";
}

// A name that came from outside reaches the prompt's prose as one line: line breaks and other control
// characters could otherwise start what reads like a new instruction to the agent.
std::string singleLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a byte such as 0xC2 is negative and would pass the test for
        // control characters below, so the comparison is made on unsigned values.
        const auto c = static_cast<unsigned char>(text[i]);
        // Each control byte becomes its own space: a name with "\r\n" in the middle ends up with
        // two spaces there.
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += ' '; // C1 controls, NEL among them
            ++i;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += ' '; // line and paragraph separators
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string eventWord(HookAgentEvent event) { return hookdeps::eventWord(event); }

} // namespace

// Works on a copy of the catalogue's prompt, so the row keeps its marks for the next call.
std::string askAgentPrompt(const HookBridgeContext& ctx, StudioAgent agent) {
    using hookdeps::hookCommand;
    std::string text(catalogRow(agent).prompt);
    // The fills are all computed up front, whether or not the prompt uses them. The @LINK@ fill
    // carries just src=hook, without the shell variables that withHookOrigin adds.
    const std::pair<std::string_view, std::string> fills[] = {
        {"@DONE@", hookCommand(agent, HookAgentEvent::done)},
        {"@APPROVAL@", hookCommand(agent, HookAgentEvent::approval)},
        {"@ERROR@", hookCommand(agent, HookAgentEvent::error)},
        {"@FOLDER@", expectedFolderDisplayNames(ctx, agent)},
        {"@LINK@", signalLink(rawValue(agent), "done").item("src", "hook").text()},
        {"@OPENER@", kPromptOpener},
    };
    for (const auto& [mark, fill] : fills)
        if (hooktext::contains(text, mark)) text = hooktext::replaceAll(text, mark, fill);
    return text + kClosing;
}

// Turns the chosen look into link items without the link around them, ready to be appended by
// builtItems. Nullopt means that the link says nothing about colours.
std::optional<std::string> appearanceQuerySuffix(const std::optional<std::string>& palette,
                                                 const std::optional<std::vector<std::string>>& colors) {
    const std::vector<std::string> valid = normalizedHexColors(colors.value_or(std::vector<std::string>{}));
    // Two usable colours win over any palette name. With fewer, the colours are dropped and the
    // palette decides.
    if (valid.size() >= 2) return LinkBuilder().listItem("colors", valid).itemsText();
    if (!palette) return std::nullopt;
    const std::string id = trimmedLowercased(*palette);
    if (id.empty()) return std::nullopt;
    // " Claude " is trimmed and lowercased to claude and accepted. A palette of "custom" is not in
    // this list, so together with a single valid colour it gives nullopt.
    for (const char* allowed : {"antigravity", "claude", "codex", "grok", "approval", "error"})
        if (id == allowed) return LinkBuilder().item("palette", id).itemsText();
    return std::nullopt;
}

// Expects a name that yields a slug, which customHarnessPrompt checks before calling. Unlike the
// generic template, all three commands carry the colour suffix here.
std::string namedHarnessPrompt(const std::string& name, const std::optional<std::string>& palette,
                               const std::optional<std::vector<std::string>>& colors) {
    const std::string slug = agentSlug(name);
    const std::string trimmedName = trimmedWhitespace(name);
    const std::string suffix = appearanceQuerySuffix(palette, colors).value_or("");
    auto command = [&](HookAgentEvent event) {
        // Each command starts from a new builder; a shared one would pile up the items of the
        // earlier events.
        LinkBuilder link = signalLink(slug, eventWord(event));
        // The name is percent-encoded, so nothing in it can leave the quoted URL or expand in the shell.
        if (!trimmedName.empty()) link.item("name", trimmedName);
        return openerCommand(link.builtItems(suffix));
    };
    return "Wire this harness into Vivad Ozuv.\n\nVivad Ozuv is a Linux desktop app that answers an AI agent's moment "
           "with a "
           "quiet light on the display instead of a banner.\n\n1. When a task finishes, run this exact command:\n   " +
           command(HookAgentEvent::done) +
           "\n2. When you need a human decision before continuing, run this exact command:\n   " +
           command(HookAgentEvent::approval) + "\n3. When a task fails, run this exact command:\n   " +
           command(HookAgentEvent::error) + "\n\nRun the completion command right away, before you answer me, so " +
           singleLine(name) +
           " shows up Live in Vivad Ozuv.\nKeep every hook you already have and add these beside them, never "
           "replacing them.\n\n" +
           "After saving, run the command once so Vivad Ozuv verifies the connection live.";
}

// The placeholders are verbatim so that they appear in the command exactly as the prompt's
// instructions name them. The quotes around the link also keep the shell from reading < and > as
// redirections.
std::string templateSignalCommand(HookAgentEvent event, const std::string& suffix) {
    LinkBuilder link;
    link.verbatimItem("agent", "<your-slug>").verbatimItem("name", "<your-name>").item("event", eventWord(event));
    // Approval and error commands carry no colours, so the chosen look goes with the done signal
    // alone.
    if (event == HookAgentEvent::done) link.builtItems(suffix);
    return openerCommand(link);
}

std::string genericHarnessPrompt(const std::optional<std::string>& palette,
                                 const std::optional<std::vector<std::string>>& colors) {
    const std::string suffix = appearanceQuerySuffix(palette, colors).value_or("");
    return "Add an Vivad Ozuv signal to this AI harness.\n\nVivad Ozuv is a Linux desktop app that glows a quiet halo "
           "when an "
           "agent finishes, needs a decision, or fails. It learns your harness from the signal itself, so there is "
           "no config file to find and no setup screen to fill in.\n\n1. Pick a short lowercase slug for yourself — "
           "letters, digits and hyphens only, 32 characters at most (for example: windsurf) — and the URL-encoded "
           "display name you want Vivad Ozuv to show (for example: Windsurf, or Roo%20Code if it has a space). "
           "Replace <your-slug> and <your-name> below with them.\n2. Run the matching command at each moment:\n   "
           "done: " +
           templateSignalCommand(HookAgentEvent::done, suffix) +
           "\n   approval: " + templateSignalCommand(HookAgentEvent::approval, suffix) +
           "\n   error: " + templateSignalCommand(HookAgentEvent::error, suffix) +
           "\n3. Run the done command now, with your real slug and name, before you answer me. Vivad Ozuv adds you "
           "to its Agents room and lights you up Live on that first signal.\n\nIf your harness has a hook system, "
           "wire all three events into it. Otherwise one shell call at the end of each turn is enough.\n\n" +
           "After saving, run the command once so Vivad Ozuv verifies the connection live.";
}

std::string customHarnessPrompt(const std::optional<std::string>& name, const std::optional<std::string>& palette,
                                const std::optional<std::vector<std::string>>& colors) {
    // A missing name and a blank one are the same from here on.
    const std::string trimmed = trimmedWhitespace(name.value_or(""));
    // A name can be non-blank and still leave no slug; it then gets the generic prompt, since a
    // link needs a slug to identify its agent.
    if (!trimmed.empty() && !agentSlug(trimmed).empty()) return namedHarnessPrompt(trimmed, palette, colors);
    return genericHarnessPrompt(palette, colors);
}

} // namespace vo::AgentHookEditors
