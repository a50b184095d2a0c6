"""Standard input at its end, closed, or failing half way: the run never hangs, and ends with
the report the failure calls for."""

import os
import subprocess
import time
import tty
import unittest

import program
import xvfb
from program import REPORT, cpu_seconds, env
from ptyrun import PtyRun

BINARY, EXAMPLES = program.arguments(2)


def run(args, environ, stdin=subprocess.DEVNULL, data=None, timeout=20):
    return subprocess.run(args, stdin=stdin, input=data, capture_output=True, env=environ,
                          timeout=timeout)


class InputEndTest(unittest.TestCase):
    def test_end_and_closed_without_a_display(self):
        # At its end the path is empty, the model empty, and the graphics find no display.
        done = run([BINARY], env())
        self.assertEqual(done.returncode, 1, done)
        # Closed: the first read of a line fails, and that failure is reported.
        done = run(["/bin/sh", "-c", 'exec "$0" 0<&-', BINARY], env())
        match = REPORT.search(done.stdout)
        self.assertIsNotNone(match, done)
        self.assertEqual(done.stdout[match.end():], b"")
        self.assertEqual(done.returncode, int(match.group(1)))
        self.assertNotEqual(done.returncode, 0)

    def test_end_while_the_picture_waits(self):
        # With a window the picture stays for the window's Enter once the pipe is at its end;
        # the program sleeps meanwhile instead of spinning on the finished pipe.
        cube = os.path.join(EXAMPLES, "cube.txt").encode()
        with xvfb.Xvfb() as x:
            for name, data in [("nothing at all", b""), ("a path, then the end", cube + b"\n")]:
                with self.subTest(name):
                    proc = subprocess.Popen([BINARY], stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                            env=env(DISPLAY=x.display))
                    try:
                        proc.stdin.write(data)
                        proc.stdin.close()
                        window = xvfb.find_window(proc.pid, x.display)
                        # Asleep in its wait with no time limit, it stays; over a second of
                        # that wait it takes almost no CPU.
                        program.wait_waiting(proc)
                        self.assertIsNone(proc.poll())
                        before = cpu_seconds(proc.pid)
                        time.sleep(1.0)
                        self.assertLess(cpu_seconds(proc.pid) - before, 0.2)
                        self.assertIsNone(proc.poll())
                        xvfb.xdotool(x.display, "windowfocus", "--sync", window)
                        xvfb.xdotool(x.display, "key", "Return", check=False)
                        self.assertEqual(proc.wait(timeout=10), 0)
                        self.assertIsNone(REPORT.search(proc.stdout.read()))
                    finally:
                        program.stop_process(proc)
                        proc.stdout.close()
                        proc.stderr.close()


class ReadFaultTest(unittest.TestCase):
    def test_terminal_hung_up_in_the_middle_of_the_model(self):
        # The model comes from a terminal after an empty path; its other side goes away after
        # part of the first line, and the next read fails with an I/O error.
        run = PtyRun([BINARY], stdout=subprocess.PIPE)
        try:
            run.wait_raw()
            run.type(b"\r")
            # The console puts the terminal back to line mode; raw again, the bytes of a
            # line reach the reader as they are typed.
            run.wait_raw(raw=False)
            tty.setraw(run.slave)
            run.wait_blocked()
            before = run.bytes_read()
            run.type(b"4 tetra")
            # Every byte typed is taken and the next read waits: the hang-up meets that read.
            run.wait_blocked(before, len(b"4 tetra"))
            run.close_master()
            code = run.finish()
            out = run.proc.stdout.read()
            self.assertTrue(out.endswith(b"Runtime error 161 at 0000:0202.\r\n"), out)
            self.assertEqual(code, 161)
        finally:
            run.close()


if __name__ == "__main__":
    unittest.main()
