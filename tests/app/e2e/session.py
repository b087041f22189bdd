"""A person's desktop session for the end-to-end tests: a fresh home, a private session bus with the accessibility
bus on it, the real application, and its controls found by their accessible names.

Runs inside tests/support/with-display.sh. The application and the agent tools' hook find the tools' folders under
$HOME, the fresh home here: the user's own agent tools are never touched.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Bounds every wait: only a failing run waits this long. A busy machine can take a minute to start the application
# or to answer over the accessibility bus.
TIMEOUT = 180.0


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


class Session:
    def __init__(self, app, shots, prefix):
        self.app_binary = app
        self.shots = shots
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.home = os.path.join(self.work, "home")
        self.data = os.path.join(self.work, "data")
        self.procs = []
        self.app = None
        self.pyatspi = None
        runtime = os.path.join(self.work, "run")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(self.home, exist_ok=True)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_DATA_HOME": self.data,
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            "XDG_RUNTIME_DIR": runtime,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0",
            "VIVAD_OZUV_REDUCE_MOTION": "1",
        })

    # --- files --------------------------------------------------------------------------------------------------
    def path(self, *parts):
        return os.path.join(self.home, *parts)

    def preferences_path(self):
        return os.path.join(self.data, "Vivad Ozuv", "preferences.json")

    # --- outcome ------------------------------------------------------------------------------------------------
    def fail(self, message):
        print("FAIL: " + message, file=sys.stderr)
        self.screenshot("failure")
        sys.exit(1)

    def screenshot(self, name):
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(self.shots, name + ".png")], check=False)

    def wait_for(self, what, predicate, timeout=TIMEOUT, fail_on_timeout=True):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                value = predicate()
            except Exception as error:  # a call over the bus timed out or met an object that just went away
                print("note: retrying after %s while waiting for %s" % (error, what), file=sys.stderr)
                value = None
            if value:
                return value
            time.sleep(0.2)
        if fail_on_timeout:
            self.fail("timed out waiting for " + what)
        return None

    # --- the session --------------------------------------------------------------------------------------------
    def start_bus(self):
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, text=True, env=self.env)
        self.procs.append(bus)
        address = bus.stdout.readline().strip()
        if not address:
            self.fail("no session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        self.procs.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                           env=self.env))
        self.wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, timeout=TIMEOUT).returncode == 0)
        import pyatspi  # after the bus address is set
        # The library gives an application under a second to answer a call (a quarter of a minute when it has just
        # started) and then reports a reply timeout: far too little on a busy machine.
        pyatspi.setTimeout(int(TIMEOUT * 1000 / 3), int(TIMEOUT * 1000 / 3))
        self.pyatspi = pyatspi

    def launch(self, wait=True):
        """Starts the application and opens its studio; with `wait`, until it is on the accessibility bus."""
        self.app = subprocess.Popen([self.app_binary], env=self.env)
        self.procs.append(self.app)
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "vivad-ozuv", "instance.sock")
        self.wait_for("the application to listen", lambda: os.path.exists(socket) or self.app.poll() is not None)
        if self.app.poll() is not None:
            self.fail("the application exited with %d" % self.app.returncode)
        subprocess.run([self.app_binary, "--action", "open-studio"], env=self.env, timeout=TIMEOUT)
        if wait:
            self.wait_for("the application on the accessibility bus", self.application)

    def quit(self):
        """Ends the application as the session would (SIGTERM), waiting until it has gone."""
        if self.app is None or self.app.poll() is not None:
            return
        self.app.send_signal(signal.SIGTERM)
        try:
            self.app.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("the application did not quit")
        self.wait_for("the application to leave the accessibility bus", lambda: self.application() is None)

    def cleanup(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    # --- the accessibility tree ---------------------------------------------------------------------------------
    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name and "vivad" in child.name.lower():
                return child
        return None

    def find(self, name, root=None):
        root = root or self.application()
        if root is None:
            return None
        showing = self.pyatspi.STATE_SHOWING
        return self.pyatspi.findDescendant(root, lambda n: n is not None and n.name == name and
                                           n.getState().contains(showing))

    def press(self, name):
        def pressed():
            node = self.find(name)
            if node is None:
                return False
            action = node.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            chosen = next((i for i, n in enumerate(names) if n in ("press", "click", "Press")), 0)
            return action.doAction(chosen) or True
        self.wait_for("control '%s'" % name, pressed)
