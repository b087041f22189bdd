/*
 * Builds the JavaScript plug-in that turns OpenCode's session events into signal URLs, and decides
 * whether it may replace the text already in place. The template is filled first, then compared
 * with the current text, and the answer is a conflict, no change or the new text; nothing here
 * reads or writes the disk. At run time the plug-in remembers, by session id, which sessions are
 * sub-agents, which turns ended in an error and which user message came last. That shared state
 * lets it hold back the done signal of a failed turn and mark a sub-agent's done signal as such.
 */
#include "app/hooks/OpenCodePlugin.h"

#include "app/core/SignalLink.h"
#include "app/hooks/EditorText.h"

#include <nlohmann/json.hpp>

namespace vo::AgentHookEditors {
namespace {

// The plug-in, with @OPEN@ and @AGENT@ standing for the two inserted string literals.
constexpr const char* kPluginTemplate = R"js(// Managed by Vivad Ozuv
// Remove: Vivad Ozuv → Agents → OpenCode → Disconnect
import { execFile } from "node:child_process";
import { accessSync, constants, readFileSync } from "node:fs";

const APP = @OPEN@;
const AGENT = @AGENT@;

// Vivad Ozuv itself while it is still where it was installed from, else the desktop's handler for the scheme.
function opener() {
  try {
    accessSync(APP, constants.X_OK);
    return APP;
  } catch {
    return "xdg-open";
  }
}
const OPEN = APP ? opener() : "xdg-open";

// The terminal or editor that runs the agent: walking up from this process, the first one outside its
// terminal (another controlling tty), else the topmost one below the session manager.
function launcher() {
  let pid = process.pid;
  let tty = "";
  let top = "";
  for (let hops = 0; hops < 32 && pid > 1; hops++) {
    let stat;
    try {
      stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    } catch {
      break;
    }
    const comm = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    if (fields.length < 5 || comm === "systemd" || comm === "init") break;
    if (!tty) {
      if (fields[4] !== "0") tty = fields[4];
    } else if (fields[4] !== tty) {
      return comm;
    }
    top = comm;
    pid = Number(fields[1]);
  }
  return top;
}

// The app that launched this process, and the terminal program inside it.
// Both are optional: an older OpenCode may export neither.
const BUNDLE = encodeURIComponent(process.env.__CFBundleIdentifier || launcher() || "");
const TERM = encodeURIComponent(process.env.TERM_PROGRAM || "");

// Sessions known to be sub-agent sessions.
const childSessions = new Set();
// Sessions whose current turn ended in an error: every idle of that turn is the error's, not a finished task.
const erroredTurns = new Set();
// Session id → id of its latest user message; a new one starts a new turn.
const turnMessages = new Map();

// Set by the other agent tools: OpenCode then runs inside one of them, the outer orchestrator.
const ORCHESTRATOR_VARIABLES = [
  "ANTIGRAVITY_AGENT",
  "ANTIGRAVITY_CONVERSATION_ID",
  "CLAUDECODE",
  "CLAUDE_CODE_ENTRYPOINT",
  "CODEX_THREAD_ID",
  "CODEX_SANDBOX",
  "CURSOR_AGENT",
  "HERMES_SESSION_ID",
  "HERMES_DELEGATED",
];

function isOuterOrchestrator() {
  return ORCHESTRATOR_VARIABLES.some((name) => Boolean(process.env[name]));
}

function isSubagent(event) {
  if (isOuterOrchestrator()) return true;
  const props = (event && event.properties) || {};
  if (props.parentID) return true;
  if (props.session && props.session.parentID) return true;
  if (props.info && props.info.parentID) return true;
  if (props.isSubagent) return true;
  const sid = props.sessionID || (props.info && props.info.id);
  return Boolean(sid) && childSessions.has(sid);
}

function fire(kind, subagent) {
  try {
    let url = `vivadozuv://signal?agent=${AGENT}&event=${kind}&src=hook&bundle=${BUNDLE}&term=${TERM}`;
    if (kind === "done" && subagent) url += "&subagent=1";
    execFile(OPEN, [url], () => {});
  } catch {
    // A glow is a courtesy, never a dependency.
  }
}

export const VivadOzuvPlugin = async ({ client } = {}) => ({
  event: async ({ event }) => {
    const type = event && event.type;
    const props = (event && event.properties) || {};
    const info = props.info || props.session || null;
    const sid = props.sessionID || (info && info.id) || "";

    if (type === "session.created" || type === "session.updated") {
      if (info && info.id && info.parentID) childSessions.add(info.id);
      return;
    }
    if (type === "session.deleted") {
      if (sid) {
        childSessions.delete(sid);
        erroredTurns.delete(sid);
        turnMessages.delete(sid);
      }
      return;
    }
    if (type === "session.status") {
      // The session working again is its next turn.
      if (sid && props.status && props.status.type === "busy") erroredTurns.delete(sid);
      return;
    }
    if (type === "message.updated") {
      // The user's next message starts the session's next turn.
      const message = props.info || {};
      const owner = message.sessionID || "";
      if (message.role === "user" && owner && message.id && turnMessages.get(owner) !== message.id) {
        turnMessages.set(owner, message.id);
        erroredTurns.delete(owner);
      }
      return;
    }
    if (type === "session.error") {
      if (sid) erroredTurns.add(sid);
      fire("error", false);
      return;
    }
    if (type === "session.idle") {
      // After an error OpenCode may report the session idle more than once; none of those is a finished task.
      if (sid && erroredTurns.has(sid)) return;
      let sub = isSubagent(event);
      if (!sub && sid && client && client.session && typeof client.session.get === "function") {
        try {
          const res = await client.session.get({ path: { id: sid } });
          const session = (res && res.data) || res;
          if (session && session.parentID) {
            childSessions.add(sid);
            sub = true;
          }
        } catch {
          // An unknown session counts as a main session.
        }
      }
      fire("done", sub);
      return;
    }
    if (type === "permission.updated" || type === "permission.asked") {
      fire("approval", false);
    }
  },
});
)js";

// Quotes and escapes the text so that it can stand as a bare JavaScript expression: a path
// /opt/a"b comes out as "/opt/a\"b" with its outer quotes, which is why the template puts none
// around its marks. The replace handler matters because a Linux path need not be valid UTF-8: bad
// bytes become U+FFFD, where the library's default strict handler would throw.
std::string jsStringLiteral(const std::string& text) {
    // A JSON string literal is a valid JavaScript string literal.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

// An empty opener becomes "", which is falsy in JavaScript, so the plug-in then settles on
// xdg-open. A path is tested for execute permission when the plug-in loads, and xdg-open takes
// over if that test fails.
std::string openCodePluginText(StudioAgent agent, const std::string& opener) {
    std::string text = kPluginTemplate;
    text = hooktext::replaceAll(text, "@OPEN@", jsStringLiteral(opener));
    // The template puts this value into the URL without encodeURIComponent, unlike the bundle and
    // terminal names, so a raw value has to consist of characters that a URL query takes as they
    // are.
    return hooktext::replaceAll(text, "@AGENT@", jsStringLiteral(hookdeps::rawValue(agent)));
}

// One matching form is enough. The test looks for a substring, so a signal call is found wherever
// it sits in a longer text.
bool isOwnHookCommand(const std::string& text, StudioAgent agent) {
    const std::string raw = hookdeps::rawValue(agent);
    // The forms are a link with the agent's value written out, the link as the template spells it
    // with ${AGENT} left for JavaScript to fill, and a call of .vivad-ozuv/hook followed by the
    // value. The second has to be built verbatim, because percent-encoding would change the $ and
    // the braces and the plug-in's source would no longer match.
    return hooktext::contains(text, LinkBuilder().item("agent", raw).text()) ||
           hooktext::contains(text, LinkBuilder().verbatimItem("agent", "${AGENT}").text()) ||
           hooktext::contains(text, ".vivad-ozuv/hook " + raw);
}

// The file is owned as a whole: when the text is recognised as the application's own, the fresh
// plug-in replaces all of it, and changes made by hand are not merged.
HookEditResult applyOpenCodePlugin(const std::optional<std::string>& text, StudioAgent agent,
                                   const std::string& opener) {
    // A missing text and an empty one are the same from here on; both end in an update, since the
    // plug-in text is not empty.
    const std::string input = text.value_or("");
    // A conflict needs all three: something besides blanks, no marker and no signal call of ours.
    // A file holding just a line break is therefore filled, and a plug-in that lost its marker but
    // still has its link is still replaced. The marker repeats the first line of kPluginTemplate,
    // so the two belong together when either is reworded.
    if (!hooktext::trimSpacesAndNewlines(input).empty() && !hooktext::contains(input, "// Managed by Vivad Ozuv") &&
        !isOwnHookCommand(input, agent))
        return HookEditResult::conflict(
            "OpenCode already has a plugin named vivad-ozuv-app.js that Vivad Ozuv did not write. It was left "
            "untouched.");
    const std::string plugin = openCodePluginText(agent, opener);
    // The comparison covers the whole text, so a different opener path alone is enough to produce
    // an update.
    if (plugin == input) return HookEditResult::unchanged(input);
    return HookEditResult::updated(plugin);
}

} // namespace vo::AgentHookEditors
