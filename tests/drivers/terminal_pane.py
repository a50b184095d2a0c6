"""A private tmux server for the terminal driver's tests, and what its pane shows.

    with Tmux(cols=80, rows=24) as t:
        t.start("some command")
        cells = parse_pane(t.capture())

Every process started here is ended and waited for within a bounded time.
"""

import ctypes
import os
import re
import shlex
import signal
import subprocess
import time

from picture_bytes import DARK_GRAY, GREEN, LIGHT_RED, PALETTE, WHITE

PR_SET_CHILD_SUBREAPER = 36


def _become_subreaper():
    """tmux's server leaves its client behind; as our own subreaper we can wait for it."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def _children():
    mine = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/stat" % name) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == os.getpid():
                mine.append(int(name))
    return mine


def reap_all(timeout):
    """Waits for every child (orphans included); kills what is still there at the deadline."""
    deadline = time.monotonic() + timeout
    killed = False
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid != 0:
            continue
        if killed and time.monotonic() > deadline + 5:
            return
        if time.monotonic() > deadline and not killed:
            for child in _children():
                try:
                    os.kill(child, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            killed = True
        time.sleep(0.02)

# The surface's 16 colours (index: RGB), to name what a cell shows.
EGA = dict(enumerate(PALETTE))

# How a terminal shows its 16 basic colours (xterm's defaults).
BASIC = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
         (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


# What the 16 basic colours stand for, in the terminal's numbering (red 1, blue 4): a
# terminal that is sent them shows its own shades, which on most terminals are these.
MEANING = [EGA[i] for i in (0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15)]


def xterm256(n):
    if n < 16:
        return BASIC[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return (steps[n // 36], steps[n // 6 % 6], steps[n % 6])
    v = 8 + 10 * (n - 232)
    return (v, v, v)


def nearest_ega(rgb):
    """The surface colour closest to what the terminal shows; basic colours by their meaning."""
    return min(EGA, key=lambda i: sum((a - b) ** 2 for a, b in zip(EGA[i], rgb)))


def _apply_sgr(params, state):
    fg, bg, inverse = state
    nums = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(nums):
        n = nums[i]
        if n == 0:
            fg, bg, inverse = None, None, False
        elif n == 7:
            inverse = True
        elif n == 27:
            inverse = False
        elif 30 <= n <= 37:
            fg = MEANING[n - 30]
        elif 90 <= n <= 97:
            fg = MEANING[n - 90 + 8]
        elif 40 <= n <= 47:
            bg = MEANING[n - 40]
        elif 100 <= n <= 107:
            bg = MEANING[n - 100 + 8]
        elif n == 39:
            fg = None
        elif n == 49:
            bg = None
        elif n in (38, 48) and i + 1 < len(nums):
            if nums[i + 1] == 5 and i + 2 < len(nums):
                colour = xterm256(nums[i + 2])
                i += 2
            elif nums[i + 1] == 2 and i + 4 < len(nums):
                colour = tuple(nums[i + 2:i + 5])
                i += 4
            else:
                colour = None
            if n == 38:
                fg = colour
            else:
                bg = colour
        i += 1
    return fg, bg, inverse


UPPER, LOWER, FULL = "\u2580", "\u2584", "\u2588"
ESCAPE = re.compile(r"\x1b\[([0-9;]*)([A-Za-z])")


def parse_pane(text):
    """Rows of cells from `capture-pane -e -p -N`; each cell is (top, bottom), the surface
    colour indices its upper and lower half show (None where the terminal's default shows)."""
    rows = []
    state = (None, None, False)
    for line in text.split("\n"):
        cells = []
        pos = 0
        while pos < len(line):
            m = ESCAPE.match(line, pos)
            if m:
                if m.group(2) == "m":
                    state = _apply_sgr(m.group(1), state)
                pos = m.end()
                continue
            ch = line[pos]
            pos += 1
            fg, bg, inverse = state
            if inverse:
                fg, bg = bg, fg
            f = nearest_ega(fg) if fg is not None else None
            b = nearest_ega(bg) if bg is not None else None
            if ch == UPPER:
                cells.append((f, b))
            elif ch == LOWER:
                cells.append((b, f))
            elif ch == " ":
                cells.append((b, b))
            else:
                cells.append((f, f))
        rows.append(cells)
    return rows


def colour_cells(rows, colour):
    """(column, row) of every cell that shows colour in either half."""
    return [(x, y) for y, cells in enumerate(rows) for x, c in enumerate(cells) if colour in c]


class Tmux:
    """A tmux server on a private socket with one detached session of a fixed size."""

    def __init__(self, cols=80, rows=24, timeout=10.0):
        self.socket = "polysection-terminal-%d" % os.getpid()
        self.cols, self.rows = cols, rows
        self.timeout = timeout
        self.started = False
        _become_subreaper()

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              capture_output=True, text=True, check=check, timeout=self.timeout)

    def start(self, command, env=None):
        """Runs command (a shell command line) in the session's only pane."""
        args = ["new-session", "-d", "-s", "t", "-x", str(self.cols), "-y", str(self.rows)]
        for name, value in (env or {}).items():
            args += ["-e", "%s=%s" % (name, value)]
        self.started = True
        self.tmux(*args, command)

    def start_recorded(self, command, record_dir, cwd=None):
        """Runs command (a shell command line) in the pane with no window system, and notes in
        record_dir the terminal's mode before (before) and after (after) and its exit code (rc).
        The pane stays open afterwards, so that what it left on the screen can be seen."""
        d = shlex.quote(record_dir)
        script = ("cd %s; stty -g > %s/before; env -u DISPLAY -u WAYLAND_DISPLAY %s; "
                  "echo $? > %s/rc.tmp; mv %s/rc.tmp %s/rc; stty -g > %s/after; "
                  "exec sleep 600") % (shlex.quote(cwd or record_dir), d, command, d, d, d, d)
        self.start("sh -c " + shlex.quote(script))

    def recorded_exit(self, record_dir):
        rc = os.path.join(record_dir, "rc")
        self.wait_for(lambda t: os.path.exists(rc), "the command's end")
        with open(rc) as f:
            return int(f.read())

    def assert_restored(self, test, record_dir):
        """The pane is back on the main screen with the cursor shown and the mode as before."""
        test.assertEqual(self.show("#{alternate_on}"), "0", "still on the alternate screen")
        test.assertEqual(self.show("#{cursor_flag}"), "1", "cursor hidden")
        with open(os.path.join(record_dir, "before")) as b, \
                open(os.path.join(record_dir, "after")) as a:
            test.assertEqual(b.read(), a.read(), "terminal mode changed")

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "t", *keys)

    def capture(self):
        return self.tmux("capture-pane", "-e", "-p", "-N", "-t", "t").stdout

    def plain(self):
        return self.tmux("capture-pane", "-p", "-t", "t").stdout

    def show(self, fmt):
        return self.tmux("display-message", "-p", "-t", "t", fmt).stdout.strip()

    def wait_for(self, predicate, what, timeout=None):
        """Polls the pane until predicate(self) holds; fails with what after the timeout."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while time.monotonic() < deadline:
            if predicate(self):
                return
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what + "; pane:\n" + self.plain())

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", "t", "-x", str(cols), "-y", str(rows))

    def close(self):
        if self.started:
            self.tmux("kill-server", check=False)
            self.started = False
            reap_all(self.timeout)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
