"""The running instance in a private user's folders, and the X queries the overlay tests make, for tests that run
inside tests/support/with-display.sh (or start their own X server)."""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def wait_for(predicate, timeout):
    """The first true value of `predicate`, polled until `timeout` seconds have passed; None then."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(0.1)


def output(command, env=None):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env,
                            timeout=30, check=False)
    return result.stdout.strip()


def visible_windows(name_pattern, env=None):
    """Ids of the mapped windows whose name matches the pattern (override-redirect ones included)."""
    text = output(["xdotool", "search", "--onlyvisible", "--name", name_pattern], env)
    return [int(w) for w in text.split()] if text else []


def override_redirect(window, env=None):
    return "Override Redirect State: yes" in output(["xwininfo", "-id", str(window)], env)


def parent_of(window, env=None):
    for line in output(["xwininfo", "-id", str(window), "-tree"], env).splitlines():
        if line.strip().startswith("Parent window id:"):
            return int(line.split()[3], 16)
    return None


def top_level(window, root, env=None):
    """The child of the root window that holds `window` (its window manager frame, or itself)."""
    for _ in range(8):
        parent = parent_of(window, env)
        if parent is None or parent == root:
            return window
        window = parent
    return window


def root_window(env=None):
    for line in output(["xwininfo", "-root"], env).splitlines():
        if "Window id:" in line:
            return int(line.split("Window id:")[1].split()[0], 16)
    return None


def stacking(env=None):
    """The root window's children, bottom to top (xwininfo lists them top first)."""
    ids = []
    for line in output(["xwininfo", "-root", "-children"], env).splitlines():
        line = line.strip()
        if line.startswith("0x"):
            ids.append(int(line.split()[0], 16))
    return list(reversed(ids))


class Instance:
    """A private user (data, configuration and runtime folders) and the application running for them."""

    def __init__(self, binary, preferences=None, env=None):
        self.binary = binary
        self.work = tempfile.mkdtemp(prefix="vo-instance-")
        self.env = dict(env if env is not None else os.environ)
        runtime = os.path.join(self.work, "run")
        os.makedirs(runtime, mode=0o700)
        self.env.update({
            "XDG_DATA_HOME": os.path.join(self.work, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            "XDG_RUNTIME_DIR": runtime,
        })
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.socket = os.path.join(runtime, "vivad-ozuv", "instance.sock")
        self.last_signal = os.path.join(self.work, "data", "Vivad Ozuv", "last-signal.json")
        if preferences is not None:
            os.makedirs(os.path.dirname(self.last_signal), exist_ok=True)
            with open(os.path.join(os.path.dirname(self.last_signal), "preferences.json"), "w") as f:
                json.dump(preferences, f)
        self.process = None

    def start(self, *args):
        """Starts the instance (a URL launch opens no studio) and waits until it listens."""
        self.process = subprocess.Popen([self.binary] + list(args), env=self.env)
        if not wait_for(lambda: os.path.exists(self.socket), 60):
            raise AssertionError("the instance did not start listening")

    def send(self, *args):
        return subprocess.run([self.binary] + list(args), env=self.env, timeout=30, check=False).returncode

    def outcome(self):
        try:
            with open(self.last_signal) as f:
                return json.load(f).get("outcome", "")
        except (OSError, ValueError):
            return ""

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def check(condition, message, failures):
    if not condition:
        print("FAIL: " + message, file=sys.stderr)
        failures.append(message)
    return condition
