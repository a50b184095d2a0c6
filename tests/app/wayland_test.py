"""The whole run on a headless Wayland compositor with only WAYLAND_DISPLAY set: the picture
waits for Enter in the window, the close button, Enter on the console or Ctrl-C, and the run
ends cleanly; a window system on which no window opens gets a message that says why."""

import os
import re
import time
import unittest

import program
import sway
from program import PROMPTS
from xvfb import Xvfb

BINARY = program.arguments(1)
DRIVERS = os.path.join(os.path.dirname(os.path.dirname(BINARY)), "lib", "polysection", "bgi")


class WaylandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sway = sway.Sway().start()
        cls.program = cls.sway.install(BINARY, DRIVERS)
        cls.tetrahedron = cls.sway.share("tetrahedron.txt", program.TETRAHEDRON.encode()).encode()

    @classmethod
    def tearDownClass(cls):
        cls.sway.stop()

    def start(self, typed, **env):
        """The program with typed on its input pipe, which stays open."""
        proc = self.sway.popen([self.program], env_changes=env, **program.PIPES)
        return program.piped(self, proc, typed)

    def finish(self, proc):
        """Waits for the end while the input stays open; returns (status, stdout, stderr)."""
        proc.wait(timeout=20)
        return proc.returncode, proc.stdout.read(), proc.stderr.read()

    def test_ways_out_of_the_picture(self):
        cases = [
            # (what ends the wait, status, what the console shows after the prompts)
            ("keys in the window", 0, "aж\b \b\b \bz\r\n".encode()),
            ("close button", 0, b"\r\n"),
            ("Enter on the console", 0, b""),
            ("Ctrl-C in the window", 255, b"^C\r\n"),
        ]
        for way, status, echo in cases:
            with self.subTest(way):
                proc = self.start(self.tetrahedron + b"\n")
                self.sway.find_window(proc.pid)
                if way == "keys in the window":
                    # A letter of another alphabet is one character, for Backspace too.
                    self.sway.type("aж")
                    self.sway.key("BackSpace")
                    self.sway.key("Escape")
                    self.sway.type("z")
                    self.sway.key("KP_Enter")
                elif way == "close button":
                    self.sway.close_window(proc.pid)
                elif way == "Enter on the console":
                    # Asleep in its wait, it takes no CPU until the line comes.
                    program.wait_waiting(proc, proc.stdin.fileno())
                    before = program.cpu_seconds(proc.pid)
                    time.sleep(1.0)
                    self.assertLess(program.cpu_seconds(proc.pid) - before, 0.02)
                    proc.stdin.write(b"piped\n")  # piped text is not echoed
                    proc.stdin.flush()
                else:
                    self.sway.key("c", modifier="ctrl")
                # Nothing on the error output: no complaint from the compositor's library.
                self.assertEqual(self.finish(proc), (status, PROMPTS + echo, b""))

    def test_compositor_gone_while_the_picture_waits(self):
        # A compositor of its own, to be ended: no close, so the run says what happened.
        compositor = sway.Sway().start()
        self.addCleanup(compositor.stop)
        binary = compositor.install(BINARY, DRIVERS)
        model = compositor.share("tetrahedron.txt", program.TETRAHEDRON.encode()).encode()
        proc = program.piped(self, compositor.popen([binary], **program.PIPES), model + b"\n")
        compositor.find_window(proc.pid)
        program.wait_waiting(proc, proc.stdin.fileno())
        compositor.stop()
        self.assertEqual(self.finish(proc), (1, PROMPTS + b"\r\n",
                                             "Соединение с дисплеем потеряно.\n".encode()))

    def test_x_display_nobody_serves_or_that_refuses_beside_wayland(self):
        # X is tried first when both are named; an X server that is not there makes way, and so
        # does one that refuses the connection, without a word from the X library.
        with Xvfb(refusing=True) as refusing:
            for display in (":31999", refusing.display):
                with self.subTest(display):
                    proc = self.start(self.tetrahedron + b"\n", DISPLAY=display)
                    self.sway.find_window(proc.pid)
                    self.sway.key("Return")
                    self.assertEqual(self.finish(proc), (0, PROMPTS + b"\r\n", b""))

    def test_window_system_without_a_window(self):
        # SDL on Wayland draws through EGL: without it the window cannot open.
        proc = self.start(self.tetrahedron + b"\n", SDL_VIDEO_EGL_DRIVER="/nonexistent/libEGL.so")
        status, out, err = self.finish(proc)
        self.assertEqual((status, out), (1, PROMPTS))
        driver = os.path.join(os.path.dirname(os.path.dirname(self.program)), "lib",
                              "polysection", "bgi", "EGAVGA.BGI")
        self.assertRegex(err.decode(), r"\AНе удалось включить графический режим: драйвер "
                         + re.escape(driver) + r": на дисплее Wayland .+ \(SDL: .+\)\.\n\Z")


if __name__ == "__main__":
    sway.main()
