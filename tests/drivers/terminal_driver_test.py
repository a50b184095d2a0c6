"""The terminal driver on its own, through a small program that shows a known picture with it
and waits for Enter: where the picture lands, a redraw on resize, leaving through Restore, keys
from the terminal when standard input is not one, and no display where there is no terminal.

Usage: terminal_driver_test.py TERMINAL_SHOW TERMINAL_DRIVER"""

import fcntl
import os
import shlex
import shutil
import struct
import subprocess
import tempfile
import termios
import unittest

import program
from ptyrun import PtyRun
from terminal_pane import GREEN, LIGHT_RED, WHITE, Tmux, colour_cells, parse_pane

SHOW, DRIVER = program.arguments(2)


def picture_box(rows):
    """Left, top, width and height in cells of what the picture covers on the pane."""
    cells = [c for colour in (WHITE, LIGHT_RED, GREEN) for c in colour_cells(rows, colour)]
    left, right = min(x for x, _ in cells), max(x for x, _ in cells)
    top, bottom = min(y for _, y in cells), max(y for _, y in cells)
    return left, top, right - left + 1, bottom - top + 1


class Shown:
    """terminal_show in a tmux pane of cols x rows."""

    def __init__(self, test, cols=80, rows=24, args="", stdin=None, env=""):
        self.dir = tempfile.mkdtemp(prefix="polysection-terminal-")
        test.addCleanup(shutil.rmtree, self.dir, True)
        self.tmux = Tmux(cols, rows)
        test.addCleanup(self.tmux.close)
        command = "%s %s %s %s" % (env, shlex.quote(SHOW), shlex.quote(DRIVER), args)
        if stdin:
            command += " < " + stdin
        self.tmux.start_recorded(command, self.dir)

    def wait_picture(self, cols=None):
        def ready(t):
            rows = parse_pane(t.capture())
            if t.show("#{alternate_on}") != "1" or not colour_cells(rows, LIGHT_RED):
                return False
            return cols is None or picture_box(rows)[2] > cols
        self.tmux.wait_for(ready, "the picture")
        return parse_pane(self.tmux.capture())


class TerminalDriver(unittest.TestCase):
    def check_picture(self, rows, pane_rows):
        left, top, width, height = picture_box(rows)
        self.assertLessEqual(top + height, pane_rows - 1, "the last row is not free")
        # 640 x 480 on cells twice as tall as wide: the shape is kept.
        self.assertAlmostEqual(width / height, 4 / 3 * 2, delta=0.15)

        def place(colour):
            return [((x - left + 0.5) * 640 / width, (y - top + 0.5) * 480 / height)
                    for x, y in colour_cells(rows, colour)]
        # The block at (40..280, 40..200); the green lines at y = 360 and x = 480. A cell
        # covers up to 640 / width pixels across and 480 / height down.
        cw, ch = 640 / width, 480 / height
        red = place(LIGHT_RED)
        self.assertTrue(red)
        for x, y in red:
            self.assertTrue(40 - cw <= x <= 280 + cw and 40 - ch <= y <= 200 + ch, (x, y))
        green = place(GREEN)
        self.assertTrue(green)
        for x, y in green:
            self.assertTrue(abs(y - 360) <= ch or abs(x - 480) <= cw, (x, y))
        # Both lines whole, across and down the picture.
        self.assertGreaterEqual(len({round(x) for x, y in green if abs(y - 360) <= ch}), width - 1)
        self.assertGreaterEqual(len({round(y) for x, y in green if abs(x - 480) <= cw}), height - 1)

    def test_picture_placed_and_redrawn_on_resize(self):
        shown = Shown(self)
        rows = shown.wait_picture()
        self.check_picture(rows, 24)
        narrow = picture_box(rows)[2]
        shown.tmux.resize(120, 40)
        rows = shown.wait_picture(cols=narrow)
        self.check_picture(rows, 40)
        self.assertEqual(shown.tmux.show("#{cursor_flag} #{cursor_y}"), "1 39")
        shown.tmux.keys("Enter")
        self.assertEqual(shown.tmux.recorded_exit(shown.dir), 0)
        shown.tmux.assert_restored(self, shown.dir)
        self.assertIn("key: enter", shown.tmux.plain())

    def test_restore_puts_the_terminal_back(self):
        shown = Shown(self, args="restore")
        shown.wait_picture()
        shown.tmux.keys("Enter")
        self.assertEqual(shown.tmux.recorded_exit(shown.dir), 3)
        shown.tmux.assert_restored(self, shown.dir)
        self.assertIn("key: enter", shown.tmux.plain())

    def test_keys_from_the_terminal_when_stdin_is_not_one(self):
        shown = Shown(self, stdin="/dev/null")
        shown.wait_picture()
        shown.tmux.keys("-l", "xy")
        shown.tmux.wait_for(lambda t: "xy" in t.plain(), "the typed keys")
        shown.tmux.keys("Enter")
        self.assertEqual(shown.tmux.recorded_exit(shown.dir), 0)
        shown.tmux.assert_restored(self, shown.dir)
        self.assertIn("key: enter", shown.tmux.plain())

    def test_no_display_without_a_usable_terminal(self):
        # Output into a pipe: no terminal (-2). A terminal without any capabilities: there,
        # but it cannot show the picture (-11). Nothing is written.
        proc = subprocess.run([SHOW, DRIVER], capture_output=True, stdin=subprocess.DEVNULL,
                              timeout=10)
        self.assertEqual((proc.returncode, proc.stdout), (1, b"open: -2\n"))
        shown = Shown(self, env="TERM=dumb")
        self.assertEqual(shown.tmux.recorded_exit(shown.dir), 1)
        self.assertEqual(shown.tmux.plain().strip(), "open: -11")


