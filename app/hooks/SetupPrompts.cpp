#include "app/hooks/SetupPrompts.h"

#include "app/core/StringHelpers.h"
#include "engine/Text.h"
#include "app/hooks/EditorText.h"
#include "app/hooks/HookCatalogue.h"

namespace vo::AgentHookEditors {
namespace {

constexpr const char* kClosing = "\n\nAfter saving, run the command once so Vivad Ozuv verifies the connection live.";
constexpr const char* kOrigin = "&src=hook&bundle=${__CFBundleIdentifier:-}&term=${TERM_PROGRAM:-}";

std::string openerPrefix() { return std::string(kPromptOpener) + " \""; }

// A name that came from outside reaches the prompt's prose as one line: line breaks and other control
// characters could otherwise start what reads like a new instruction to the agent.
std::string singleLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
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

std::string askAgentPrompt(const HookBridgeContext& ctx, StudioAgent agent) {
    using hookdeps::hookCommand;
    const std::string done = hookCommand(agent, HookAgentEvent::done);
    const std::string approval = hookCommand(agent, HookAgentEvent::approval);
    std::string text;
    switch (agent) {
    case StudioAgent::antigravity:
        text = "Add an Vivad Ozuv signal to my Antigravity hooks.\n\nFile: ~/.gemini/config/hooks.json\n\nCreate (or "
               "extend) the top-level \"vivad-ozuv\" object:\n- \"Stop\": a command hook that runs:\n   " +
               done +
               "\n- \"PreToolUse\": a command hook with matcher \"ask_question|notify_user|request_user_input\" that "
               "runs:\n   " +
               approval + "\n\nDo not touch any other top-level key in that file.";
        break;
    case StudioAgent::hermes:
        text = "Add an Vivad Ozuv signal to my Hermes config (and any profiles under ~/.hermes/profiles/*/), and "
               "approve it so gateway sessions may run it.\n\nFile: ~/.hermes/config.yaml (and each "
               "~/.hermes/profiles/<name>/config.yaml)\n1. Under the top-level \"hooks:\" key, add "
               "\"on_session_end:\" with a command entry that runs:\n   " +
               done +
               "\n2. Under the same \"hooks:\" key, add \"on_human_input_request:\" with a command entry that "
               "runs:\n   " +
               approval +
               "\n3. Under the same \"hooks:\" key, add \"on_human_input_resolved:\" with a command entry that "
               "runs:\n   " +
               "~/.vivad-ozuv/hook hermes clear" +
               "\n\nFile: ~/.hermes/shell-hooks-allowlist.json (and each "
               "~/.hermes/profiles/<name>/shell-hooks-allowlist.json)\n4. Add all three of those exact command "
               "strings to the approved list, so Hermes does not block them. Keep every command already in that "
               "list.\n\nPreserve all existing YAML comments, keys and hooks.";
        break;
    case StudioAgent::claude:
        text = "Add an Vivad Ozuv signal to my Claude Code hooks.\n\nFile: ~/.claude/settings.json\n\n1. In the "
               "top-level \"hooks\" object, add a \"Stop\" entry whose hook is a command that runs:\n   " +
               done +
               "\n2. In the same \"hooks\" object, add a \"Notification\" entry with matcher "
               "\"permission_prompt|elicitation_dialog\" whose hook is a command that runs:\n   " +
               approval +
               "\n\nKeep every existing hook exactly as it is — add these two beside them, never replacing them.";
        break;
    case StudioAgent::codex:
        text = "Add an Vivad Ozuv signal to my Codex config.\n\nFile: ~/.codex/config.toml\n\nAdd this top-level "
               "\"notify\" line above the first [table] header, so it applies to the whole session:\nnotify = "
               "[\"/bin/sh\", \"-c\", \"" +
               hookCommand(StudioAgent::codex, HookAgentEvent::done) +
               " \\\"$1\\\" >/dev/null 2>&1 || true\", \"--\"]\n\nIf a top-level \"notify\" already exists, do not "
               "overwrite it — tell me instead.";
        break;
    case StudioAgent::cursor:
        text = "Add an Vivad Ozuv signal to my Grok Build hooks.\n\nFile: ~/.grok/hooks/vivad-ozuv.json (or "
               "~/.cursor/hooks.json for Cursor)\n\nFor Grok Build (~/.grok/hooks/vivad-ozuv.json), add matcher "
               "groups under \"hooks\" for:\n- \"Stop\" (done): " +
               done + "\n- \"StopFailure\" (error): " + hookCommand(agent, HookAgentEvent::error) +
               "\n- \"Notification\" (matcher \"permission_prompt|elicitation_dialog\"): " + approval +
               "\n\nFor Cursor (~/.cursor/hooks.json), add a \"stop\" entry whose command is:\n   " + done +
               "\n\nKeep every other hook untouched.";
        break;
    case StudioAgent::gemini:
        text = "Add an Vivad Ozuv signal to my Gemini CLI settings.\n\nFile: ~/.gemini/settings.json\n\n1. In the "
               "top-level \"hooks\" object, add an \"AfterAgent\" entry whose hook is a command that runs:\n   " +
               done +
               "\n2. In the same \"hooks\" object, add a \"Notification\" entry with matcher \"ToolPermission\" "
               "whose hook is a command that runs:\n   " +
               approval + "\n\nLeave every existing setting and hook in place.";
        break;
    case StudioAgent::opencode:
        // The folder the OpenCode editor writes, so the agent puts the plug-in where OpenCode loads it.
        text = "Add an Vivad Ozuv signal to my OpenCode plugins.\n\nFile: ";
        text += expectedFolderDisplayNames(ctx, StudioAgent::opencode);
        text += "/plugins/vivad-ozuv-app.js\n\nStart the file with this exact line, so Vivad Ozuv recognises the "
                "plugin as its own:\n   // Managed by Vivad Ozuv\n\nThen create that plugin file so it opens this URL "
                "on the matching events:\n   vivadozuv://signal?agent=opencode&event=done&src=hook\n— on "
                "\"session.idle\" (event=done), on \"session.error\" (event=error), and on \"permission.updated\" / "
                "\"permission.asked\" (event=approval). Fire it with execFile(\"";
        text += kPromptOpener;
        text += "\", [url]) and swallow every error: a glow is a courtesy, never a dependency.";
        break;
    }
    return text + kClosing;
}

std::optional<std::string> appearanceQuerySuffix(const std::optional<std::string>& palette,
                                                 const std::optional<std::vector<std::string>>& colors) {
    const std::vector<std::string> valid = normalizedHexColors(colors.value_or(std::vector<std::string>{}));
    if (valid.size() >= 2) {
        std::string joined;
        for (std::size_t i = 0; i < valid.size(); ++i) {
            if (i) joined += ',';
            joined += hooktext::percentEncodeUnreserved(valid[i]);
        }
        return "&colors=" + joined;
    }
    if (!palette) return std::nullopt;
    const std::string id = trimmedLowercased(*palette);
    if (id.empty()) return std::nullopt;
    for (const char* allowed : {"antigravity", "claude", "codex", "grok", "approval", "error"})
        if (id == allowed) return "&palette=" + hooktext::percentEncodeUnreserved(id);
    return std::nullopt;
}

std::string namedHarnessPrompt(const std::string& name, const std::optional<std::string>& palette,
                               const std::optional<std::vector<std::string>>& colors) {
    const std::string slug = agentSlug(name);
    const std::string trimmedName = trimmedWhitespace(name);
    const std::string suffix = appearanceQuerySuffix(palette, colors).value_or("");
    auto command = [&](HookAgentEvent event) {
        std::string line = openerPrefix() + "vivadozuv://signal?agent=" + slug + "&event=" + eventWord(event);
        // The name is percent-encoded, so nothing in it can leave the quoted URL or expand in the shell.
        if (!trimmedName.empty()) line += "&name=" + hooktext::percentEncodeUnreserved(trimmedName);
        return line + suffix + kOrigin + "\"";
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

std::string templateSignalCommand(HookAgentEvent event, const std::string& suffix) {
    std::string line =
        openerPrefix() + "vivadozuv://signal?agent=<your-slug>&name=<your-name>&event=" + eventWord(event);
    if (event == HookAgentEvent::done) line += suffix;
    return line + kOrigin + "\"";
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
    const std::string trimmed = trimmedWhitespace(name.value_or(""));
    if (!trimmed.empty() && !agentSlug(trimmed).empty()) return namedHarnessPrompt(trimmed, palette, colors);
    return genericHarnessPrompt(palette, colors);
}

} // namespace vo::AgentHookEditors
