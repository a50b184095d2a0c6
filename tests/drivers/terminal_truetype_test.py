"""The cells in xterm with a TrueType font (DejaVu Sans Mono), under a private X server: a
one-pixel line of the picture stays whole from cell row to cell row. A full block glyph in
such a font is shorter than the cell and left a line of the cell's previous background under
it.

Usage: terminal_truetype_test.py TERMINAL_SHOW TERMINAL_DRIVER"""

import shlex
import shutil
import subprocess
import time
import unittest

import program
import xvfb

SHOW, DRIVER = program.arguments(2)


def greenish(rgb):
    """The terminal's green, whatever shade it gives the basic colour."""
    r, g, b = rgb
    return g >= 128 and r < 64 and b < 64


def has_font(name):
    found = subprocess.run(["fc-list", name], capture_output=True, text=True, timeout=30)
    return bool(found.stdout.strip())


@unittest.skipUnless(shutil.which("xterm") and shutil.which("fc-list") and
                     has_font("DejaVu Sans Mono"), "no xterm or no DejaVu Sans Mono")
class TrueTypeCells(unittest.TestCase):
    def test_vertical_line_unbroken(self):
        server = xvfb.Xvfb(screen="1280x1024x24").start()
        self.addCleanup(server.stop)
        env = server.env(TERM="xterm")
        command = "env -u DISPLAY %s %s" % (shlex.quote(SHOW), shlex.quote(DRIVER))
        proc = subprocess.Popen(["xterm", "-fa", "DejaVu Sans Mono", "-fs", "11",
                                 "-geometry", "80x24+0+0", "-e", "sh", "-c", command],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(xvfb.stop_process, proc)
        window = xvfb.find_window(proc.pid, server.display)
        deadline = time.monotonic() + program.DEADLINE
        while True:
            width, height, rgb = xvfb.capture_rgb(window, server.display)
            green = {(k // 3 % width, k // 3 // width) for k in range(0, len(rgb), 3)
                     if greenish(rgb[k:k + 3])}
            if len(green) > 200:
                break
            self.assertLess(time.monotonic(), deadline, "no picture in xterm")
            time.sleep(0.1)
        # terminal_show's vertical green line: the column holding the most green pixels.
        counts = {}
        for x, _ in green:
            counts[x] = counts.get(x, 0) + 1
        column = max(counts, key=counts.get)
        ys = sorted(y for x, y in green if x == column)
        gaps = [y for y in range(ys[0], ys[-1] + 1) if (column, y) not in green]
        self.assertEqual(gaps, [], "the line broken at these rows")
        xvfb.xdotool(server.display, "mousemove", "20", "20", "key", "Return")
        proc.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
