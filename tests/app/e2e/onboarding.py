#!/usr/bin/env python3
"""A new user's first launch: onboarding from the welcome glow to "Open Studio", through the accessibility tree.

Runs inside tests/support/with-display.sh (see session.py): a fresh home holding one agent tool's folder (~/.claude)
and no preferences at all, the real application. On the welcome step a glow must be seen at the screen's edge; on
the agents step the tool is connected and its settings file must then hold the hook; after the last step the
studio shows, and a second launch shows no onboarding.
    onboarding.py APP_BINARY [SCREENSHOT_DIR]
"""
import json
import os
import subprocess
import sys
import time

from session import TIMEOUT, Session, read, write

s = Session(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None, "vo-onboarding-e2e-")
fail, find, press, screenshot, wait_for = s.fail, s.find, s.press, s.screenshot, s.wait_for

claude_settings = s.path(".claude", "settings.json")
write(claude_settings, '{\n  "model": "opus"\n}\n')


def root_pixels():
    """The screen as (width, height, rgb bytes), read back from the X server."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                         timeout=TIMEOUT).stdout
    # P6 header: magic, width, height, max value, each followed by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    return int(fields[1]), int(fields[2]), ppm[pos + 1:]


def glowing_edge_pixels():
    """How many pixels along the screen's right and bottom edges (where the studio window is not) carry colour."""
    width, height, rgb = root_pixels()
    count = 0
    points = [(width - 1 - dx, y) for dx in range(0, 12, 3) for y in range(0, height, 8)]
    points += [(x, height - 1 - dy) for dy in range(0, 12, 3) for x in range(0, width, 8)]
    for x, y in points:
        i = 3 * (y * width + x)
        r, g, b = rgb[i], rgb[i + 1], rgb[i + 2]
        if max(r, g, b) - min(r, g, b) > 60:
            count += 1
    return count


def preferences():
    try:
        return json.loads(read(s.preferences_path()))
    except (OSError, ValueError):
        return {}


try:
    s.start_bus()
    if glowing_edge_pixels():
        fail("the screen's edges carry colour before the application started")
    # The welcome glow plays by itself as the overlay first shows, while the application joins the bus.
    s.launch(wait=False)
    seen = wait_for("the welcome glow", glowing_edge_pixels, timeout=15, fail_on_timeout=False)

    # --- step 1 of 4: the welcome, with its glow ---------------------------------------------------------------------
    wait_for("the application on the accessibility bus", s.application)
    wait_for("the welcome step", lambda: find("STEP 1 OF 4"))
    # On a starved machine the first glow may have been given up (no frame reached the screen in time) or have come
    # and gone between two looks at the screen: the hero plays it again, as often as it takes.
    replays = 0
    while not seen and replays < 8:
        replays += 1
        print("note: no welcome glow seen yet; replaying it from the hero (%d)" % replays)
        press("Preview welcome glow")
        seen = wait_for("the welcome glow from the hero", glowing_edge_pixels, timeout=30, fail_on_timeout=False)
    if not seen:
        fail("no welcome glow at the screen's edges, on appearance or in %d replays from the hero" % replays)
    screenshot("onboarding-welcome")
    print("welcome glow: %d coloured edge pixels" % seen)
    # The studio beneath the onboarding is only a picture: none of its controls shows to assistive technologies.
    for name in ("Test Once", "Hold Preview", "Events", "Palettes"):
        if find(name):
            fail("the covered studio's '%s' is exposed to assistive technologies" % name)
    press("Get Started")

    # --- step 2 of 4: surfaces -----------------------------------------------------------------------------------
    wait_for("the surfaces step", lambda: find("STEP 2 OF 4"))
    screenshot("onboarding-surfaces")
    press("Continue")

    # --- step 3 of 4: agents -------------------------------------------------------------------------------------
    wait_for("the agents step", lambda: find("STEP 3 OF 4"))
    wait_for("Claude Code found", lambda: find("Found Claude Code on this computer"))
    screenshot("onboarding-agents")
    original = read(claude_settings)
    press("Connect")
    wait_for("the hook in ~/.claude/settings.json", lambda: ".vivad-ozuv/hook claude" in read(claude_settings))
    if read(claude_settings + ".vivad-ozuv.bak") != original:
        fail("no backup of the original settings")
    if json.loads(read(claude_settings)).get("model") != "opus":
        fail("the user's own setting was lost:\n" + read(claude_settings))
    wait_for("the tool counted as connected", lambda: "claude" in preferences().get("connectedAgentIDs", []))
    wait_for("the step's summary", lambda: find("1 connected"))
    if find("Found Claude Code on this computer"):
        fail("the banner still offers the connected tool")
    screenshot("onboarding-agents-connected")
    press("Continue")

    # --- step 4 of 4: cadence ------------------------------------------------------------------------------------
    wait_for("the cadence step", lambda: find("STEP 4 OF 4"))
    screenshot("onboarding-cadence")
    press("Open Studio")
    wait_for("onboarding complete", lambda: preferences().get("hasCompletedOnboarding") is True)
    wait_for("the studio's rooms", lambda: find("Agents"))
    wait_for("the studio's controls back on the accessibility bus", lambda: find("Test Once") and find("Events"))
    if find("Get Started") or find("Skip Setup"):
        fail("the onboarding still shows")
    screenshot("studio-after-onboarding")

    # --- the next launch ---------------------------------------------------------------------------------------
    s.quit()
    s.launch()
    wait_for("the studio's rooms on the next launch", lambda: find("Agents"))
    time.sleep(1.0)  # the window's first frames
    for name in ("STEP 1 OF 4", "Get Started", "Skip Setup"):
        if find(name):
            fail("onboarding shows again on the next launch: " + name)
    screenshot("studio-next-launch")
    print("PASS")
finally:
    s.cleanup()
