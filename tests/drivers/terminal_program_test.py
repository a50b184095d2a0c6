"""The program on a terminal with no window system: the picture drawn in the terminal, Enter
ends it, and the terminal is back as it was; a view there is the picture file's pixels; a run-time error report stays readable; detection
falls back to the terminal and, with neither a window system nor a terminal, gives up.

Usage: terminal_program_test.py POLYSECTION TERMINAL_DRIVER EXAMPLES_DIR"""

import fcntl
import os
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import unittest

from picture_bytes import decode_png, rgb_rows
from program import arguments
from ptyrun import PtyRun
from terminal_decode import decode_kitty
from terminal_pane import GREEN, LIGHT_RED, WHITE, Tmux, colour_cells, parse_pane

PROGRAM, DRIVER, EXAMPLES = arguments(3)

COLS, ROWS = 80, 24
MALFORMED = "4\r\n0 0 0\r\n100 0 0\r\n0 1O0 0\r\n0 0 100\r\n"


def free_display():
    """A display number nobody serves, so that a window system seems there but is not."""
    n = 150
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    return ":%d" % n


class Run:
    """The program in a tmux pane, with the terminal's mode noted before and after."""

    def __init__(self, test, program=PROGRAM, env_changes=None):
        self.dir = tempfile.mkdtemp(prefix="polysection-terminal-")
        test.addCleanup(shutil.rmtree, self.dir, True)
        self.tmux = Tmux(COLS, ROWS)
        test.addCleanup(self.tmux.close)
        sets = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in (env_changes or {}).items())
        self.tmux.start_recorded("%s %s" % (sets, shlex.quote(program)), self.dir)
        self.tmux.wait_for(lambda t: "Введите" in t.plain(), "the prompt")

    def model(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", newline="") as f:
            f.write(text)
        return path

    def type_path(self, path):
        self.tmux.keys("-l", path)
        self.tmux.keys("Enter")

    def wait_picture(self):
        self.tmux.wait_for(lambda t: t.show("#{alternate_on}") == "1" and
                           colour_cells(parse_pane(t.capture()), WHITE), "the picture")

    def exit_code(self):
        return self.tmux.recorded_exit(self.dir)

    def assert_terminal_restored(self, test):
        self.tmux.assert_restored(test, self.dir)


class ProgramOnTerminal(unittest.TestCase):
    def test_picture_until_enter(self):
        run = Run(self)
        run.type_path(os.path.join(EXAMPLES, "tetrahedron.txt"))
        run.wait_picture()
        rows = parse_pane(run.tmux.capture())
        picture = colour_cells(rows, WHITE)
        left = min(x for x, _ in picture)
        right = max(x for x, _ in picture)
        bottom = max(y for _, y in picture)
        self.assertLess(bottom, ROWS - 1, "the last row is not free")
        # The shape is kept: a 640 x 480 picture on cells twice as tall as wide.
        width = right - left + 1
        self.assertAlmostEqual(width / (bottom + 1), 4 / 3 * 2, delta=0.2)

        def place(cells):
            # Where in the picture, in screen pixels.
            return [((x - left + 0.5) * 640 / width, (y + 0.5) * 480 / (bottom + 1))
                    for x, y in cells]

        # The tetrahedron's section lies within (0..100, 380..480), its edges within
        # (0..200, 280..480); a cell is about ten pixels wide and twenty tall.
        section = place(colour_cells(rows, LIGHT_RED))
        edges = place(colour_cells(rows, GREEN))
        self.assertTrue(section, "no light red on the pane")
        self.assertTrue(edges, "no green on the pane")
        for x, y in section:
            self.assertTrue(-10 <= x <= 110 and 360 <= y <= 480, (x, y))
        for x, y in edges:
            self.assertTrue(-10 <= x <= 210 and 260 <= y <= 480, (x, y))
        self.assertTrue(any(x > 150 and y < 320 for x, y in edges), "the edge to (200, 280)")

        # Typed keys are echoed in the free last row, where the cursor waits.
        self.assertEqual(run.tmux.show("#{cursor_flag} #{cursor_y}"), "1 %d" % (ROWS - 1))
        run.tmux.keys("-l", "ok")
        run.tmux.wait_for(lambda t: t.plain().rstrip("\n").split("\n")[-1].strip() == "ok",
                          "the echo in the last row")
        run.tmux.keys("Enter")
        self.assertEqual(run.exit_code(), 0)
        run.assert_terminal_restored(self)

    def test_echo_keeps_to_its_row(self):
        # Longer than the row: its end is shown, and the picture does not scroll.
        run = Run(self)
        run.type_path(os.path.join(EXAMPLES, "tetrahedron.txt"))
        run.wait_picture()
        picture = run.tmux.capture().split("\n")[:ROWS - 1]
        typed = "".join("%02d-------" % n for n in range(12))
        run.tmux.keys("-l", typed)

        def last_row(t):
            return t.plain().rstrip("\n").split("\n")[-1]

        run.tmux.wait_for(lambda t: last_row(t) == typed[-(COLS - 1):], "the line's end")
        self.assertEqual(run.tmux.capture().split("\n")[:ROWS - 1], picture)
        # Drawn again with the picture after a resize, at the new width.
        run.tmux.resize(COLS + 20, ROWS + 6)
        run.tmux.wait_for(lambda t: last_row(t) == typed[-(COLS + 19):] and
                          len(t.plain().rstrip("\n").split("\n")) == ROWS + 6,
                          "the echo after the resize")
        run.tmux.keys("BSpace", "Enter")
        self.assertEqual(run.exit_code(), 0)
        run.assert_terminal_restored(self)

    def test_interrupted_during_the_picture(self):
        # Ctrl-C typed, or a signal from outside: the terminal comes back either way.
        def sigterm(run):
            shell = run.tmux.show("#{pane_pid}")
            with open("/proc/%s/task/%s/children" % (shell, shell)) as f:
                os.kill(int(f.read().split()[0]), signal.SIGTERM)

        ways = [("Ctrl-C", lambda run: run.tmux.keys("C-c"), 255),
                ("SIGTERM", sigterm, 128 + signal.SIGTERM)]
        for name, interrupt, code in ways:
            with self.subTest(name):
                run = Run(self)
                run.type_path(os.path.join(EXAMPLES, "tetrahedron.txt"))
                run.wait_picture()
                interrupt(run)
                self.assertEqual(run.exit_code(), code)
                run.assert_terminal_restored(self)
                # Ctrl-C's echo on the screen given back, where it stays to be seen.
                self.assertEqual("^C" in run.tmux.plain(), name == "Ctrl-C")
                run.tmux.close()

    def test_ctrl_z_in_an_interactive_shell(self):
        # Typed at the picture, also at a view one can turn: bash reports the job stopped, on
        # a screen with no picture left; fg brings the picture back, Enter ends the run.
        for args in (["tetrahedron.txt"], ["--view=30,20", "prism.txt"]):
            with self.subTest(args=args):
                self.ctrl_z_in_bash([a if a.startswith("-") else os.path.join(EXAMPLES, a)
                                     for a in args])

    def ctrl_z_in_bash(self, args):
        tmux = Tmux(COLS, ROWS)
        self.addCleanup(tmux.close)
        tmux.start("env -u DISPLAY -u WAYLAND_DISPLAY PS1='$ ' bash --norc --noprofile -i")
        tmux.wait_for(lambda t: "$" in t.plain(), "the shell's prompt")
        tmux.keys("-l", " ".join(shlex.quote(a) for a in [PROGRAM] + args))
        tmux.keys("Enter")

        def picture(t):
            return t.show("#{alternate_on}") == "1" and colour_cells(parse_pane(t.capture()),
                                                                      WHITE)
        tmux.wait_for(picture, "the picture")
        tmux.keys("C-z")
        tmux.wait_for(lambda t: "Stopped" in t.plain() and t.show("#{alternate_on}") == "0",
                      "the job stopped")
        self.assertEqual(colour_cells(parse_pane(tmux.capture()), WHITE), [])
        tmux.keys("-l", "fg")
        tmux.keys("Enter")
        tmux.wait_for(picture, "the picture again")
        tmux.keys("Enter")
        tmux.keys("-l", "echo rc=$?")
        tmux.keys("Enter")
        tmux.wait_for(lambda t: "rc=0" in t.plain(), "the exit code")
        tmux.close()

    def test_runtime_error_report_readable(self):
        run = Run(self)
        run.type_path(run.model("bad.txt", MALFORMED))
        self.assertEqual(run.exit_code(), 106)
        run.assert_terminal_restored(self)
        self.assertRegex(run.tmux.plain(), r"Runtime error 106 at 0000:[0-9A-F]{4}\.")


class TurnedView(unittest.TestCase):
    def test_arrows_redraw_and_the_echo_row_shows_the_angles(self):
        record = tempfile.mkdtemp(prefix="polysection-turn-")
        self.addCleanup(shutil.rmtree, record, True)
        tmux = Tmux(COLS, ROWS)
        self.addCleanup(tmux.close)
        model = os.path.join(EXAMPLES, "prism.txt")
        tmux.start_recorded("%s --view=30,20 %s" % (shlex.quote(PROGRAM), shlex.quote(model)),
                            record)
        tmux.wait_for(lambda t: t.show("#{alternate_on}") == "1" and "30,20" in t.plain() and
                      colour_cells(parse_pane(t.capture()), GREEN), "the picture and its angles")
        before = colour_cells(parse_pane(tmux.capture()), GREEN)
        tmux.keys("Right")
        tmux.wait_for(lambda t: "45,20" in t.plain() and "30,20" not in t.plain(),
                      "the angles turned")
        tmux.wait_for(lambda t: colour_cells(parse_pane(t.capture()), GREEN) != before,
                      "the picture turned")
        # + and 0 redraw too; 0 is back at the start.
        tmux.keys("+")
        tmux.keys("0")
        tmux.wait_for(lambda t: "30,20" in t.plain() and
                      colour_cells(parse_pane(t.capture()), GREEN) == before, "back at the start")
        tmux.keys("Enter")
        self.assertEqual(tmux.recorded_exit(record), 0)
        tmux.assert_restored(self, record)


class ViewOnTerminal(unittest.TestCase):
    def test_a_view_on_the_terminal_is_the_picture_file(self):
        # A kitty terminal of 80 x 30 cells of 10 x 20 pixels has room for the picture at its
        # own size, so the image it is sent is the frame itself.
        args = ["--view=cabinet", "--labels", os.path.join(EXAMPLES, "octahedron.txt")]
        d = tempfile.mkdtemp(prefix="polysection-view-")
        self.addCleanup(shutil.rmtree, d, True)
        png = os.path.join(d, "view.png")
        self.assertEqual(subprocess.run([PROGRAM, "-o", png] + args).returncode, 0)
        with open(png, "rb") as f:
            want = decode_png(f.read())

        def size(fd):
            fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 800, 600))
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
               "TERM": "xterm-kitty"}
        run = PtyRun([PROGRAM] + args, environ=env, setup=size)
        self.addCleanup(run.close)
        run.wait_picture()
        run.type(b"\r")
        self.assertEqual(run.finish(), 0)
        image = decode_kitty(run.output)
        self.assertEqual((image.width, image.height), (want.width, want.height))
        self.assertTrue(image.pixels == rgb_rows(want.rgb, want.width), "the pixels differ")


