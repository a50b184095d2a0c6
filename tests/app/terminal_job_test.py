"""The program on the terminal it shares with a shell: stopped from outside and continued at the
prompt and with the picture, its standard output redirected, and the picture on the Linux
console, decoded by that console's rules."""

import fcntl
import itertools
import os
import re
import signal
import struct
import termios
import time
import unittest

import program
from program import CLEAR, ENTER_SCREEN, LEAVE_SCREEN, PROMPTS, SHOW_CURSOR
from picture_bytes import TERMINAL_PALETTE
from ptyrun import WAIT, PtyRun

BINARY = program.arguments(1)

COLS, ROWS = 80, 24


def size(fd):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, COLS * 10, ROWS * 20))



def tetrahedron(test):
    """A tetrahedron model file that lives as long as test."""
    models = program.ModelDir()
    test.addCleanup(models.cleanup)
    return models.file("tetrahedron.txt", program.TETRAHEDRON)

class StopAndContinue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = program.ModelDir()
        cls.tetrahedron = cls.dir.file("tetrahedron.txt", program.TETRAHEDRON)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def start(self, **options):
        run = PtyRun([BINARY], cwd=self.dir.path, setup=size, job=True, **options)
        self.addCleanup(run.close)
        return run

    # A stop from outside, or the terminal's suspend character typed in raw mode.
    STOPS = (("SIGTSTP", lambda run: os.kill(run.pid, signal.SIGTSTP)),
             ("Ctrl-Z", lambda run: run.type(b"\x1a")))

    def stop(self, run, how):
        """The program stops with the terminal as before it started."""
        before = len(run.output)
        how(run)
        run.wait_stopped()
        self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
        return before

    def resume(self, run):
        # As the shell's fg: the job's whole group.
        os.killpg(run.pid, signal.SIGCONT)
        run.wait_stopped(False)
        run.wait_raw()

    def test_at_the_prompt(self):
        for name, how in self.STOPS:
            with self.subTest(name):
                run = self.start()
                run.read_until(PROMPTS)
                run.wait_raw()
                run.type(self.tetrahedron[:5].encode())
                run.read_until(PROMPTS + self.tetrahedron[:5].encode())
                at = self.stop(run, how)
                self.resume(run)
                # Drawn again as it stood: the cleared screen, the prompts and the line typed
                # so far, the suspend character no part of it.
                run.read_until(CLEAR + PROMPTS + self.tetrahedron[:5].encode(), start=at)
                run.type(self.tetrahedron[5:].encode() + b"\r")
                run.wait_picture()
                run.type(b"\r")
                self.assertEqual(run.finish(), 0)
                self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
                run.close()

    def test_with_the_picture(self):
        # The keys come from the console on the terminal, or from the terminal itself when the
        # console reads a pipe.
        for (name, piped), (stop, how) in itertools.product(
                (("typed", False), ("piped", True)), self.STOPS):
            with self.subTest(name, stop=stop):
                if piped:
                    read, write = os.pipe()
                    os.write(write, self.tetrahedron.encode() + b"\n")
                    run = self.start(stdin=read)
                    os.close(read)
                    self.addCleanup(os.close, write)
                else:
                    run = self.start()
                    run.read_until(PROMPTS)
                    run.wait_raw()
                    run.type(self.tetrahedron.encode() + b"\r")
                run.wait_picture()
                run.wait_raw()
                run.type(b"ab")
                run.read_until(b"\rab\x1b[K")
                before = self.stop(run, how)
                left = run.read_until(LEAVE_SCREEN, start=before)
                self.assertIn(SHOW_CURSOR, run.output[before:left])
                at = len(run.output)
                self.resume(run)
                # The picture again, and the echo in its row.
                entered = run.read_until(ENTER_SCREEN, start=at)
                run.read_until(b"\rab\x1b[K", start=entered)
                run.read_until(SHOW_CURSOR, start=entered)
                run.type(b"c\r")
                self.assertEqual(run.finish(), 0)
                self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
                self.assertTrue(program.screen_left(run.output))
                run.close()