# GNU screen as Debian configures it: no alternate screen; gone with its terminal.
SCREENRC = "startup_message off\naltscreen off\nautodetach off\n"


class Multiplexers(unittest.TestCase):
    """Inside tmux and inside GNU screen (itself in a tmux pane): the question about kitty's
    images never becomes the pane's title or screen's status line, and the picture is gone
    from the screen after Enter, also where there is no alternate screen."""

    def run_inside(self, screen):
        d = tempfile.mkdtemp(prefix="polysection-multiplexer-")
        self.addCleanup(shutil.rmtree, d, True)
        command = "%s %s; echo done; exec sleep 600" % (shlex.quote(SHOW), shlex.quote(DRIVER))
        command = "env -u DISPLAY -u WAYLAND_DISPLAY sh -c " + shlex.quote(command)
        if screen:
            rc = os.path.join(d, "screenrc")
            with open(rc, "w") as f:
                f.write(SCREENRC)
            name = "polysection-%d" % os.getpid()
            command = "screen -S %s -c %s %s" % (name, shlex.quote(rc), command)
            self.addCleanup(subprocess.run, ["screen", "-S", name, "-X", "quit"],
                            capture_output=True, timeout=10)
        tmux = Tmux(80, 24)
        self.addCleanup(tmux.close)
        tmux.start(command)
        tmux.wait_for(lambda t: colour_cells(parse_pane(t.capture()), LIGHT_RED), "the picture")
        tmux.keys("Enter")
        tmux.wait_for(lambda t: "done" in t.plain(), "the end")
        rows = parse_pane(tmux.capture())
        for colour in (WHITE, LIGHT_RED, GREEN):
            self.assertEqual(colour_cells(rows, colour), [], "the picture left on the screen")
        self.assertIn("key: enter", tmux.plain())
        self.assertNotIn("Gi=", tmux.show("#{pane_title}"))

    def test_inside_tmux(self):
        self.run_inside(screen=False)

    @unittest.skipUnless(shutil.which("screen"), "no GNU screen")
    def test_inside_gnu_screen(self):
        self.run_inside(screen=True)


def run_on_pty(env, cols=80, rows=24, timeout=10):
    """terminal_show on a fresh pseudo-terminal of cols x rows cells (10 x 20 pixels each):
    the picture, then Enter once the driver waits for a key; returns (output, exit code)."""
    def size(fd):
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, cols * 10, rows * 20))
    run = PtyRun([SHOW, DRIVER], environ=env, setup=size)
    try:
        run.wait_picture(timeout)
        run.type(b"\r")
        code = run.finish(timeout)
        return run.output, code
    finally:
        run.close()


class CanvasMode(unittest.TestCase):
    # What the terminal is said to be, and what only the mode it supports prints: the image's
    # start, or the light red of the block in that mode's colours.
    CASES = [
        ({"TERM": "xterm-kitty"}, rb"\x1b_Ga=T", "kitty graphics"),
        ({"TERM": "mlterm"}, rb"\x1bP[0-9;]*q", "sixels"),
        ({"TERM": "xterm", "COLORTERM": "truecolor"}, rb"\x1b\[[0-9;]*[34]8;2;255;85;85m",
         "true colour"),
        ({"TERM": "vt220"}, rb"\x1b\[([0-9]+;)*(91|101)(;[0-9]+)*m", "16 colours"),
        # Names that promise no exact colours: the terminal's own 16, never the 256-colour
        # cube's guesses.
        ({"TERM": "xterm"}, rb"\x1b\[([0-9]+;)*(91|101)(;[0-9]+)*m", "16 colours of xterm"),
        ({"TERM": "rxvt-unicode-256color"}, rb"\x1b\[([0-9]+;)*(91|101)(;[0-9]+)*m",
         "16 colours of rxvt-unicode"),
        ({"TERM": "screen"}, rb"\x1b\[([0-9]+;)*(91|101)(;[0-9]+)*m", "16 colours of screen"),
        # The Linux console's palette gets the light red, its colours the cells name.
        ({"TERM": "linux"}, rb"\x1b\]P[1-9a-f]ff5555", "Linux console"),
    ]

    def test_best_mode_the_terminal_has(self):
        for changes, marker, mode in self.CASES:
            with self.subTest(mode):
                out, rc = run_on_pty(program.env(**changes))
                self.assertEqual(rc, 0, out[-200:])
                self.assertRegex(out, marker)
                self.assertIn(b"key: enter", out)
                # Off the alternate screen again, cursor on, before the last words.
                self.assertLess(out.rindex(b"\x1b[?1049l"), out.rindex(b"key: enter"))
                if mode.startswith("16 colours") or mode == "Linux console":
                    self.assertNotRegex(out, rb"\x1b\[[0-9;]*[34]8;[25];")


if __name__ == "__main__":
    unittest.main()
