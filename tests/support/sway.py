"""A private headless Wayland compositor for end-to-end tests, and a look at what a window shows.

    with Sway(output="1920x1200") as sway:
        program = sway.install(binary, driver_dir)       # a copy the compositor's user may run
        proc = sway.popen([program], stdin=subprocess.PIPE, ...)
        rect = sway.find_window(proc.pid)
        ppm = sway.capture(rect)
        sway.type("ab"); sway.key("Return"); sway.close_window(proc.pid)

sway runs with its headless backend and no X server of its own; grim takes the captures and
wtype is the keyboard. sway refuses to run as root, so as root the compositor and every
client run as an unprivileged user (nobody) with a private XDG_RUNTIME_DIR. A compositor that
cannot start at all raises Unavailable, a unittest.SkipTest. Every wait is bounded.
"""

import json
import os
import select
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

import program
from program import stop_process

TOOLS = ("sway", "swaymsg", "grim", "wtype", "setpriv")
UNPRIVILEGED = 65534  # nobody: uid and gid, when the tests run as root


class Unavailable(unittest.SkipTest):
    """The compositor could not be started, for a reason outside the code under test."""


class Sway:
    def __init__(self, output="1024x768", floating=True, timeout=20.0):
        self.output = output
        self.floating = floating
        self.timeout = timeout
        self.proc = self.keyboard = self.log = self.display = None
        self.tmp = None

    # --- starting and stopping ---

    def start(self):
        missing = [t for t in TOOLS if shutil.which(t) is None]
        if missing:
            raise Unavailable("not installed: " + ", ".join(missing))
        self.tmp = tempfile.TemporaryDirectory(prefix="polysection-sway-")
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def _start(self):
        self.dir = self.tmp.name
        os.chmod(self.dir, 0o755)
        self.runtime = os.path.join(self.dir, "run")
        os.mkdir(self.runtime, 0o700)
        ready = os.path.join(self.runtime, "ready")
        os.mkfifo(ready, 0o600)
        if os.geteuid() == 0:
            os.chown(self.runtime, UNPRIVILEGED, UNPRIVILEGED)
            os.chown(ready, UNPRIVILEGED, UNPRIVILEGED)
        config = os.path.join(self.dir, "config")
        with open(config, "w") as f:
            # No borders: a capture of the window's rectangle is what the program drew.
            # Floating windows have the size they ask for; tiled ones fill the output. The
            # ready line comes once the compositor serves clients.
            f.write("xwayland disable\n"
                    "output HEADLESS-1 resolution %s position 0 0\n"
                    "default_border none\ndefault_floating_border none\n" % self.output)
            if self.floating:
                f.write("for_window [title=\".*\"] floating enable\n")
            f.write("exec sh -c 'echo \"$WAYLAND_DISPLAY\" > %s'\n" % ready)
        os.chmod(config, 0o644)
        self.log = open(os.path.join(self.dir, "sway.log"), "wb")
        fifo = os.open(ready, os.O_RDONLY | os.O_NONBLOCK)
        try:
            env = self._client_env()
            env.update(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                       WLR_RENDERER="pixman")
            self.proc = subprocess.Popen(self._as_user(["sway", "-c", config]), env=env,
                                         cwd=self.dir, stdin=subprocess.DEVNULL,
                                         stdout=self.log, stderr=subprocess.STDOUT)
            name = b""
            deadline = time.monotonic() + self.timeout
            while not name.endswith(b"\n"):
                if self.proc.poll() is not None:
                    raise Unavailable("sway ended with %d before it served clients: %s"
                                      % (self.proc.returncode, self.log_tail()))
                if time.monotonic() > deadline:
                    raise Unavailable("sway did not serve clients within %.0f s: %s"
                                      % (self.timeout, self.log_tail()))
                if select.select([fifo], [], [], 0.1)[0]:
                    name += os.read(fifo, 256)
        finally:
            os.close(fifo)
        self.display = name.decode().strip()
        sockets = [f for f in os.listdir(self.runtime) if f.startswith("sway-ipc.")]
        if not self.display or len(sockets) != 1:
            raise RuntimeError("no display or IPC socket: %r %r" % (self.display, sockets))
        self.ipc = os.path.join(self.runtime, sockets[0])
        mode = self.outputs()[0]["current_mode"]
        if "%dx%d" % (mode["width"], mode["height"]) != self.output:
            raise RuntimeError("the output is %r, not %s" % (mode, self.output))
        self.plug_keyboard()

    def plug_keyboard(self):
        """Plugs in a keyboard that only waits (a wtype that sleeps), in place of the last one.
        The seat's keyboard is the one plugged in last, and when that one goes it has none:
        a client that starts then gets no keymap, and SDL 2.26 crashes on the first modifier
        event without one. So after every wtype that typed, a fresh one is plugged in."""
        old = self.keyboard
        self.keyboard = subprocess.Popen(self._as_user(["wtype", "-s", "3600000", "-k", "F24"]),
                                         env=self._client_env(), stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=self.log)
        wanted = 2 if old is not None else 1

        def settled():
            # The one that typed is gone, and the new one is listed with a layout, which it
            # has only once its keymap is in.
            layouts = [i["xkb_layout_names"] for i in self.msg("get_inputs")
                       if i["type"] == "keyboard"]
            return len(layouts) == wanted and all(layouts)

        self._wait(settled, "the keyboard never joined the seat")
        if old is not None:
            stop_process(old)

    def stop(self):
        for proc in (self.keyboard, self.proc):
            if proc is not None:
                stop_process(proc)
        self.keyboard = self.proc = None
        if self.log is not None:
            self.log.close()
            self.log = None
        if self.tmp is not None:
            self.tmp.cleanup()
            self.tmp = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def log_tail(self, lines=15):
        self.log.flush()
        with open(self.log.name, "rb") as f:
            return b"\n".join(f.read().splitlines()[-lines:]).decode(errors="replace")

    # --- clients ---

    def _as_user(self, args):
        if os.geteuid() != 0:
            return list(args)
        return ["setpriv", "--reuid=%d" % UNPRIVILEGED, "--regid=%d" % UNPRIVILEGED,
                "--clear-groups", "--"] + list(args)

    def _client_env(self, **changes):
        """The environment of a client: the tests' clean one, with this compositor's display
        and a home and runtime folder the client's user may use."""
        env = program.env(HOME=self.dir, XDG_RUNTIME_DIR=self.runtime)
        if "ASAN_OPTIONS" in env:
            # SDL's Wayland backend and the EGL libraries it loads leave allocations behind at
            # the end and unload their code first, so no suppression can name them. Memory
            # errors are still caught here; leaks are left to the other runs of the program.
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        if self.display:
            env["WAYLAND_DISPLAY"] = self.display
        env.update(changes)
        return env

    def install(self, binary, driver_dir, drivers=("EGAVGA.BGI",)):
        """A copy of the program and its drivers, laid out as installed, that the client's user
        may run wherever the build is (root's own 0755 files, which the loader trusts)."""
        bindir = os.path.join(self.dir, "bin")
        bgi = os.path.join(self.dir, "lib", "polysection", "bgi")
        os.makedirs(bindir, 0o755, exist_ok=True)
        os.makedirs(bgi, 0o755, exist_ok=True)
        for d in (os.path.join(self.dir, "lib"), os.path.dirname(bgi)):
            os.chmod(d, 0o755)
        copy = os.path.join(bindir, os.path.basename(binary))
        shutil.copyfile(binary, copy)
        os.chmod(copy, 0o755)
        for name in drivers:
            shutil.copyfile(os.path.join(driver_dir, name), os.path.join(bgi, name))
            os.chmod(os.path.join(bgi, name), 0o755)
        return copy

    def share(self, name, data):
        """A file of data that the client's user may read; returns its path."""
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        os.chmod(path, stat.S_IRUSR | stat.S_IWUSR | stat.S_IRGRP | stat.S_IROTH)
        return path

    def popen(self, args, env_changes=None, **kwargs):
        """Starts a client of this compositor as its user, with only WAYLAND_DISPLAY set."""
        env = self._client_env(**(env_changes or {}))
        return subprocess.Popen(self._as_user(args), env=env, cwd=self.dir, **kwargs)

    def _run(self, args, timeout=program.DEADLINE, check=True):
        done = subprocess.run(self._as_user(args), env=self._client_env(SWAYSOCK=self.ipc),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        if check and done.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(args), done.returncode,
                                                       done.stderr.decode(errors="replace")))
        return done.stdout

    def _wait(self, ready, what, timeout=program.DEADLINE):
        deadline = time.monotonic() + timeout
        while True:
            value = ready()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(what)
            time.sleep(0.05)

    # --- the compositor's view ---

    def msg(self, kind):
        return json.loads(self._run(["swaymsg", "-r", "-t", kind]))

    def outputs(self):
        return self.msg("get_outputs")

    def window(self, pid):
        """The tree node of the mapped window of process pid, or None."""
        nodes = [self.msg("get_tree")]
        while nodes:
            node = nodes.pop()
            if node.get("pid") == pid and node["rect"]["width"] > 0:
                return node
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def find_window(self, pid, timeout=program.DEADLINE):
        """The window of pid, once it is mapped and has the keyboard focus."""
        return self._wait(lambda: (lambda w: w if w and w["focused"] else None)(self.window(pid)),
                          "no focused window of pid %d" % pid, timeout)

    def capture(self, rect):
        """What the screen shows in rect, as a binary PPM."""
        geometry = "%d,%d %dx%d" % (rect["x"], rect["y"], rect["width"], rect["height"])
        return self._run(["grim", "-t", "ppm", "-g", geometry, "-"])

    # --- input ---

    def type(self, text):
        self._run(["wtype", text])
        self.plug_keyboard()

    def key(self, name, modifier=None):
        args = ["wtype"] + (["-M", modifier] if modifier else []) + ["-k", name]
        self._run(args + (["-m", modifier] if modifier else []))
        self.plug_keyboard()

    def msg_command(self, command):
        """Runs one of sway's commands, such as "[pid=42] resize set 300 200"."""
        self._run(["swaymsg", command])

    def close_window(self, pid):
        """What the close button does: the compositor asks the window to close."""
        self._run(["swaymsg", "[pid=%d] kill" % pid])


SKIPPED = 77  # CTest's skip code: SKIP_RETURN_CODE of these tests


def main():
    """unittest.main for a test file whose tests all need the compositor: exits with SKIPPED
    when nothing ran because it could not start, so that CTest reports a skip, not a pass."""
    result = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.skipped and result.testsRun <= len(result.skipped):
        sys.exit(SKIPPED)
    sys.exit(0)