class StopNobodyContinues(unittest.TestCase):
    def test_ctrl_z_in_an_orphaned_group(self):
        # The program leads its own session (a terminal started for it, say): nothing could
        # continue it, so Ctrl-Z stops nothing, as the terminal's own stop character would.
        path = tetrahedron(self)
        run = PtyRun([BINARY, path], setup=size, controlling=True)
        self.addCleanup(run.close)
        run.wait_picture()
        run.wait_raw()
        run.type(b"\x1a", WAIT)
        with open("/proc/%d/stat" % run.pid) as f:
            self.assertNotIn(f.read().rsplit(")", 1)[1].split()[0], "Tt")
        run.type(b"\r")
        self.assertEqual(run.finish(), 0)
        self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)


class SignalDuringProbe(unittest.TestCase):
    def test_terminal_given_back(self):
        # The terminal's output held: the program waits to ask the terminal what it can show,
        # with echo and line mode already off for the answers.
        path = tetrahedron(self)

        def held(fd):
            size(fd)
            termios.tcflow(fd, termios.TCOOFF)

        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGTSTP):
            with self.subTest(signal.Signals(sig).name):
                run = PtyRun([BINARY, path], setup=held, controlling=True)
                self.addCleanup(run.close)
                run.wait_raw()
                run.proc.send_signal(sig)
                if sig == signal.SIGTSTP:
                    run.wait_stopped()
                    self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
                    run.proc.send_signal(signal.SIGCONT)
                    termios.tcflow(run.slave, termios.TCOON)
                    run.wait_picture()
                    run.type(b"\r")
                    self.assertEqual(run.finish(), 0)
                else:
                    run.proc.wait(program.DEADLINE)
                    termios.tcflow(run.slave, termios.TCOON)
                    self.assertEqual(run.finish(), -sig)
                self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
                run.close()


class NarrowTerminal(unittest.TestCase):
    def test_echo_row_of_one_column(self):
        # Its one column is the one a terminal wraps from: the echo shows nothing there.
        path = tetrahedron(self)

        def narrow(fd):
            fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, 1, 10, ROWS * 20))

        run = PtyRun([BINARY, path], setup=narrow, controlling=True)
        self.addCleanup(run.close)
        run.wait_picture()
        at = len(run.output)
        run.type(b"ab", WAIT, b"\r")
        self.assertEqual(run.finish(), 0)
        echoed = run.output[at:run.output.rindex(LEAVE_SCREEN)]
        self.assertIn(b"\r\x1b[K", echoed)
        self.assertNotIn(b"a", echoed)


def wait_writing(pid):
    """Waits until pid sleeps in a write: the terminal takes no more of its output."""
    seen = None
    deadline = time.monotonic() + program.DEADLINE
    while time.monotonic() < deadline:
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()
        with open("/proc/%d/status" % pid) as f:
            status = dict(line.split(":", 1) for line in f if ":" in line)
        now = (call, status["voluntary_ctxt_switches"])
        if call and call[0] == "1" and status["State"].split()[0] == "S" and now == seen:
            return
        seen = now
        time.sleep(0.01)
    raise AssertionError("the program never waited to write")


class SignalDuringFrame(unittest.TestCase):
    def test_console_given_back(self):
        # A frame larger than the terminal holds, its palette already out when the program is
        # stopped or interrupted in the middle of writing it.
        path = tetrahedron(self)

        def large(fd):
            fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 241, 640, 6400, 4820))

        for sig in (signal.SIGTSTP, signal.SIGINT):
            with self.subTest(signal.Signals(sig).name):
                run = PtyRun([BINARY, path], setup=large, controlling=True,
                             environ=program.env(TERM="linux"))
                self.addCleanup(run.close)
                wait_writing(run.proc.pid)
                run.proc.send_signal(sig)
                if sig == signal.SIGTSTP:
                    run.wait_stopped()
                    # The only screen left yet is the stop's.
                    left = run.read_until(LEAVE_SCREEN)
                    palette = run.output.rindex(b"\x1b]P", 0, left)
                    self.assertIn(b"\x1b]R", run.output[palette:left])
                    at = left + len(LEAVE_SCREEN)
                    run.proc.send_signal(signal.SIGCONT)
                    # Nothing more of the frame on the screen given back: the next byte takes
                    # the screen again.
                    entered = run.read_until(ENTER_SCREEN, start=at)
                    self.assertEqual(run.output[at:entered], b"")
                    run.read_until(SHOW_CURSOR, start=entered)
                    run.type(b"\r")
                    self.assertEqual(run.finish(), 0)
                else:
                    self.assertEqual(run.finish(), -sig)
                self.assertIn(b"\x1b]R", run.output[run.output.rindex(b"\x1b]P"):])
                self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
                run.close()


