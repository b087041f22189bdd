#!/usr/bin/env python3
"""A person connects Claude Code and Codex from the studio's agents room, through the accessibility tree.

Runs inside tests/support/with-display.sh (see session.py): a fresh home holding ~/.claude and ~/.codex, the real
application. Controls are found by their accessible names only.
    agents_connect.py APP_BINARY [SCREENSHOT_DIR]
"""
import json
import os
import subprocess
import sys

from session import TIMEOUT, Session, read, write

s = Session(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None, "vo-agents-e2e-")
home, data = s.home, s.data
fail, find, press, screenshot, wait_for = s.fail, s.find, s.press, s.screenshot, s.wait_for


# --- a fresh home with two agent tools -----------------------------------------------------------------------------
claude_settings = os.path.join(home, ".claude", "settings.json")
codex_config = os.path.join(home, ".codex", "config.toml")
write(claude_settings, '{\n  "model": "opus"\n}\n')
write(codex_config, 'model = "o3"\n')
write(os.path.join(data, "Vivad Ozuv", "preferences.json"),
      json.dumps({"hasCompletedOnboarding": True, "activeSurfaces": ["bezel", "pointer"], "cadence": "lively"}))

try:
    s.start_bus()
    s.launch()
    wait_for("the studio", lambda: find("Agents") or find("Claude Code: Not connected"))

    # Where assistive technologies say a control is, it is drawn: a click at the reported centre of the rail's
    # "Events" lands on it (reported extents once sat a menu bar's height above the drawing).
    def click_at_reported_centre(name):
        extents = wait_for(name + " extents", lambda: find(name).queryComponent().getExtents(
            s.pyatspi.DESKTOP_COORDS))
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=s.env,
                       timeout=TIMEOUT, check=True)
        return extents

    extents = click_at_reported_centre("Events")
    if not wait_for("the events room after a click at the reported centre of Events (%d,%d %dx%d)" % (
            extents.x, extents.y, extents.width, extents.height),
            lambda: find("Done duration"), timeout=60, fail_on_timeout=False):
        fail("a click where Events is reported did not open the events room")
    press("Agents")
    wait_for("the Claude Code card", lambda: find("Claude Code: Not connected"))
    screenshot("agents-room-detected")

    original_claude = read(claude_settings)
    original_codex = read(codex_config)

    press("Connect Claude Code")
    wait_for("Claude Code connected",
             lambda: find("Claude Code: Wired") or find("Claude Code: Live") or find("Claude Code: Glowing"))
    press("Connect Codex")
    wait_for("Codex connected", lambda: find("Codex: Wired") or find("Codex: Live") or find("Codex: Glowing"))

    if ".vivad-ozuv/hook claude" not in read(claude_settings):
        fail("~/.claude/settings.json holds no hook:\n" + read(claude_settings))
    if ".vivad-ozuv/hook codex" not in read(codex_config):
        fail("~/.codex/config.toml holds no hook:\n" + read(codex_config))
    for backup, original in ((claude_settings + ".vivad-ozuv.bak", original_claude),
                             (codex_config + ".vivad-ozuv.bak", original_codex)):
        if not os.path.exists(backup) or read(backup) != original:
            fail("no backup of the original at " + backup)

    screenshot("agents-room-connected")

    # Fire the test from the card's menu: the test signal link reaches the application and is recorded.
    last_signal = os.path.join(data, "Vivad Ozuv", "last-signal.json")

    def last_record():
        try:
            return json.loads(read(last_signal))
        except (OSError, ValueError):
            return {}

    before = last_record().get("id")
    press("More actions for Claude Code")
    press("Test Glow")
    wait_for("the test signal", lambda: last_record().get("id") not in (None, before))
    if last_record().get("agent") != "claude":
        fail("the last signal is not Claude Code's: " + json.dumps(last_record()))

    # The tool itself runs its hook (the command now in its configuration): the card turns Live.
    subprocess.run([s.path(".vivad-ozuv", "hook"), "claude", "done"], env=s.env,
                   timeout=TIMEOUT)
    # The first live signal offers to open at login; the offer covers the studio (which assistive technologies
    # then do not see) until it is answered.
    live = lambda: find("Claude Code: Live") or find("Claude Code: Glowing")
    if wait_for("the login offer or Claude Code live", lambda: find("Not now") or live(), fail_on_timeout=False) \
            and find("Not now"):
        press("Not now")
    if not wait_for("Claude Code live", live, fail_on_timeout=False):
        fail("Claude Code did not turn Live; the last signal: " + json.dumps(last_record()))
    screenshot("agents-room-live")
    before = last_record().get("id")
    press("Live Claude Code")  # a live tool's button sends a real signal through its link
    wait_for("the live test signal", lambda: last_record().get("id") not in (None, before))

    # Disconnect both through their menus: the hooks go, the users' own settings stay.
    for name, path, key in (("Claude Code", claude_settings, '"model"'), ("Codex", codex_config, "model")):
        press("More actions for " + name)
        press("Disconnect")
        wait_for(name + " disconnected", lambda: find(name + ": Not connected"))
        text = read(path) if os.path.exists(path) else ""
        if ".vivad-ozuv/hook" in text or key not in text:
            fail(path + " not restored:\n" + text)
    screenshot("agents-room-disconnected")
    print("PASS")
finally:
    s.cleanup()
