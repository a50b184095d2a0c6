"""The real program on every example under a private X server: the window must come to show
exactly what render_model draws in memory, and keep it; Return in the window ends the run
with 0.

Usage: window_test.py RENDER_MODEL POLYSECTION
"""

import os
import subprocess
import sys
import tempfile
import unittest

from picture_bytes import decode_png
import pictures
import program
from xvfb import Xvfb, capture_rgb, find_window, xdotool

RENDER_MODEL, POLYSECTION = program.arguments(2)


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
        proc = subprocess.Popen([POLYSECTION], env=self.xvfb.env(), **program.PIPES)
        return program.piped(self, proc, path.encode() + b"\n")

    def test_window_shows_the_picture_drawn_in_memory(self):
        for name, path in pictures.examples():
            with self.subTest(example=name):
                _, ppm = pictures.render(RENDER_MODEL, path)
                _, _, expected = pictures.parse_ppm(ppm)

                proc = self.run_example(path)
                display = self.xvfb.display
                window = find_window(proc.pid, display)
                width, height, shown = pictures.shown_and_kept(
                    proc, lambda: capture_rgb(window, display), expected)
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

    def test_turned_view_shows_what_the_option_writes(self):
        # Two steps right and one down from 30,20: 60,5, shown in the title; the window then
        # holds the picture -o writes for that view, pixel for pixel.
        path = dict(pictures.examples())["prism"]
        with tempfile.TemporaryDirectory(prefix="polysection-turn-") as tmp:
            png = os.path.join(tmp, "turned.png")
            done = subprocess.run([POLYSECTION, "-o", png, "--view=60,5", path],
                                  capture_output=True, timeout=30, env=self.xvfb.env())
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(png, "rb") as f:
                expected = decode_png(f.read()).rgb
        proc = subprocess.Popen([POLYSECTION, "--view=30,20", path], env=self.xvfb.env(),
                                **program.PIPES)
        program.piped(self, proc, b"")
        display = self.xvfb.display
        window = find_window(proc.pid, display)
        program.wait_waiting(proc, proc.stdin.fileno())
        xdotool(display, "windowfocus", "--sync", window)
        for key in ("Right", "Right", "Down"):
            xdotool(display, "key", key)
        _, _, shown = pictures.shown_and_kept(proc, lambda: capture_rgb(window, display),
                                              expected)
        wrong = pictures.difference(expected, shown)
        if wrong:
            self.fail(wrong)
        self.assertTrue(xdotool(display, "getwindowname", window).strip().endswith("60,5"))
        xdotool(display, "key", "Return")
        self.assertEqual(proc.wait(timeout=20), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