class ContinueDuringStop(unittest.TestCase):
    def test_continue_while_giving_back(self):
        # SIGCONT while the stop still gives the terminal back (its output held, the line
        # editor's mode already put back): the continue that came last wins, whole.
        path = tetrahedron(self)
        run = PtyRun([BINARY, path], setup=size, controlling=True)
        self.addCleanup(run.close)
        run.wait_picture()
        run.wait_raw()
        # A larger terminal: the frame drawn again does not fit in what the terminal holds.
        fcntl.ioctl(run.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 241, 640, 6400, 4820))
        wait_writing(run.proc.pid)
        before = len(run.output)
        run.proc.send_signal(signal.SIGTSTP)
        run.wait_raw(raw=False)
        run.proc.send_signal(signal.SIGCONT)
        left = run.read_until(LEAVE_SCREEN, start=before)
        deadline = time.monotonic() + program.DEADLINE
        while run.output.find(ENTER_SCREEN, left) < 0:
            with open("/proc/%d/stat" % run.proc.pid) as f:
                stopped = f.read().rsplit(")", 1)[1].split()[0] in "Tt"
            self.assertFalse(stopped, "stopped after the continue, the terminal %s"
                             % ("as before" if termios.tcgetattr(run.slave) == run.mode_before
                                else "not as before"))
            self.assertLess(time.monotonic(), deadline)
            run._read(0.01)
        run.read_until(SHOW_CURSOR, start=run.output.find(ENTER_SCREEN, left))
        run.wait_raw()
        run.type(b"\r")
        self.assertEqual(run.finish(), 0)
        self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)


class SignalDuringClose(unittest.TestCase):
    def test_screen_left(self):
        # The terminal's output held as the picture closes: a signal then still leaves the
        # picture's screen.
        path = tetrahedron(self)
        run = PtyRun([BINARY, path], setup=size, controlling=True)
        self.addCleanup(run.close)
        run.wait_picture()
        run.wait_raw()
        run.type(WAIT)
        termios.tcflow(run.slave, termios.TCOOFF)
        run.type(b"\r")
        wait_writing(run.proc.pid)
        run.proc.send_signal(signal.SIGTERM)
        termios.tcflow(run.slave, termios.TCOON)
        self.assertEqual(run.finish(), -signal.SIGTERM)
        self.assertTrue(program.screen_left(run.output))
        self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)


class RedirectedOutput(unittest.TestCase):
    def test_picture_on_the_controlling_terminal(self):
        path = tetrahedron(self)
        folder = os.path.dirname(path)
        log = os.path.join(folder, "log.txt")
        with open(log, "wb") as out:
            run = PtyRun([BINARY], cwd=folder, setup=size, stdout=out, controlling=True)
        self.addCleanup(run.close)
        run.wait_raw()
        run.type(path.encode() + b"\r")
        run.wait_picture()
        # The picture, white around the solid.
        self.assertIn(b"\x1b[48;2;255;255;255m", run.output)
        run.type(b"\r")
        self.assertEqual(run.finish(), 0)
        self.assertTrue(program.screen_left(run.output))
        self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
        # The dialogue went where it was sent, with no picture in it.
        with open(log, "rb") as f:
            written = f.read()
        self.assertTrue(written.startswith(PROMPTS), written)
        self.assertNotIn(ENTER_SCREEN, written)


