"""The real program on a headless Wayland compositor, with no X server: the window must come to
show exactly what render_model draws in memory, at scale 1 on a small output and scaled by
exactly 2, nearest-neighbour, on one large enough for twice the frame; Return in the window
ends the run with 0 and nothing on the error output.

Usage: wayland_test.py RENDER_MODEL POLYSECTION
"""

import os
import time
import unittest

from picture_bytes import scaled
import pictures
import program
import reduction
import sway
from program import PIPES, piped

RENDER_MODEL, POLYSECTION = program.arguments(2)
DRIVERS = os.path.join(os.path.dirname(os.path.dirname(POLYSECTION)), "lib", "polysection", "bgi")
TITLE = "Сечение многогранника"
EXAMPLE = "octahedron"  # hatch, outline and edges all across the frame


class WaylandWindow(unittest.TestCase):
    def show(self, output, scale, tiled=False):
        """Runs the example on a compositor with that output and checks the window shows the
        frame scaled by `scale`, then ends the run with Return. A floating window has the
        size of the scaled frame; a tiled one fills the output and centres it on black."""
        path = dict(pictures.examples())[EXAMPLE]
        _, ppm = pictures.render(RENDER_MODEL, path)
        _, _, frame = pictures.parse_ppm(ppm)
        size = (pictures.WIDTH * scale, pictures.HEIGHT * scale)
        expected = scaled(frame, scale)
        if tiled:
            size = tuple(int(v) for v in output.split("x"))
            expected = centred(expected, pictures.WIDTH * scale, size)

        compositor = sway.Sway(output=output, floating=not tiled).start()
        self.addCleanup(compositor.stop)
        program = compositor.install(POLYSECTION, DRIVERS)
        with open(path, "rb") as f:
            model = compositor.share("model.txt", f.read())
        proc = piped(self, compositor.popen([program], **PIPES), model.encode() + b"\n")

        window = compositor.find_window(proc.pid)
        self.assertEqual(window["name"], TITLE)
        rect = window["rect"]
        self.assertEqual((rect["width"], rect["height"]), size)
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

    def test_tiled_window_keeps_the_whole_scale_centred_on_black(self):
        # 1920 x 1200 holds the frame 3 times across but only twice down.
        self.show("1920x1200", 2, tiled=True)

    def test_window_made_smaller_shows_the_frame_reduced(self):
        # The window asks not to be made smaller than the frame, but sway keeps neither a
        # floating window resized by its command nor a tiled one on a small output to that:
        # the frame is then reduced by the rule that keeps its one-pixel lines, centred.
        path = dict(pictures.examples())[EXAMPLE]
        _, ppm = pictures.render(RENDER_MODEL, path)
        _, _, frame = pictures.parse_ppm(ppm)
        for output, tiled, window, shown in [("1024x768", False, (300, 200), (266, 200)),
                                             ("600x400", True, (600, 400), (533, 400))]:
            with self.subTest(output=output, tiled=tiled):
                reduced = reduction.reduce_rgb(frame, pictures.WIDTH, pictures.HEIGHT, *shown,
                                               background=(255, 255, 255))
                self.reduced(path, output, tiled, window,
                             reduction.on_black(reduced, *shown, *window))

    def reduced(self, path, output, tiled, size, expected):
        compositor = sway.Sway(output=output, floating=not tiled).start()
        self.addCleanup(compositor.stop)
        program = compositor.install(POLYSECTION, DRIVERS)
        with open(path, "rb") as f:
            model = compositor.share("model.txt", f.read())
        # The client's side of the protocol, to see what the window asks for.
        proc = piped(self, compositor.popen([program], env_changes={"WAYLAND_DEBUG": "client"},
                                            **PIPES), model.encode() + b"\n")
        compositor.find_window(proc.pid)
        if not tiled:
            compositor.msg_command("[pid=%d] resize set %d %d" % (proc.pid, *size))
        deadline = time.monotonic() + 10
        while True:
            rect = compositor.window(proc.pid)["rect"]
            if (rect["width"], rect["height"]) == size or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        width, height, shown = pictures.shown_and_kept(
            proc, lambda: pictures.parse_ppm(compositor.capture(rect)), expected)
        self.assertEqual((width, height), size)
        wrong = pictures.difference(expected, shown, width=width)
        if wrong:
            self.fail(wrong)

        compositor.key("Return")
        self.assertEqual(proc.wait(timeout=20), 0)
        self.assertRegex(proc.stderr.read().decode(errors="replace"),
                         r"xdg_toplevel@\d+\.set_min_size\(640, 480\)")
        compositor.stop()


def centred(rgb, width, size):
    """The RGB picture of that width in the middle of a black one of size (width, height)."""
    outer_w, outer_h = size
    height = len(rgb) // (3 * width)
    left, top = (outer_w - width) // 2, (outer_h - height) // 2
    black = b"\0\0\0"
    out = bytearray(black * outer_w * top)
    right = outer_w - width - left
    for y in range(height):
        out += black * left + rgb[y * width * 3:(y + 1) * width * 3] + black * right
    out += black * outer_w * (outer_h - height - top)
    return bytes(out)


if __name__ == "__main__":
    sway.main()
