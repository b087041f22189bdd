"""Losing the display ends the instance. The X server under a running instance goes away (a logout, a display
server restart), once while it idles and once while it holds a glow: each time the instance ends within a few
seconds and removes its socket, so the next launch becomes the new instance at once.

Starts its own X servers (Xvfb with picom), so it can run anywhere Xvfb can:
    display_loss.py VIVAD-OZUV
"""
import os
import signal
import subprocess
import sys

from instance import Instance, check, visible_windows, wait_for

binary = sys.argv[1]
failures = []


class XServer:
    """A private Xvfb with the picom compositor, so that glows draw with OpenGL as on a desktop."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp", "+extension", "GLX", "-noreset"],
                                     pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.env = dict(os.environ)
        self.env.update({"DISPLAY": ":" + number, "QT_QPA_PLATFORM": "xcb", "LIBGL_ALWAYS_SOFTWARE": "1"})
        self.picom = subprocess.Popen(["picom", "--backend", "xrender", "--config", "/dev/null"], env=self.env,
                                      stderr=subprocess.DEVNULL)
        composited = wait_for(lambda: b"picom" in subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                                                                 stdout=subprocess.PIPE,
                                                                 stderr=subprocess.DEVNULL).stdout.lower(), 30)
        if not composited:
            raise AssertionError("picom did not start")

    def kill(self):
        self.xvfb.send_signal(signal.SIGKILL)
        self.xvfb.wait()

    def stop(self):
        for p in (self.picom, self.xvfb):
            if p.poll() is None:
                p.kill()
            p.wait()


def lose_display(case, glow):
    server = XServer()
    app = Instance(binary, preferences={"hasCompletedOnboarding": True, "activeSurfaces": ["bezel"]},
                   env=server.env)
    try:
        app.start("vivadozuv://clear?agent=claude")
        if not glow:
            # A signal for a surface that is switched off: recorded once the instance is fully up, with no glow.
            app.send("vivadozuv://signal?agent=claude&event=done&surfaces=window")
            if not check(wait_for(app.outcome, 30), case + ": the instance is up", failures):
                return
        if glow:
            # An approval is held: its overlays keep drawing with OpenGL until the server goes.
            app.send("vivadozuv://signal?agent=claude&event=approval&surfaces=bezel")
            if not check(wait_for(lambda: visible_windows("^vivad-ozuv:bezel:claude$", server.env), 30),
                         case + ": the glow is on screen", failures):
                return
        server.kill()
        ended = wait_for(lambda: app.process.poll() is not None, 20)
        check(ended, case + ": the instance ended after its display went away", failures)
        check(wait_for(lambda: not os.path.exists(app.socket), 5), case + ": the instance removed its socket",
              failures)
    finally:
        if app.process is not None and app.process.poll() is None:
            app.process.kill()
            app.process.wait()
        app.stop()
        server.stop()


lose_display("idle", glow=False)
lose_display("glowing", glow=True)
if failures:
    sys.exit(1)
print("ok: losing the display ends the instance and removes its socket")
