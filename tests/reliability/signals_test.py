"""SIGTERM, SIGHUP, SIGINT and SIGABRT at every phase of a run on a terminal: the run ends by
the signal and leaves the terminal as it found it, its mode the same and the alternate screen
left."""

import os
import resource
import signal
import termios
import unittest

import program
from program import ENTER_SCREEN, PROMPT_END, screen_left
from ptyrun import PtyRun

BINARY, EXAMPLES = program.arguments(2)


def no_crlf_translation(fd):
    # CR stays CR, so that a typed model line ends in CR LF as in a file.
    mode = termios.tcgetattr(fd)
    mode[0] &= ~termios.ICRNL
    termios.tcsetattr(fd, termios.TCSANOW, mode)


def at_prompt(run):
    run.read_until(PROMPT_END)
    run.wait_raw()
    run.type(b"ab")
    run.read_until(b"ab", timeout=5)


def reading_count_from_terminal(run):
    # An empty path: the model comes from the terminal, and nothing of it has been typed.
    at_prompt(run)
    run.type(b"\x7f\x7f\r")
    run.wait_blocked()


def reading_vertices_with_picture_on(run):
    at_prompt(run)
    run.type(b"\x7f\x7f\r")
    run.wait_blocked()
    run.type(b"4 tetrahedron\r\n0 0 0\r\n")
    run.read_until(ENTER_SCREEN)
    run.wait_blocked()


def waiting_for_enter(run):
    at_prompt(run)
    run.type(b"\x7f\x7f" + os.path.join(EXAMPLES, "cube.txt").encode() + b"\r")
    run.wait_picture()
    run.wait_raw()
    run.wait_blocked()


PHASES = [at_prompt, reading_count_from_terminal, reading_vertices_with_picture_on,
          waiting_for_enter]


class SignalsTest(unittest.TestCase):
    def test_every_phase_and_signal(self):
        # SIGABRT would leave a core file behind.
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for phase in PHASES:
            for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGABRT):
                with self.subTest(phase=phase.__name__, signal=sig.name):
                    run = PtyRun([BINARY], setup=no_crlf_translation)
                    try:
                        phase(run)
                        run.proc.send_signal(sig)
                        self.assertEqual(run.finish(), -sig)
                        self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
                        self.assertTrue(screen_left(run.output), run.output[-200:])
                        if phase in (reading_vertices_with_picture_on, waiting_for_enter):
                            self.assertIn(ENTER_SCREEN, run.output)
                    finally:
                        run.close()


if __name__ == "__main__":
    unittest.main()
