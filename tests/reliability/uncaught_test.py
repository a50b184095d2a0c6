"""An exception the program does not expect (memory that runs out while the terminal picture
is shown) ends the run as such an exception does, by SIGABRT with the C++ runtime's message,
but with the terminal given back first: its mode as before, the alternate screen left before
the message, so that the message stays readable."""

import os
import resource
import signal
import termios
import unittest

import program
from program import LEAVE_SCREEN, screen_left
from ptyrun import PtyRun

BINARY, FAILING_NEW, EXAMPLES = program.arguments(3)


class UncaughtTest(unittest.TestCase):
    def test_bad_alloc_during_the_terminal_picture(self):
        # SIGABRT would leave a core file behind.
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        run = PtyRun([BINARY, os.path.join(EXAMPLES, "cube.txt")],
                     environ=program.env(LD_PRELOAD=FAILING_NEW))
        try:
            run.wait_picture()
            run.wait_blocked()
            run.proc.send_signal(signal.SIGUSR1)
            # Longer than a string keeps without allocating: the echoed line needs memory.
            run.type(b"a" * 40)
            self.assertEqual(run.finish(), -signal.SIGABRT)
            self.assertEqual(termios.tcgetattr(run.slave), run.mode_before)
            self.assertTrue(screen_left(run.output), run.output[-300:])
            message = run.output.find(b"std::bad_alloc")
            self.assertGreater(message, 0, run.output[-300:])
            self.assertGreater(message, run.output.rfind(LEAVE_SCREEN))
        finally:
            run.close()


if __name__ == "__main__":
    unittest.main()
