"""The window driver for real: under a private X server the window must show the framebuffer
through the palette pixel for pixel, and the keys typed into it, the console's input and the
close button must reach the program.

Usage: window_test.py WINDOW_PROBE DRIVER_DIR DRIVER_FILE [TEST ...]
(DRIVER_FILE: the file that must serve)
"""

import os
import select
import subprocess
import sys
import tempfile
import time
import unittest

import reduction
import xvfb
from picture_bytes import scaled
from program import arguments

# The third is the driver file that must be the one loaded, taken by its name alone.
PROBE, DRIVER_DIR, DRIVER_FILE = arguments(3)
DRIVER_FILE = os.path.basename(DRIVER_FILE)
TITLE = "Сечение многогранника"


class Probe:
    """window_probe under the server, with its output read line by line, bounded in time."""

    def __init__(self, server, workdir):
        self.expected = os.path.join(workdir, "expected.rgb")
        self.proc = subprocess.Popen([PROBE, DRIVER_DIR, self.expected], env=server.env(),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b""

    def line(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                raise AssertionError("no line from the probe; so far %r" % self.buffer)
            chunk = os.read(self.proc.stdout.fileno(), 4096)
            if not chunk:
                raise AssertionError("the probe ended; so far %r" % self.buffer)
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode()

    def stop(self):
        xvfb.stop_process(self.proc)
        self.proc.stdin.close()
        self.proc.stdout.close()


class WindowDriver(unittest.TestCase):
    SCREEN = "1024x768x24"
    SERVER_OPTIONS = ()

    def setUp(self):
        self.server = xvfb.Xvfb(screen=self.SCREEN, options=self.SERVER_OPTIONS).start()
        self.addCleanup(self.server.stop)
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.probe = Probe(self.server, tmp.name)
        self.addCleanup(self.probe.stop)
        self.assertEqual(self.probe.line(), "READY")
        with open("/proc/%d/maps" % self.probe.proc.pid) as f:
            loaded = {os.path.basename(line.split()[-1]) for line in f if "/" in line}
        self.assertIn(DRIVER_FILE, loaded)
        self.window = xvfb.find_window(self.probe.proc.pid, self.server.display)

    def expect_picture(self, path, size=(640, 480), scale=1, at=(0, 0)):
        with open(path, "rb") as f:
            expected = f.read()
        if size != (640, 480):
            expected = scaled(expected, scale, canvas=size, at=at)
        self.expect_shown(expected, size)

    def expect_shown(self, expected, size):
        """The window shows expected, size[0] x size[1] RGB bytes."""
        # The frame may still be on its way when the window maps or changes: look again, bounded.
        for _ in range(50):
            width, height, shown = xvfb.capture_rgb(self.window, self.server.display)
            if (width, height) == size and shown == expected:
                return
            time.sleep(0.1)
        self.assertEqual((width, height), size)
        wrong = [k // 3 for k in range(0, len(expected), 3) if shown[k:k + 3] != expected[k:k + 3]]
        self.fail("%d pixels differ, first at x=%d y=%d" % (len(wrong), wrong[0] % size[0],
                                                            wrong[0] // size[0]))

    def key(self, name, closes=False):
        xvfb.xdotool(self.server.display, "key", "--window", self.window, name, check=not closes)

    def test_shows_the_framebuffer_and_reports_keys(self):
        self.assertEqual(xvfb.xdotool(self.server.display, "getwindowname", self.window).strip(),
                         TITLE)
        self.expect_picture(self.probe.expected)

        for name, report in [("a", "CHAR 97"), ("shift+z", "CHAR 90"), ("BackSpace", "BACKSPACE"),
                             ("Escape", "ESCAPE"), ("ctrl+c", "INTERRUPT"),
                             ("Left", "ARROW L"), ("Up", "ARROW U"), ("Right", "ARROW R"),
                             ("Down", "ARROW D")]:
            self.key(name)
            self.assertEqual(self.probe.line(), report, name)

        # Bytes on the console wake the wait, and are left for the program to read.
        self.probe.proc.stdin.write(b"typed on the console\n")
        self.probe.proc.stdin.flush()
        self.assertEqual(self.probe.line(), "CONSOLE typed on the console")
        self.key("7")
        self.assertEqual(self.probe.line(), "CHAR 55")

        self.key("Return")
        self.assertEqual(self.probe.line(), "ENTER")
        self.assertEqual(self.probe.line(), "READY2")
        self.expect_picture(self.probe.expected + ".2")

        self.key("KP_Enter", closes=True)
        self.assertEqual(self.probe.line(), "ENTER")
        self.assertEqual(self.probe.line(), "CLOSED")
        self.assertEqual(self.probe.proc.wait(timeout=10), 0)

    def test_named_in_utf8_with_a_minimum_size_and_the_packages_icon(self):
        def prop(*args):
            return xvfb.run_tool("xprop", self.server.display, "-id", self.window, *args)

        self.assertEqual(prop("WM_NAME", "_NET_WM_NAME"),
                         'WM_NAME(UTF8_STRING) = "%s"\n_NET_WM_NAME(UTF8_STRING) = "%s"\n'
                         % (TITLE, TITLE))
        self.assertRegex(prop("WM_NORMAL_HINTS"), r"minimum size: 640 by 480")
        listed = prop("-f", "_NET_WM_ICON", "32c", " = $0+\n", "_NET_WM_ICON")
        self.assertTrue(listed.startswith("_NET_WM_ICON(CARDINAL) = "), listed)
        values = [int(v) for v in listed.split(" = ", 1)[1].split(",")]
        sizes = []
        while values:
            # Each size: width, height, then ARGB pixels; the picture of 4:3 in the middle of
            # a square, opaque, transparent above and below it.
            width, height, pixels = values[0], values[1], values[2:2 + values[0] * values[1]]
            self.assertEqual((len(pixels), width), (width * height, height))
            values = values[2 + width * height:]
            sizes.append(width)
            rows = [pixels[y * width:(y + 1) * width] for y in range(height)]
            opaque = [y for y, row in enumerate(rows) if all(p >> 24 == 0xFF for p in row)]
            clear = [y for y, row in enumerate(rows) if not any(row)]
            self.assertEqual(len(opaque), width * 3 // 4)
            self.assertEqual(len(opaque) + len(clear), height)
            # The package's picture: white ground, light red section, dark gray outline, green
            # edges, and nothing else.
            colours = {p & 0xFFFFFF for row in opaque for p in rows[row]}
            self.assertEqual(colours, {0xFFFFFF, 0xFF5555, 0x555555, 0x00AA00}, width)
        self.assertTrue(sizes and max(sizes) >= 64, sizes)

    def test_redrawn_when_shown_again(self):
        self.expect_picture(self.probe.expected)
        # Hidden and shown: the server keeps nothing of a hidden window, the driver redraws.
        xvfb.xdotool(self.server.display, "windowunmap", "--sync", self.window)
        xvfb.xdotool(self.server.display, "windowmap", "--sync", self.window)
        self.expect_picture(self.probe.expected)

    def test_close_button_ends_the_wait(self):
        xvfb.close_window(self.window, self.server.display)
        self.assertEqual(self.probe.line(), "CLOSE")
        self.assertEqual(self.probe.proc.wait(timeout=10), 0)

    def test_a_server_gone_is_not_a_close(self):
        self.server.stop()
        self.assertEqual(self.probe.line(), "LOST")
        self.assertEqual(self.probe.proc.wait(timeout=10), 0)

    def test_one_pixel_past_a_whole_scale_is_black(self):
        # Centred, the picture leaves one column at the right and one row at the bottom; the
        # window has no background of its own, so unpainted they would keep what the larger
        # window showed there before: the picture, 60 pixels further right and 20 down.
        scale = 2 if self.SCREEN == ScaledWindow.SCREEN else 1
        xvfb.xdotool(self.server.display, "windowmove", "--sync", self.window, 0, 0)
        for size, at in [((640 * scale + 120, 480 * scale + 40), (60, 20)),
                         ((640 * scale + 1, 480 * scale + 1), (0, 0))]:
            xvfb.xdotool(self.server.display, "windowsize", self.window, *size)
            self.expect_picture(self.probe.expected, size, scale, at)


@unittest.skipIf(DRIVER_FILE != "X11.BGI", "SDL opens no window on a 30-bit screen")
class DeepColourScreen(WindowDriver):
    """A screen of 10 bits a colour: the picture's colours widened to them, still exact."""
    SCREEN = "1024x768x30"

    test_close_button_ends_the_wait = None
    test_one_pixel_past_a_whole_scale_is_black = None
    test_a_server_gone_is_not_a_close = None
    test_redrawn_when_shown_again = None
    test_named_in_utf8_with_a_minimum_size_and_the_packages_icon = None


class ScaledWindow(WindowDriver):
    """On a screen with room for twice the picture the window opens at scale 2; made wider and
    taller than that, it keeps scale 2, centred on black."""
    SCREEN = "1400x1100x24"

    def test_shows_the_framebuffer_and_reports_keys(self):
        self.expect_picture(self.probe.expected, (1280, 960), 2)
        # At the corner first: a capture shows only what lies on the screen.
        xvfb.xdotool(self.server.display, "windowmove", "--sync", self.window, 0, 0)
        xvfb.xdotool(self.server.display, "windowsize", self.window, 1400, 1000)
        self.expect_picture(self.probe.expected, (1400, 1000), 2, (60, 20))
        self.key("Return")
        self.assertEqual(self.probe.line(), "ENTER")
        self.assertEqual(self.probe.line(), "READY2")
        self.expect_picture(self.probe.expected + ".2", (1400, 1000), 2, (60, 20))

    @unittest.skipIf(DRIVER_FILE != "X11.BGI", "SDL keeps a surface of the window's size")
    def test_a_window_far_larger_than_the_screen_keeps_the_screens_scale(self):
        # Only the screen's part of a window can be seen: the picture grows no further.
        xvfb.xdotool(self.server.display, "windowsize", self.window, 20000, 15000)
        self.key("a")  # after the new size, so the size has been taken when the key comes
        self.assertEqual(self.probe.line(), "CHAR 97")
        with open("/proc/%d/status" % self.probe.proc.pid) as f:
            resident = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        self.assertLess(resident, 200 * 1024, "kB resident")

    test_close_button_ends_the_wait = None
    test_redrawn_when_shown_again = None
    test_named_in_utf8_with_a_minimum_size_and_the_packages_icon = None
    test_a_server_gone_is_not_a_close = None


class ShrunkWindow(WindowDriver):
    """The SDL window made smaller than the picture (no window manager here keeps to its
    minimum) shrinks it by the rule that keeps one-pixel lines, centred on black; the X driver
    keeps scale 1 instead."""

    def test_shows_the_framebuffer_and_reports_keys(self):
        if DRIVER_FILE != "EGAVGA.BGI":
            self.skipTest("only the SDL window shrinks the picture")
        self.expect_picture(self.probe.expected)
        with open(self.probe.expected, "rb") as f:
            picture = f.read()
        # Half size, 40 columns of black either side; and an uneven 0.7 of it.
        for size, shown in [((400, 240), (320, 240)), ((448, 336), (448, 336))]:
            xvfb.xdotool(self.server.display, "windowsize", self.window, *size)
            reduced = reduction.reduce_rgb(picture, 640, 480, *shown)
            self.expect_shown(reduction.on_black(reduced, *shown, *size), size)

    test_close_button_ends_the_wait = None
    test_one_pixel_past_a_whole_scale_is_black = None
    test_a_server_gone_is_not_a_close = None
    test_redrawn_when_shown_again = None
    test_named_in_utf8_with_a_minimum_size_and_the_packages_icon = None


class WithoutSharedMemory(ScaledWindow):
    """A server that offers no shared memory, as one on another machine: the picture goes in
    plain requests, each within the server's request size."""
    SERVER_OPTIONS = ("-extension", "MIT-SHM")


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
