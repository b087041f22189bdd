"""A held glow lets every click through. With the window halo, the screen edge and the pointer ribbon up around a
terminal, a click on the terminal reaches it, the terminal takes the focus, and the focus ends the held glow.

Runs inside tests/support/with-display.sh (openbox, picom):
    click_through.py VIVAD-OZUV [SCREENSHOT-FOLDER]
"""
import os
import subprocess
import sys
import tempfile

from instance import (Instance, check, output, override_redirect, root_window, stacking, top_level,
                      visible_windows, wait_for)

binary = sys.argv[1]
shots = sys.argv[2] if len(sys.argv) > 2 else None
failures = []
scratch = tempfile.mkdtemp(prefix="vo-click-")
clicked = os.path.join(scratch, "clicked")
ready = os.path.join(scratch, "ready")
children = []


def screenshot(name):
    if shots:
        os.makedirs(shots, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")], check=False)


app = Instance(binary, preferences={"hasCompletedOnboarding": True,
                                    "activeSurfaces": ["window", "bezel", "pointer"]})
try:
    # The agent's terminal reports the mouse (xterm's mouse tracking), so a click that reaches it ends up in a file.
    report = 'printf "\\033[?1000h"; stty raw -echo; : > "$1"; head -c 3 > "$2"; sleep 600'
    terminal = subprocess.Popen(["xterm", "-geometry", "80x24+200+150", "-title", "vo-agent-terminal",
                                 "-e", "sh", "-c", report, "sh", ready, clicked])
    children.append(terminal)
    if not wait_for(lambda: os.path.exists(ready), 30):
        raise AssertionError("the terminal did not start")
    target = wait_for(lambda: visible_windows("^vo-agent-terminal$"), 30)[0]

    # Another window has the focus when the signal comes, as when the user works elsewhere meanwhile.
    elsewhere = subprocess.Popen(["xev", "-geometry", "320x200+850+450", "-name", "vo-elsewhere"],
                                 stdout=subprocess.DEVNULL)
    children.append(elsewhere)
    other = wait_for(lambda: visible_windows("^vo-elsewhere$"), 30)[0]
    output(["xdotool", "windowactivate", "--sync", str(other)])
    wait_for(lambda: output(["xdotool", "getactivewindow"]) == str(other), 10)

    app.start("vivadozuv://clear?agent=claude")
    # An approval is held until the user turns to the terminal (or two minutes pass).
    check(app.send("vivadozuv://signal?agent=claude&event=approval&bundle=xterm&surfaces=window,bezel,pointer")
          == 0, "the signal was handed over", failures)
    check(wait_for(lambda: app.outcome() == "delivered", 20), "the signal was delivered: " + app.outcome(),
          failures)
    kinds = ("window", "bezel", "pointer")
    overlays = {}
    for kind in kinds:
        found = wait_for(lambda: visible_windows("^vivad-ozuv:%s:claude$" % kind), 30)
        if check(found, "the %s overlay is on screen" % kind, failures):
            overlays[kind] = found[0]
    screenshot("held-glow")

    # No window manager frames an overlay (a frame would take the clicks); the halo sits just above the terminal.
    for kind, window in overlays.items():
        check(override_redirect(window), "the %s overlay bypasses the window manager" % kind, failures)
    if "window" in overlays:
        order = stacking()
        frame = top_level(target, root_window())
        check(frame in order and overlays["window"] in order and
              order.index(overlays["window"]) == order.index(frame) + 1,
              "the window halo is stacked just above the terminal", failures)

    # The user clicks on the terminal, under the pointer ribbon, inside the halo, over the screen edge's window.
    output(["xdotool", "mousemove", "--sync", "520", "330"])
    output(["xdotool", "click", "1"])
    got = wait_for(lambda: os.path.exists(clicked) and os.path.getsize(clicked) >= 3, 15)
    check(got, "the click reached the terminal", failures)
    if got:
        with open(clicked, "rb") as f:
            check(f.read(3) == b"\x1b[M", "the terminal read a mouse report", failures)
    check(wait_for(lambda: output(["xdotool", "getactivewindow"]) == str(target), 15),
          "the terminal took the focus", failures)
    # Turning to the terminal ends the held glow: its overlays go.
    check(wait_for(lambda: not any(visible_windows("^vivad-ozuv:%s:claude$" % k) for k in kinds), 30),
          "the held glow ended once the terminal had the focus", failures)
    if failures:
        screenshot("failure")
finally:
    app.stop()
    for child in children:
        child.terminate()
        child.wait()

if failures:
    sys.exit(1)
print("ok: clicks go through the window halo, the screen edge and the pointer ribbon")
