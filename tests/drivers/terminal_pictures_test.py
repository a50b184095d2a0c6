"""The terminal driver's picture in each mode, decoded from what it wrote on a pseudo-terminal
and compared with the frame it was given: only the picture's colours, the one-pixel lines
whole, nothing outside the screen's free rows; and the mode and the limits taken from the
terminal's answers, which never show on the screen.

Usage: terminal_pictures_test.py TERMINAL_SHOW TERMINAL_DRIVER [TEST ... | -k PATTERN]"""

import fcntl
import os
import shutil
import struct
import tempfile
import termios
import unittest

import program
from picture_bytes import DARK_GRAY, GREEN, TERMINAL_PALETTE
from ptyrun import PtyRun
from terminal_decode import decode_cells, decode_kitty, decode_sixel, shown_rgb

SHOW, DRIVER = program.arguments(2)

W, H = 640, 480
# The green lines of terminal_show's picture: the row y = 360 and the column x = 480.
LINE_ROW, LINE_COL = 360, 480

# The sizes where smoothing showed most: cells and their pixels.
SIZES = [(80, 24, (10, 20)), (200, 60, (10, 20)), (120, 40, (7, 15))]


def base_env(**changes):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}
    env.update(changes)
    return env


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b))


class Frame:
    """The 640 x 480 indices and the palette terminal_show presented."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.indices = data[:W * H]
        raw = data[W * H:]
        self.palette = [tuple(raw[3 * k:3 * k + 3]) for k in range(16)]
        self.used = sorted(set(self.indices))

    def nearest_used(self, rgb):
        return min(self.used, key=lambda i: distance(self.palette[i], rgb))


def show(test, env, cols, rows, cell, answer=None):
    """terminal_show on a pty of cols x rows cells of cell pixels: what it wrote until Enter
    ended its wait, and the frame it presented. When it asks for the device attributes,
    answer (bytes) comes back as from a terminal; with None the terminal stays silent."""
    d = tempfile.mkdtemp(prefix="polysection-pictures-")
    test.addCleanup(shutil.rmtree, d, True)
    dump = os.path.join(d, "frame")

    def size(fd):
        fcntl.ioctl(fd, termios.TIOCSWINSZ,
                    struct.pack("HHHH", rows, cols, cols * cell[0], rows * cell[1]))
    run = PtyRun([SHOW, DRIVER, "dump", dump], environ=env, setup=size)
    test.addCleanup(run.close)
    if answer is not None:
        run.read_until(b"\x1b[c")
        run.type(answer)
    run.wait_picture()
    run.type(b"\r")
    test.assertEqual(run.finish(), 0, run.output[-300:])
    return run.output, Frame(dump)


def standing_for(source, n_source, n_shown):
    """The shown rows (or columns) whose source span holds the source row (column)."""
    return [k for k in range(n_shown)
            if k * n_source // n_shown <= source < max(k * n_source // n_shown + 1,
                                                     (k + 1) * n_source // n_shown)]


def picture_part(out):
    """What the driver wrote for the picture: from its screen clear to the cursor shown."""
    end = out.index(b"\x1b[?25h")
    return out[out.rindex(b"\x1b[2J", 0, end) + 4:end]


class Pictures(unittest.TestCase):
    def check_grid(self, frame, grid, gw, gh, tolerance):
        """grid[y][x] (rgb) is the frame shrunk or enlarged to gw x gh: each pixel one of the
        picture's colours (within tolerance), found in the source box it stands for, and the
        green lines whole."""
        # One source pixel of slack on each side for the box's rounding.
        spans_x = [(max(0, x * W // gw - 1), min(W, -(-(x + 1) * W // gw) + 1)) for x in range(gw)]
        spans_y = [range(max(0, y * H // gh - 1), min(H, -(-(y + 1) * H // gh) + 1))
                   for y in range(gh)]
        # A picture has few colours: each one shown is matched once.
        matched = {}
        shown = [[None] * gw for _ in range(gh)]
        for y in range(gh):
            rows = [frame.indices[r * W:(r + 1) * W] for r in spans_y[y]]
            for x in range(gw):
                rgb = grid[y][x]
                if rgb is None:
                    self.fail("pixel %d,%d not drawn" % (x, y))
                if rgb not in matched:
                    index = frame.nearest_used(rgb)
                    self.assertLessEqual(distance(frame.palette[index], rgb), tolerance,
                                         "pixel %d,%d is %s, not a colour of the picture" %
                                         (x, y, rgb))
                    matched[rgb] = index
                index = matched[rgb]
                x0, x1 = spans_x[x]
                if not any(index in row[x0:x1] for row in rows):
                    self.fail("pixel %d,%d: colour %d is not in the source box it stands for" %
                              (x, y, index))
                shown[y][x] = index
        # Some row (column) standing for the line's source row (column) is green throughout,
        # but for where it crosses the other line.
        rows, cols = standing_for(LINE_ROW, H, gh), standing_for(LINE_COL, W, gw)
        self.assertTrue(any(sum(shown[y][x] == GREEN for x in range(gw)) >= gw - len(cols)
                            for y in rows), "the green row broken")
        self.assertTrue(any(sum(shown[y][x] == GREEN for y in range(gh)) >= gh - len(rows)
                            for x in cols), "the green column broken")
        # The outline around the hatch: its top edge, dark gray.
        self.assertTrue(any(shown[y][x] == DARK_GRAY for y in standing_for(40, H, gh)
                            for x in range(gw)), "no outline")
        return shown

    def check_size(self, image, cols, rows, cell, band):
        """The image inside the free rows (its height in whole bands of band rows): the largest
        whole multiple of the picture that fits, or, where the picture itself does not fit,
        as large as its shape allows."""
        w, h = image.width, image.height
        area_w, area_h = cols * cell[0], (rows - 1) * cell[1]
        self.assertLessEqual(-(-h // band) * band + (image.top - 1) * cell[1], area_h)
        self.assertLessEqual(w + (image.left - 1) * cell[0], area_w)
        scale = min(area_w // W, area_h // H)
        if scale >= 1:
            self.assertEqual((w, h), (W * scale, H * scale))
        else:
            self.assertAlmostEqual(w / h, 4 / 3, delta=0.02)
            self.assertTrue(w >= area_w - 8 or h >= area_h - 12, (w, h))

    def test_sixel_exact_at_every_size(self):
        for cols, rows, cell in SIZES:
            with self.subTest(cells="%dx%d" % (cols, rows), pixels=cell):
                out, frame = show(self, base_env(TERM="mlterm"), cols, rows, cell)
                image = decode_sixel(out)
                self.check_size(image, cols, rows, cell, 6)
                # Percentages in the registers: a component may be off by one or two.
                self.check_grid(frame, image.pixels, image.width, image.height, tolerance=12)

    def test_kitty_at_the_size_shown(self):
        # Sent as shown, for kitty to scale nothing: shrunk by the rarest colour where the
        # picture does not fit, else the largest whole multiple of the frame.
        for cols, rows, cell in SIZES:
            with self.subTest(cells="%dx%d" % (cols, rows), pixels=cell):
                out, frame = show(self, base_env(TERM="xterm-kitty"), cols, rows, cell)
                self.assertLess(len(out), 50000)
                image = decode_kitty(out)
                self.assertNotIn("c", image.keys, "stretched by the terminal")
                self.assertNotIn("r", image.keys, "stretched by the terminal")
                self.check_size(image, cols, rows, cell, 1)
                self.check_grid(frame, image.pixels, image.width, image.height, tolerance=0)
                if (image.width, image.height) == (W, H):
                    for y in range(H):
                        want = [frame.palette[i] for i in frame.indices[y * W:(y + 1) * W]]
                        self.assertEqual(image.pixels[y], want, "row %d" % y)
                self.assertEqual(image.keys.get("q"), "2", "the terminal would answer")
                # Deleted again before the program leaves the screen.
                self.assertIn(b"\x1b_Ga=d,d=I,i=%s" % image.keys["i"].encode(),
                              out[out.index(b"key: enter") - 200:])

    def test_kitty_stretched_without_a_cell_size(self):
        # A terminal that tells no pixel size: the frame itself over the cells it should cover.
        d = tempfile.mkdtemp(prefix="polysection-pictures-")
        self.addCleanup(shutil.rmtree, d, True)

        def size(fd):
            fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        run = PtyRun([SHOW, DRIVER], environ=base_env(TERM="xterm-kitty"), setup=size)
        self.addCleanup(run.close)
        run.wait_picture()
        run.type(b"\r")
        self.assertEqual(run.finish(), 0)
        image = decode_kitty(run.output)
        self.assertEqual((image.width, image.height), (W, H))
        c, r = int(image.keys["c"]), int(image.keys["r"])
        self.assertLessEqual(image.top - 1 + r, 23)
        self.assertLessEqual(image.left - 1 + c, 80)

    def test_cells_in_each_colour_depth(self):
        depths = [("24-bit", base_env(TERM="xterm", COLORTERM="24bit")),
                  ("16", base_env(TERM="xterm")),
                  ("16", base_env(TERM="vt100"))]
        for name, env in depths:
            for cols, rows, cell in SIZES:
                with self.subTest(depth=name, term=env["TERM"], cells="%dx%d" % (cols, rows),
                                  pixels=cell):
                    out, frame = show(self, env, cols, rows, cell)
                    cells = decode_cells(picture_part(out))
                    kinds = {c[0] for pair in cells.values() for c in pair if c}
                    self.assertEqual(kinds, {{"24-bit": "rgb", "16": "16"}[name]})
                    top = min(r for r, _ in cells)
                    left = min(c for _, c in cells)
                    gh = 2 * (max(r for r, _ in cells) - top + 1)
                    gw = max(c for _, c in cells) - left + 1
                    self.assertLessEqual(top - 1 + gh // 2, rows - 1, "the last row is not free")
                    self.assertAlmostEqual(gw * cell[0] / (gh / 2 * cell[1]), 4 / 3, delta=0.1)
                    grid = [[None] * gw for _ in range(gh)]
                    for (r, c), (upper, lower) in cells.items():
                        for half, colour in ((0, upper), (1, lower)):
                            if colour is None:
                                continue
                            rgb = TERMINAL_PALETTE[colour[1]] if colour[0] == "16" else shown_rgb(colour)
                            grid[2 * (r - top) + half][c - left] = rgb
                    self.check_grid(frame, grid, gw, gh, tolerance=0)


class Answers(unittest.TestCase):
    """The terminal's answers choose the mode and its limits, and none of them is shown."""

    SIXEL = b"\x1b[?63;1;2;4;6;9;15;22c"

    def test_answers_decide(self):
        cases = [
            # (environment, answer, what comes out)
            ("xterm", self.SIXEL, "sixel"),
            ("xterm", b"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", "kitty"),
            ("mlterm", b"\x1b[?62;22c", "cells"),
            ("xterm-kitty", b"\x1b[?62;22c", "cells"),
            ("xterm", b"\x1b[?2;0;400;300S" + self.SIXEL, "sixel 400x300"),
            ("xterm", b"\x1b[?1;0;2S" + self.SIXEL, "cells"),  # 2 registers: too few colours
            ("xterm", b"\x1b[6;10;5t" + self.SIXEL, "sixel 5x10 cells"),
        ]
        for term, answer, want in cases:
            with self.subTest(term=term, answer=answer):
                out, frame = show(self, base_env(TERM=term), 120, 40, (10, 20), answer)
                picture = picture_part(out)
                # No answer echoed, in any form.
                for shown in (answer[1:], b"^[", b"Gi=31;"):
                    self.assertNotIn(shown, out)
                if want.startswith("sixel"):
                    image = decode_sixel(picture)
                    if want == "sixel 400x300":
                        self.assertLessEqual((image.width, image.height), (400, 300))
                        self.assertGreaterEqual(image.width, 390)
                    elif want == "sixel 5x10 cells":
                        # 120 x 39 cells of 5 x 10 pixels, too small for the picture: the
                        # height decides.
                        self.assertEqual(image.height, 39 * 10 // 6 * 6)
                    else:
                        # 120 x 39 cells of 10 x 20 pixels: the picture itself, not stretched
                        # by 1.625.
                        self.assertEqual((image.width, image.height), (W, H))
                elif want == "kitty":
                    decode_kitty(picture)
                else:
                    self.assertNotIn(b"\x1bP", picture)
                    self.assertNotIn(b"\x1b_Ga=T", picture)
                    self.assertTrue(decode_cells(picture))

    def test_unfinished_and_overlong_answers_are_no_typing(self):
        # A string control that never ends, and device attributes with 200,000 parameters:
        # nothing of them reaches the keys (terminal_show echoes what it is given).
        cases = [("endless string", b"\x1b_G" + b"A" * 100000, b"AAAAAAAA"),
                 ("200,000 parameters", b"\x1b[?64" + b";1" * 200000 + b"c", b";1;1;1")]
        for name, answer, trace in cases:
            with self.subTest(name):
                out, _ = show(self, base_env(TERM="xterm"), 80, 24, (10, 20), answer)
                self.assertNotIn(trace, out)
                self.assertTrue(decode_cells(picture_part(out)))

    def test_keys_typed_among_the_answers_are_kept(self):
        out, _ = show(self, base_env(TERM="xterm"), 80, 24, (10, 20), b"x" + self.SIXEL)
        # terminal_show echoes what the console gives it during the wait.
        self.assertIn(b"x", out[out.index(b"\x1b[?25h"):out.index(b"key: enter")])


if __name__ == "__main__":
    unittest.main()
