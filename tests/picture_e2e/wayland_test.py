"""The real program on a headless Wayland compositor, with no X server: the window must come to
show exactly what render_model draws in memory, at scale 1 on a small output and scaled by
exactly 2, nearest-neighbour, on one large enough for twice the frame; Return in the window
ends the run with 0 and nothing on the error output.

Usage: wayland_test.py RENDER_MODEL POLYSECTION
"""

import os
import subprocess
import unittest

import pictures
import program
import sway
from program import stop_process

RENDER_MODEL, POLYSECTION = program.arguments(2)
DRIVERS = os.path.join(os.path.dirname(os.path.dirname(POLYSECTION)), "lib", "polysection", "bgi")
TITLE = "Сечение многогранника"
EXAMPLE = "octahedron"  # hatch, outline and edges all across the frame


class WaylandWindow(unittest.TestCase):
    def show(self, output, scale):
        """Runs the example on a compositor with that output and checks the window shows the
        frame scaled by `scale`, then ends the run with Return."""
        path = dict(pictures.examples())[EXAMPLE]
        _, ppm = pictures.render(RENDER_MODEL, path)
        _, _, frame = pictures.parse_ppm(ppm)
        expected = pictures.scaled(frame, scale)

        compositor = sway.Sway(output=output).start()
        self.addCleanup(compositor.stop)
        program = compositor.install(POLYSECTION, DRIVERS)
        with open(path, "rb") as f:
            model = compositor.share("model.txt", f.read())
        proc = compositor.popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        for stream in (proc.stdin, proc.stdout, proc.stderr):
            self.addCleanup(stream.close)
        self.addCleanup(stop_process, proc)
        proc.stdin.write(model.encode() + b"\n")
        proc.stdin.flush()

        window = compositor.find_window(proc.pid)
        self.assertEqual(window["name"], TITLE)
        rect = window["rect"]
        self.assertEqual((rect["width"], rect["height"]),
                         (pictures.WIDTH * scale, pictures.HEIGHT * scale))
        width, height, shown = pictures.shown_and_kept(
            proc, lambda: pictures.parse_ppm(compositor.capture(rect)), expected)
        self.assertIsNone(proc.poll(), "the run ended before Return")
        self.assertEqual((width, height), (rect["width"], rect["height"]))
        wrong = pictures.difference(expected, shown, width=width)
        if wrong:
            self.fail(wrong)

        compositor.key("Return")
        self.assertEqual(proc.wait(timeout=20), 0)
        self.assertNotIn(b"Runtime error", proc.stdout.read())
        self.assertEqual(proc.stderr.read(), b"")

    def test_window_shows_the_frame_pixel_for_pixel(self):
        self.show("1024x768", 1)

    def test_window_on_a_large_output_shows_the_frame_scaled_by_two(self):
        self.show("1920x1200", 2)


if __name__ == "__main__":
    sway.main()
