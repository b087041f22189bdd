#!/usr/bin/env python3
"""A person connects Claude Code and Codex from the studio's agents room, through the accessibility tree.

Runs inside tests/support/with-display.sh: a fresh home holding ~/.claude and ~/.codex, a private session bus with
the accessibility bus on it, the real application. Controls are found by their accessible names only.
The application takes the home folder from the user database, not from $HOME, so it runs in a private mount
namespace with the fresh home mounted over the real one: the user's own agent tools are never touched.
    agents_connect.py APP_BINARY [SCREENSHOT_DIR]
"""
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

APP = sys.argv[1]
SHOTS = sys.argv[2] if len(sys.argv) > 2 else None
TIMEOUT = 30.0

work = tempfile.mkdtemp(prefix="vo-agents-e2e-")
home = os.path.join(work, "home")
procs = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    screenshot("failure")
    sys.exit(1)


def cleanup():
    for p in reversed(procs):
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
    shutil.rmtree(work, ignore_errors=True)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


def wait_for(what, predicate, timeout=TIMEOUT, fail_on_timeout=True):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    if fail_on_timeout:
        fail("timed out waiting for " + what)
    return None


def screenshot(name):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)


# --- a fresh home with two agent tools -----------------------------------------------------------------------------
claude_settings = os.path.join(home, ".claude", "settings.json")
codex_config = os.path.join(home, ".codex", "config.toml")
write(claude_settings, '{\n  "model": "opus"\n}\n')
write(codex_config, 'model = "o3"\n')
data = os.path.join(work, "data")
write(os.path.join(data, "Vivad Ozuv", "preferences.json"),
      json.dumps({"hasCompletedOnboarding": True, "activeSurfaces": ["bezel", "pointer"], "cadence": "lively"}))
runtime = os.path.join(work, "run")
os.makedirs(runtime, mode=0o700)

env = dict(os.environ)
env.update({
    "HOME": home,
    "XDG_DATA_HOME": data,
    "XDG_CONFIG_HOME": os.path.join(work, "config"),
    "XDG_RUNTIME_DIR": runtime,
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    "QT_ACCESSIBILITY": "1",
    "NO_AT_BRIDGE": "0",
    "VIVAD_OZUV_REDUCE_MOTION": "1",
})

try:
    # A private session bus with the accessibility bus launched on it.
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                           text=True, env=env)
    procs.append(bus)
    address = bus.stdout.readline().strip()
    if not address:
        fail("no session bus")
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    procs.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env))
    time.sleep(1.0)

    real_home = pwd.getpwuid(os.getuid()).pw_dir
    env["HOME"] = real_home
    # Refuses to start the application at all unless the fresh home is in place over the real one.
    app = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                            'mount --bind "$0" "$1" || exit 97; exec "$2"', home, real_home, APP], env=env)
    procs.append(app)
    time.sleep(1.0)
    subprocess.run([APP, "--action", "open-studio"], env=env, timeout=15)

    import pyatspi  # after the bus address is set

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name and "vivad" in child.name.lower():
                return child
        return None

    def find(name, root=None):
        root = root or application()
        if root is None:
            return None
        found = pyatspi.findDescendant(root, lambda n: n is not None and n.name == name and
                                       n.getState().contains(pyatspi.STATE_SHOWING))
        return found

    def press(name):
        node = wait_for("control '%s'" % name, lambda: find(name))
        action = node.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("press", "click", "Press"):
                action.doAction(i)
                return
        action.doAction(0)

    if app.poll() == 97:
        fail("could not mount the fresh home over " + real_home)
    wait_for("the application on the accessibility bus", application)
    if wait_for("the studio", lambda: find("Agents") or find("Claude Code: Not connected")).name == "Agents":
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
    subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                    'mount --bind "$0" "$1" || exit 97; exec "$1/.vivad-ozuv/hook" claude done', home, real_home],
                   env=env, timeout=15)
    if not wait_for("Claude Code live", lambda: find("Claude Code: Live") or find("Claude Code: Glowing"),
                    fail_on_timeout=False):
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
    cleanup()
