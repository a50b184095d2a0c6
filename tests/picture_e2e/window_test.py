"""The real program on every example under a private X server: the window must come to show
exactly what render_model draws in memory, and keep it; Return in the window ends the run
with 0.

Usage: window_test.py RENDER_MODEL POLYSECTION
"""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
from xvfb import Xvfb, find_window, parse_xwd, stop_process, xdotool  # noqa: E402

RENDER_MODEL = os.path.abspath(sys.argv[1])
POLYSECTION = os.path.abspath(sys.argv[2])


def xwd(window, display):
    env = dict(os.environ, DISPLAY=display)
    return subprocess.run(["xwd", "-silent", "-id", str(window)], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, check=True,
                          timeout=10).stdout


def shown_and_kept(window, display, expected, timeout=10.0, pause=0.2, same=3):
    """(width, height, rgb) of the window once it shows expected and keeps it for `same` dumps
    in a row, pause apart; or of the last dump, once timeout has passed without that. The
    window maps before the program has drawn anything, so a still window alone proves
    nothing: the program may just not have had its turn yet."""
    deadline = time.monotonic() + timeout
    last, alike = None, 0
    while True:
        dump = xwd(window, display)
        if dump != last:
            # Decoding is slow: only a new dump is decoded.
            last, (width, height, shown) = dump, parse_xwd(dump)
            alike = 0
        alike = alike + 1 if shown == expected else 0
        if alike == same or time.monotonic() > deadline:
            return width, height, shown
        time.sleep(pause)


class ProgramWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.xvfb = Xvfb(screen="1024x768x24").start()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.stop()

    def run_example(self, path):
        """Starts the program with the path typed on a pipe that stays open, so that the
        picture waits for a key in the window."""
        proc = subprocess.Popen([POLYSECTION], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, env=self.xvfb.env())
        for stream in (proc.stdin, proc.stdout, proc.stderr):
            self.addCleanup(stream.close)
        self.addCleanup(stop_process, proc)
        proc.stdin.write(path.encode() + b"\n")
        proc.stdin.flush()
        return proc

    def test_window_shows_the_picture_drawn_in_memory(self):
        for name, path in pictures.examples():
            with self.subTest(example=name):
                _, ppm = pictures.render(RENDER_MODEL, path)
                _, _, expected = pictures.parse_ppm(ppm)

                proc = self.run_example(path)
                display = self.xvfb.display
                window = find_window(proc.pid, display)
                width, height, shown = shown_and_kept(window, display, expected)
                self.assertIsNone(proc.poll(), "the run ended before Return")
                self.assertEqual((width, height), (pictures.WIDTH, pictures.HEIGHT))
                wrong = pictures.difference(expected, shown)
                if wrong:
                    self.fail(wrong)

                # Typed through the server's keyboard, not sent to the window: a key sent to a
                # window that closes on its press never gets its release, and the server then
                # repeats it into the next run's window.
                xdotool(display, "windowfocus", "--sync", window)
                xdotool(display, "key", "Return")
                self.assertEqual(proc.wait(timeout=20), 0)
                self.assertNotIn(b"Runtime error", proc.stdout.read())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