class Detection(unittest.TestCase):
    def fallback_to_terminal(self, program, env_changes):
        run = Run(self, program=program, env_changes=env_changes)
        run.type_path(os.path.join(EXAMPLES, "tetrahedron.txt"))
        run.wait_picture()
        self.assertTrue(colour_cells(parse_pane(run.tmux.capture()), LIGHT_RED))
        run.tmux.keys("Enter")
        self.assertEqual(run.exit_code(), 0)
        run.assert_terminal_restored(self)

    def test_window_driver_file_missing(self):
        # An installed tree with only the terminal driver in it.
        prefix = tempfile.mkdtemp(prefix="polysection-prefix-")
        self.addCleanup(shutil.rmtree, prefix, True)
        os.makedirs(os.path.join(prefix, "bin"))
        os.makedirs(os.path.join(prefix, "lib", "polysection", "bgi"))
        program = os.path.join(prefix, "bin", "polysection")
        shutil.copy2(PROGRAM, program)
        shutil.copy2(DRIVER, os.path.join(prefix, "lib", "polysection", "bgi", "TERMINAL.BGI"))
        self.fallback_to_terminal(program, {"DISPLAY": free_display()})

    def test_window_system_unreachable(self):
        self.fallback_to_terminal(PROGRAM, {"DISPLAY": free_display()})

    def test_no_window_system_and_no_terminal(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        path = os.path.join(EXAMPLES, "tetrahedron.txt")
        # A session of its own: no controlling terminal, so no /dev/tty either.
        proc = subprocess.run([PROGRAM], input=(path + "\n\n").encode(), capture_output=True,
                              env=env, start_new_session=True, timeout=10)
        self.assertEqual(proc.returncode, 1)
        self.assertTrue(proc.stderr.strip(), "no message says why")
        self.assertNotIn(b"\x1b[?1049h", proc.stdout)


if __name__ == "__main__":
    unittest.main()
