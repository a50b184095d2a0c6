"""The program inside a real sixel terminal: xterm as a VT340 under a private X server, with
TERM=xterm, whose name alone gives no sixels. The picture appears as a sixel image of the size
xterm allows: white, green edges, the section hatched (light red and white inside it), as xterm
itself draws it on the X server.

Usage: terminal_xterm_test.py POLYSECTION EXAMPLES_DIR"""

import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

import program
import xvfb

PROGRAM, EXAMPLES = program.arguments(2)

WHITE, GREEN, LIGHT_RED = (255, 255, 255), (0, 170, 0), (255, 85, 85)


def near(rgb, want):
    return all(abs(a - b) <= 3 for a, b in zip(rgb, want))


@unittest.skipUnless(shutil.which("xterm"), "no xterm")
class InXterm(unittest.TestCase):
    def run_in_xterm(self, cols, rows, resources=()):
        """The prism inside xterm of cols x rows: (window pixels, what the program wrote)."""
        d = tempfile.mkdtemp(prefix="polysection-xterm-")
        self.addCleanup(shutil.rmtree, d, True)
        log = os.path.join(d, "log")
        server = xvfb.Xvfb(screen="1600x1200x24").start()
        self.addCleanup(server.stop)
        env = server.env()
        env["TERM"] = "xterm"
        env.pop("COLORTERM", None)
        # The path comes through a pipe, so the final Enter comes from xterm's own keys.
        command = "printf '%%s\\n' %s | env -u DISPLAY %s" % (
            shlex.quote(os.path.join(EXAMPLES, "prism.txt")), shlex.quote(PROGRAM))
        args = ["xterm", "-ti", "vt340", "-geometry", "%dx%d+0+0" % (cols, rows),
                "-xrm", "XTerm*decTerminalID: vt340", "-xrm", "XTerm*numColorRegisters: 256",
                "-l", "-lf", log]
        for r in resources:
            args += ["-xrm", r]
        proc = subprocess.Popen(args + ["-e", "sh", "-c", command], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(xvfb.stop_process, proc)
        window = xvfb.find_window(proc.pid, server.display)
        deadline = time.monotonic() + 20
        while True:
            width, height, rgb = xvfb.capture_rgb(window, server.display)
            pixels = [tuple(rgb[k:k + 3]) for k in range(0, len(rgb), 3)]
            if any(near(p, GREEN) for p in pixels) and any(near(p, LIGHT_RED) for p in pixels):
                break
            self.assertLess(time.monotonic(), deadline, "no picture in xterm")
            time.sleep(0.1)
        # With no window manager the focus follows the pointer; the key goes through XTEST.
        xvfb.xdotool(server.display, "mousemove", "20", "20", "key", "Return")
        proc.wait(timeout=10)
        with open(log, "rb") as f:
            written = f.read()
        return width, height, pixels, written

    def check(self, cols, rows, resources=(), limit=None):
        width, height, pixels, written = self.run_in_xterm(cols, rows, resources)
        images = re.findall(rb'\x1bP9;1;0q"1;1;(\d+);(\d+)', written)
        self.assertEqual(len(images), 1, "not one sixel image")
        w, h = int(images[0][0]), int(images[0][1])
        self.assertLessEqual((w, h), (width, height))
        if limit:
            self.assertLessEqual(w, limit[0])
            self.assertLessEqual(h, limit[1])
        self.assertGreater(w, width * 0.5)
        # Where the picture fits whole, a whole multiple of it: every pixel repeated alike.
        if w >= 640 and h >= 480:
            self.assertEqual((w % 640, h % 480, w // 640), (0, 0, h // 480), (w, h))
        self.assertGreater(sum(near(p, WHITE) for p in pixels), w * h // 2, "no white")
        self.assertGreater(sum(near(p, GREEN) for p in pixels), 300, "no green edges")
        # The hatch: inside the light red's bounding box, light red and white bands.
        red = [(k % width, k // width) for k, p in enumerate(pixels) if near(p, LIGHT_RED)]
        x0, x1 = min(x for x, _ in red), max(x for x, _ in red)
        y0, y1 = min(y for _, y in red), max(y for _, y in red)
        inside = [pixels[y * width + x] for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
        reds = sum(near(p, LIGHT_RED) for p in inside)
        whites = sum(near(p, WHITE) for p in inside)
        self.assertGreater(reds, len(inside) // 10, "the section not hatched")
        self.assertGreater(whites, len(inside) // 10, "the hatch has no gaps")
        # A hatch row alternates: red runs of three pixels between white ones.
        middle = [pixels[(y0 + y1) // 2 * width + x] for x in range(x0, x1 + 1)]
        changes = sum(near(a, LIGHT_RED) != near(b, LIGHT_RED) for a, b in zip(middle, middle[1:]))
        self.assertGreater(changes, 4, "no bands across the section")

    def test_sixel_picture_at_80x30(self):
        self.check(80, 30)

    def test_sixel_picture_at_120x40(self):
        self.check(120, 40)

    def test_sixel_inside_a_smaller_graphics_limit(self):
        self.check(120, 40, ["XTerm*maxGraphicSize: 400x300"], limit=(400, 300))


if __name__ == "__main__":
    unittest.main()