# The Linux console's palette at start, and the basic colours of a terminal that shows SGR
# 90-97 and 100-107 as the bright ones.
VGA = TERMINAL_PALETTE
TOKEN = re.compile(r"\x1b\]P([0-9a-fA-F]{7})|\x1b\]R|\x1b\[([0-9;?]*)([A-Za-z@])|\x1b.|(.)",
                   re.S)
GLYPHS = {" ": "bb", "\u2588": "ff", "\u2580": "fb", "\u2584": "bf"}


def decode(output, linux):
    """The screen's halves as (upper, lower) colours per cell, by the Linux console's rules
    (ESC ] P sets its palette, bold brightens the foreground, SGR 100-107 are the dark
    backgrounds) or, with linux false, a terminal's with bright backgrounds."""
    palette = list(VGA)
    screen = {}
    row = col = 0
    fg, bg, bold = 7, 0, False
    for m in TOKEN.finditer(output.decode("utf-8", "replace")):
        entry, params, final, char = m.group(1), m.group(2), m.group(3), m.group(4)
        if entry is not None:
            assert linux, "a palette change for a terminal that has none"
            n = int(entry[0], 16)
            palette[n] = tuple(int(entry[k:k + 2], 16) for k in (1, 3, 5))
        elif m.group(0) == "\x1b]R":
            palette = list(VGA)
        elif final == "H":
            parts = (params or "").split(";")
            row = int(parts[0] or 1) - 1
            col = int(parts[1] or 1) - 1 if len(parts) > 1 else 0
        elif final == "J":
            screen = {}
        elif final == "m":
            codes = [int(p or 0) for p in (params or "0").split(";")]
            assert 38 not in codes and 48 not in codes, codes
            for c in codes:
                if c == 0:
                    fg, bg, bold = 7, 0, False
                elif c == 1:
                    bold = True
                elif c == 22:
                    bold = False
                elif 30 <= c <= 37:
                    fg = c - 30
                elif 40 <= c <= 47:
                    bg = c - 40
                elif 90 <= c <= 97:
                    fg, bold = (c - 90, True) if linux else (c - 82, bold)
                elif 100 <= c <= 107:
                    bg = c - 100 if linux else c - 92
        elif char in GLYPHS:
            shown_fg = fg + 8 if bold and fg < 8 else fg
            screen[row, col] = tuple(shown_fg if k == "f" else bg for k in GLYPHS[char])
            col += 1
        elif char is not None:
            col += 1
    return {at: tuple(palette[s] for s in slots) for at, slots in screen.items()}


class LinuxConsole(unittest.TestCase):
    def picture(self, term):
        """The screen while the picture waits for its key, and all the run wrote."""
        path = tetrahedron(self)
        run = PtyRun([BINARY], cwd=os.path.dirname(path), setup=size,
                     environ=program.env(TERM=term))
        self.addCleanup(run.close)
        run.read_until(PROMPTS)
        run.wait_raw()
        run.type(path.encode() + b"\r")
        run.wait_picture()
        shown = run.output
        run.type(b"\r")
        self.assertEqual(run.finish(), 0)
        return shown, run.output

    def test_picture_in_its_own_colours(self):
        shown, output = self.picture("linux")
        on_console = decode(shown, linux=True)
        # The same cells as a terminal with bright backgrounds shows them.
        expected = decode(self.picture("vt220")[0], linux=False)
        self.assertEqual(on_console, expected)
        colours = {c for cell in on_console.values() for c in cell}
        self.assertTrue({(255, 255, 255), (255, 85, 85), (0, 170, 0)} <= colours, colours)
        # The console's palette is put back before the screen is left.
        reset = output.rindex(b"\x1b]R")
        self.assertGreater(reset, output.rindex(b"\x1b]P"))
        self.assertLess(reset, output.rindex(LEAVE_SCREEN))


if __name__ == "__main__":
    unittest.main()
